#pragma once
// Font faces found at run time (fontconfig, then the Debian package's own paths) and opened
// once per pixel size. A face that cannot be found is logged once; its fonts have no handle
// and text in them draws nothing.
#include <SDL_ttf.h>

#include <array>
#include <string>
#include <vector>

namespace engine {

class DebugLog;

enum class Face { Latin, Arabic };
inline constexpr int kFaceCount = 2;

// Names a face at one pixel size; small and cheap to copy. kNoFont names nothing.
using FontId = int;
inline constexpr FontId kNoFont = -1;

class FontLibrary {
public:
    // Finds the faces through fontconfig ("Noto Sans" / "Noto Sans Arabic", bold).
    explicit FontLibrary(DebugLog& log);
    // Uses exactly these files, indexed by Face (tools that ship their own fonts, tests).
    FontLibrary(DebugLog& log, const std::array<std::string, kFaceCount>& files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font of `face` at `pixelSize` (1..1024), opened on first use. kNoFont for a bad size.
    FontId font(Face face, int pixelSize);

    bool valid(FontId id) const { return id >= 0 && static_cast<std::size_t>(id) < fonts_.size(); }
    // Null when the face is missing or the id is not valid.
    TTF_Font* handle(FontId id) const { return valid(id) ? fonts_[id].font : nullptr; }
    Face face(FontId id) const { return valid(id) ? fonts_[id].face : Face::Latin; }
    int pixelSize(FontId id) const { return valid(id) ? fonts_[id].size : 0; }
    // Distance between baselines of consecutive lines; 0 without a handle.
    int lineHeight(FontId id) const;
    int ascent(FontId id) const;

    // The file in use for a face; empty when it was not found.
    const std::string& file(Face face) const { return files_[static_cast<int>(face)]; }

    static constexpr int kMaxPixelSize = 1024;

private:
    struct Entry {
        Face face;
        int size;
        TTF_Font* font;
    };
    void start();
    void useFiles(const std::array<std::string, kFaceCount>& files);

    DebugLog& log_;
    bool ttfStarted_ = false;
    std::array<std::string, kFaceCount> files_;
    std::vector<Entry> fonts_;
};

}  // namespace engine
