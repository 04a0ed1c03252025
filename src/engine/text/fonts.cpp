/*
 * Finds a bold font file for each face and opens it on demand at the sizes asked for. A
 * constructor starts SDL_ttf and settles the paths, either through fontconfig with a packaged path
 * as fallback or from a given list. font() then turns a face and pixel size into an id, an index
 * into a cache that the metric calls look up. Failures are logged, not thrown, and leave the
 * library usable with that text missing.
 */
#include "engine/text/fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string_view>

#include "engine/base/log.h"

namespace engine {
namespace {

// The family is both the name asked of fontconfig and the one shown in the log; the path is tried
// when the lookup gives no usable file.
struct FaceInfo {
    const char* family;
    const char* packagePath;
};

// Indexed by Face.
constexpr std::array<FaceInfo, kFaceCount> kFaces = {{
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
    {"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
}};

// The error_code overload makes a path that cannot be examined count as not a file instead of
// throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool SameFamily(const FcChar8* a, const char* b) {
    return a != nullptr && FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b)) == 0;
}

// fontconfig always answers with *some* font; only take it when the family really matches,
// otherwise Arabic text would silently come out in a face without Arabic glyphs.
std::string Lookup(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig expects both substitutions before a match: the first applies the configured
    // rules, the second fills in what the pattern still lacks.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    // The match is a pattern of its own, so the request can go now; the match must be destroyed
    // separately.
    FcPatternDestroy(pattern);
    if (match == nullptr) return {};
    std::string path;
    bool familyMatches = false;
    FcChar8* name = nullptr;
    // A font may carry several family names, so each is compared until the index runs past the
    // last one.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(name, family)) familyMatches = true;
    }
    FcChar8* file = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
    return path;
}

}  // namespace

FontLibrary::FontLibrary(DebugLog& log) : log_(log) {
    start();
    std::array<std::string, kFaceCount> found;
    // A private configuration: no shared fontconfig state between engines.
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (int i = 0; i < kFaceCount; ++i) {
        // Without a configuration the entry stays empty, fails the file test below and falls back
        // to the packaged path.
        if (config != nullptr) found[i] = Lookup(config, kFaces[i].family);
        if (!IsFile(found[i])) found[i] = kFaces[i].packagePath;
    }
    if (config != nullptr) FcConfigDestroy(config);
    useFiles(found);
}

// Uses exactly the files given: one that is missing is logged, with no search for a substitute.
FontLibrary::FontLibrary(DebugLog& log, const std::array<std::string, kFaceCount>& files) : log_(log) {
    start();
    useFiles(files);
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit, since they must not outlive the library. Entries whose
    // font failed to open hold null and are skipped.
    for (Entry& e : fonts_) {
        if (e.font != nullptr) TTF_CloseFont(e.font);
    }
    if (ttfStarted_) TTF_Quit();  // SDL_ttf counts its users
}

void FontLibrary::start() {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        log_.line(std::string("text: SDL_ttf could not start (") + TTF_GetError() + "); no text will be drawn");
    }
}

void FontLibrary::useFiles(const std::array<std::string, kFaceCount>& files) {
    for (int i = 0; i < kFaceCount; ++i) {
        if (IsFile(files[i])) {
            // A face whose file is missing keeps an empty path, which font() takes as the sign not
            // to try opening it.
            files_[i] = files[i];
        } else {
            log_.line(std::string("text: font '") + kFaces[i].family +
                      "' (bold) not found; install the Debian package fonts-noto-core. Text in this face will not be drawn");
        }
    }
}

// A bad face or size returns kNoFont and stores nothing. Otherwise an id comes back even if the
// font could not be opened, so a valid id does not promise a usable font.
FontId FontLibrary::font(Face face, int pixelSize) {
    const int index = static_cast<int>(face);
    if (index < 0 || index >= kFaceCount || pixelSize < 1 || pixelSize > kMaxPixelSize) return kNoFont;
    // Also finds entries that failed earlier, so asking again returns the same id without another
    // attempt.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].face == face && fonts_[i].size == pixelSize) return static_cast<FontId>(i);
    }
    TTF_Font* handle = nullptr;
    if (ttfStarted_ && !files_[index].empty()) {
        handle = TTF_OpenFont(files_[index].c_str(), pixelSize);
        if (handle == nullptr) {
            log_.line("text: cannot open font " + files_[index] + " at " + std::to_string(pixelSize) +
                      " px (" + TTF_GetError() + ")");
        } else {
            // Defaults; runs set their own direction before shaping.
            TTF_SetFontDirection(handle, face == Face::Arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(handle, face == Face::Arabic ? "Arab" : "Latn");
        }
    }
    // Kept even without a handle so that a missing file is tried and logged only once.
    fonts_.push_back(Entry{face, pixelSize, handle});
    // Entries are only ever appended, so an id keeps its meaning for the life of the library.
    return static_cast<FontId>(fonts_.size() - 1);
}

// Gives 0 for an id with no open font, so layout code has to cope with lines of no height; ascent
// does the same.
int FontLibrary::lineHeight(FontId id) const {
    TTF_Font* f = handle(id);
    return f != nullptr ? TTF_FontLineSkip(f) : 0;
}

int FontLibrary::ascent(FontId id) const {
    TTF_Font* f = handle(id);
    return f != nullptr ? TTF_FontAscent(f) : 0;
}

}  // namespace engine
