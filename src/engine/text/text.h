#pragma once
// Text layout and drawing: line breaks ("#" and "\n"), wrapping at spaces, bidirectional
// lines (Arabic right to left, with digits and Latin words in their visual place), and
// bounded caches of layouts and line textures keyed by content, so that drawing the same
// text again is a lookup and a texture copy: a clock re-renders only when its text changes.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/fonts.h"

namespace engine {

class DebugLog;

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextColour {
    std::uint8_t r = 255, g = 255, b = 255;
};

struct TextStyle {
    FontId font = kNoFont;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    TextColour colour;
    float alpha = 1.0f;   // 0..1
    float xscale = 1.0f;  // negative mirrors
    float yscale = 1.0f;
    float angle = 0.0f;       // degrees, counter-clockwise on screen
    int wrapWidth = -1;       // unscaled pixels; negative: no wrapping
    int lineSeparation = -1;  // unscaled pixels between line tops; negative: the font's line height
};

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// One piece of a line in one face and one direction, in visual order (left to right).
struct TextRun {
    std::string text;  // logical order, as handed to the shaper
    Face face = Face::Latin;
    bool rightToLeft = false;
    int x = 0;  // left edge within the line
    int width = 0;
};

class TextRenderer {
public:
    static constexpr std::size_t kDefaultTextureCapacity = 256;
    static constexpr std::size_t kLayoutCapacity = 512;
    // Line textures are bounded in bytes as well as in count: a few large texts (a tip, a
    // credits page) must not hold the window's memory.
    static constexpr std::size_t kTextureByteBudget = 6u << 20;

    TextRenderer(FontLibrary& fonts, DebugLog& log, std::size_t textureCapacity = kDefaultTextureCapacity);
    // Frees the cached textures: release (or keep alive) every renderer drawn to until then.
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Unscaled size of the block draw() would produce: widest line by lines x separation.
    TextSize measure(const TextStyle& style, std::string_view text);
    // The lines after breaking and wrapping, as draw() would lay them out.
    std::vector<std::string> lines(const TextStyle& style, std::string_view text);

    // Draws with the anchor (given by the alignment) at target pixel (x, y), scaled and rotated
    // about that anchor.
    void draw(SDL_Renderer* renderer, const TextStyle& style, std::string_view text, float x, float y);

    // Frees every texture made for `renderer`; call before destroying it.
    void releaseRenderer(SDL_Renderer* renderer);

    // One line (no breaks) in visual order; base direction from its first strong character.
    std::vector<TextRun> visualRuns(FontId font, std::string_view line);

    void setTextureCapacity(std::size_t capacity);
    std::size_t cachedTextures() const;
    std::size_t cachedTextureBytes() const;  // four bytes a texel
    void setTextureByteBudget(std::size_t bytes);  // 0: count only
    std::size_t textureEvictions() const;
    // Line textures made so far (each a render of the text): a text drawn again unchanged
    // is a cache hit and adds none.
    std::size_t linesRendered() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
