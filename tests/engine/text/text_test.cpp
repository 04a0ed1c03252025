/*
 * Checks how text is split into lines, measured, put in visual order, aligned and cached, using
 * real fonts and a software renderer. A fixture starts SDL, opens one Latin and one Arabic font
 * and passes styles to a text renderer built on them. Sizes, lines and runs are compared directly,
 * while drawn text goes to a black Canvas whose bright pixels are read back as ink. The cache
 * tests watch counters of textures, bytes, evictions and rendered lines. Cached textures belong to
 * one SDL renderer, so tests give them back with releaseRenderer before that canvas goes away.
 */
#include "engine/text/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/text/fonts.h"

namespace {

using engine::Face;
using engine::HAlign;
using engine::TextStyle;
using engine::VAlign;

// Arabic words used below.
constexpr const char* kBayt = "\u0628\u064a\u062a";       // "house": three joining letters
// The letters are stored in reading order, first letter first; laying them out from right to left
// is left to the text renderer.
constexpr const char* kKalb = "\u0643\u0644\u0628";       // "dog"
constexpr const char* kNumber = "\u0627\u0644\u0639\u062f\u062f";  // "the number"

// The default box is empty, and so is what inkBox returns when it finds nothing.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
    // Both edges belong to the box, hence the 1: left 10 and right 12 is 3 wide. It means
    // something only when the box is not empty.
    int width() const { return right - left + 1; }
};

// A headless target: software renderer drawing into a black surface.
class Canvas {
public:
    Canvas(int w, int h) {
        // 32 bits per pixel, which pixel() relies on when it reads a row as Uint32 values.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // This renderer draws straight into the surface's memory, so no window is needed and
        // pixels can be read from the surface.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        clear();
    }
    ~Canvas() {
        // The renderer goes first because it draws into the surface.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Both pointers are owned, so a copy would free them twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    void clear() {
        if (!renderer_) return;
        // Opaque black, so that brightness alone tells text from background.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_Color pixel(int x, int y) {
        // SDL may hold draw commands back in a batch; without the flush the surface could lack the
        // latest drawing.
        SDL_RenderFlush(renderer_);
        // The pitch is in bytes and can be more than width * 4, so the row is found in bytes
        // before the cast to pixels.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    bool ink(int x, int y) {
        const SDL_Color c = pixel(x, y);
        // Takes the strongest channel so that text of any colour counts, while faint smoothed
        // edges do not. Blue at half alpha comes to about 128 and is still ink.
        return std::max({c.r, c.g, c.b}) > 96;
    }
    // Bounding box of ink, optionally only within rows [rowFrom, rowTo).
    Box inkBox(int rowFrom = 0, int rowTo = -1) {
        // Starts inside out, so the first ink pixel sets all four edges. Without ink, right stays
        // -1, below left, and the box reads as empty.
        Box box{surface_->w, surface_->h, -1, -1};
        if (rowTo < 0) rowTo = surface_->h;
        for (int y = std::max(0, rowFrom); y < std::min(rowTo, surface_->h); ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                if (!ink(x, y)) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Share of pixels in columns [from, to) whose ink state agrees between two canvases.
double InkAgreement(Canvas& a, Canvas& b, int from, int to) {
    // Loops over the height of a, so both canvases are expected to have the same size.
    int same = 0, total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = from; x < to; ++x) {
            const bool ia = a.ink(x, y), ib = b.ink(x, y);
            // Pixels blank in both are left out; otherwise the black background would push the
            // share close to 1 whatever the text looked like.
            if (!ia && !ib) continue;
            ++total;
            if (ia == ib) ++same;
        }
    }
    // Two blank canvases give 0 and not 1, so a test cannot pass because nothing was drawn.
    return total == 0 ? 0.0 : static_cast<double>(same) / total;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which picks the video driver. The dummy driver needs no
        // display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The font files come from the system, so a machine without them stops here with the
        // package to install.
        ASSERT_FALSE(fonts.file(Face::Latin).empty()) << "install fonts-noto-core";
        ASSERT_FALSE(fonts.file(Face::Arabic).empty()) << "install fonts-noto-core";
        latin = fonts.font(Face::Latin, 24);
        arabic = fonts.font(Face::Arabic, 32);
        ASSERT_NE(fonts.handle(latin), nullptr);
        ASSERT_NE(fonts.handle(arabic), nullptr);
    }
    // Runs before the members are destroyed, so the text renderer outlives SDL. The tests have
    // released its textures by then.
    void TearDown() override { SDL_Quit(); }

    TextStyle style(engine::FontId font) const {
        TextStyle s;
        s.font = font;
        return s;
    }

    // The order matters: each of these three is built from the ones above it, and they are
    // destroyed in reverse.
    engine::DebugLog log;
    engine::FontLibrary fonts{log};
    engine::TextRenderer text{fonts, log};
    engine::FontId latin = engine::kNoFont;
    engine::FontId arabic = engine::kNoFont;
};

TEST_F(TextTest, HashAndNewlineBreakLines) {
    // The number of lines is the number of breaks plus one, so a lone break gives two empty lines
    // and an empty text still gives one.
    const std::pair<const char*, std::size_t> cases[] = {
        {"one", 1}, {"one#two", 2}, {"one\ntwo\nthree", 3}, {"a#b\nc", 3}, {"#", 2}, {"", 1},
    };
    TextStyle s = style(latin);
    for (const auto& [input, count] : cases) {
        EXPECT_EQ(text.lines(s, input).size(), count) << input;
        EXPECT_EQ(text.measure(s, input).height, static_cast<int>(count) * fonts.lineHeight(latin)) << input;
    }
    // A separation set here replaces the font's own line height instead of adding to it: three
    // lines at 30 give 90.
    s.lineSeparation = 30;
    EXPECT_EQ(text.measure(s, "a#b#c").height, 90);
    EXPECT_EQ(text.lines(s, "left#right"), (std::vector<std::string>{"left", "right"}));
    // The block is as wide as its widest line.
    EXPECT_EQ(text.measure(s, "i#wide line").width, text.measure(s, "wide line").width);
}

TEST_F(TextTest, WrappingFillsLinesGreedilyWithinTheWidth) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog again and again";
    // Found by measuring, so the last width tried is the narrowest at which every word still fits,
    // whatever the font's exact size.
    int widestWord = 0;
    for (const char* w : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "again", "and"}) {
        widestWord = std::max(widestWord, text.measure(style(latin), w).width);
    }
    std::size_t previousLines = 0;
    // Every width here can hold any single word, so no line may exceed it.
    for (int wrap : {400, 200, 120, widestWord}) {
        TextStyle s = style(latin);
        s.wrapWidth = wrap;
        const auto lines = text.lines(s, sentence);
        SCOPED_TRACE(wrap);
        // The widths shrink from one pass to the next, so the number of lines may not fall.
        EXPECT_GE(lines.size(), previousLines);
        previousLines = lines.size();

        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Measured with a fresh style that does not wrap, which gives the true length of the
            // line.
            EXPECT_LE(text.measure(style(latin), lines[i]).width, wrap) << lines[i];
            if (i + 1 < lines.size()) {
                // The next line's first word would not have fitted here.
                const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
                // This is what makes the filling greedy: the line plus a space and the next word
                // must be too wide, or the break came too early.
                EXPECT_GT(text.measure(style(latin), lines[i] + " " + next).width, wrap) << lines[i];
            }
            joined += (i ? " " : "") + lines[i];
        }
        // A wrap takes the place of exactly one space, so joining the lines with single spaces
        // gives back the sentence with nothing lost or doubled.
        EXPECT_EQ(joined, sentence);
        const engine::TextSize size = text.measure(s, sentence);
        EXPECT_LE(size.width, wrap);
        EXPECT_EQ(size.height, static_cast<int>(lines.size()) * fonts.lineHeight(latin));
    }
    EXPECT_GT(previousLines, 3u);
}

TEST_F(TextTest, WrappingKeepsLongWordsWholeAndRespectsBreaks) {
    TextStyle s = style(latin);
    // Narrower than the long word, which then gets a line to itself and sticks out. The measured
    // width is that word's, more than the wrap width.
    s.wrapWidth = 40;
    EXPECT_EQ(text.lines(s, "a incomprehensibilities b"),
              (std::vector<std::string>{"a", "incomprehensibilities", "b"}));
    EXPECT_EQ(text.measure(s, "a incomprehensibilities b").width, text.measure(style(latin), "incomprehensibilities").width);
    s.wrapWidth = 1000;
    // Everything would fit on one line here, so the only break is the one written in the text.
    EXPECT_EQ(text.lines(s, "one two#three four"), (std::vector<std::string>{"one two", "three four"}));
    // Measurement is before scaling: the view scale must not change where lines break.
    s.wrapWidth = 70;
    TextStyle scaled = s;
    scaled.xscale = scaled.yscale = 3.0f;
    EXPECT_EQ(text.measure(scaled, "wrap me into pieces"), text.measure(s, "wrap me into pieces"));
}

TEST_F(TextTest, ArabicLettersJoin) {
    const TextStyle s = style(arabic);
    const int joined = text.measure(s, kBayt).width;
    // A letter measured alone takes its isolated form, which is wider than the forms it has inside
    // a word.
    const int isolated = text.measure(s, "\u0628").width + text.measure(s, "\u064a").width + text.measure(s, "\u062a").width;
    EXPECT_GT(joined, 0);
    // Letters laid side by side without joining would come close to the full sum, so at least a
    // tenth less shows that they were shaped as a word.
    EXPECT_LT(joined, isolated * 9 / 10);
    // Arabic in the Latin style's text is drawn in the Arabic face, not as missing glyphs.
    const auto runs = text.visualRuns(latin, kBayt);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].face, Face::Arabic);
}

TEST_F(TextTest, MixedLinesComeInVisualOrder) {
    struct Expected {
        std::string text;
        Face face;
        bool rtl;
    };
    const std::string ar = kNumber;
    const std::string bayt = kBayt;
    // Lines are in reading order, the expected runs from left to right on screen. A line that
    // starts in Arabic runs right to left, so "123" comes out first although it was written last.
    // The space stays at the end of the Arabic run's text, which is its left side when drawn.
    const std::pair<std::string, std::vector<Expected>> cases[] = {
        {"Score 42", {{"Score 42", Face::Latin, false}}},
        {ar + " 123", {{"123", Face::Latin, false}, {ar + " ", Face::Arabic, true}}},
        {ar + " Bristle", {{"Bristle", Face::Latin, false}, {ar + " ", Face::Arabic, true}}},
        {"Level 3 " + bayt, {{"Level 3 ", Face::Latin, false}, {bayt, Face::Arabic, true}}},
        {bayt + " " + std::string(kKalb), {{bayt + " " + kKalb, Face::Arabic, true}}},
        // The Arabic face has no '?': it comes from the Latin face, still at the left end.
        {bayt + "?", {{"?", Face::Latin, true}, {bayt, Face::Arabic, true}}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        const auto runs = text.visualRuns(latin, line);
        ASSERT_EQ(runs.size(), expected.size());
        int x = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, expected[i].text);
            EXPECT_EQ(runs[i].face, expected[i].face);
            EXPECT_EQ(runs[i].rightToLeft, expected[i].rtl);
            // Runs sit edge to edge from 0, with no gap or overlap, so x ends as the width of the
            // whole line.
            EXPECT_EQ(runs[i].x, x);
            EXPECT_GT(runs[i].width, 0);
            x += runs[i].width;
        }
        EXPECT_EQ(text.measure(style(latin), line).width, x);
    }
}

TEST_F(TextTest, DigitsInArabicLineAreDrawnAtTheLeft) {
    Canvas mixed(320, 80), digits(320, 80), word(320, 80);
    const TextStyle s = style(arabic);
    const std::string line = std::string(kNumber) + " 123";
    text.draw(mixed.renderer(), s, line, 10, 10);
    text.draw(digits.renderer(), s, "123", 10, 10);
    const Box d = digits.inkBox();
    const Box m = mixed.inkBox();
    ASSERT_FALSE(d.empty());
    // The digits alone were drawn at the same anchor, so equal left edges mean that nothing of the
    // mixed line comes before them.
    EXPECT_EQ(m.left, d.left);
    // Compares only the columns the digits cover. The end column is exclusive, hence the 1.
    EXPECT_GT(InkAgreement(mixed, digits, d.left, d.right + 1), 0.9);
    EXPECT_GT(m.right, d.right + 20);  // the Arabic word follows to the right

    // Right to left: the first word of two is the right one.
    const TextStyle right = [&] { TextStyle r = s; r.halign = HAlign::Right; return r; }();
    // Aligned right at 300, the word alone ends where the first word of the pair should end, so
    // the two pictures can be laid over each other.
    text.draw(word.renderer(), right, kBayt, 300, 10);
    mixed.clear();
    text.draw(mixed.renderer(), right, std::string(kBayt) + " " + kKalb, 300, 10);
    const Box w = word.inkBox();
    ASSERT_FALSE(w.empty());
    EXPECT_GT(InkAgreement(mixed, word, w.left, w.right + 1), 0.9);
    // The second word must reach clearly further left than the first one alone.
    EXPECT_LT(mixed.inkBox().left, w.left - 20);
    text.releaseRenderer(mixed.renderer());
    text.releaseRenderer(digits.renderer());
    text.releaseRenderer(word.renderer());
}

TEST_F(TextTest, InkStaysInTheBoxTheAlignmentGives) {
    struct Case {
        HAlign h;
        VAlign v;
        float xscale, yscale, angle;
    };
    // Covers the alignments, scaling, mirroring through a negative xscale, and quarter turns. The
    // angles must stay multiples of 90, as the expected box is worked out for those only.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 1, 1, 0},      {HAlign::Centre, VAlign::Middle, 1, 1, 0},
        {HAlign::Right, VAlign::Bottom, 1, 1, 0},  {HAlign::Centre, VAlign::Top, 2, 2, 0},
        {HAlign::Left, VAlign::Top, -1, 1, 0},     {HAlign::Left, VAlign::Top, 2, 2, 90},
        {HAlign::Right, VAlign::Middle, 1, 1, 180},
    };
    // The middle of the 320 by 240 canvas, which leaves room for text that grows or turns to any
    // side.
    const float ax = 160, ay = 120;
    const engine::TextSize size = text.measure(style(latin), "Hello");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << "/" << static_cast<int>(c.v) << " scale "
                                        << c.xscale << " angle " << c.angle);
        Canvas canvas(320, 240);
        TextStyle s = style(latin);
        s.halign = c.h;
        s.valign = c.v;
        s.xscale = c.xscale;
        s.yscale = c.yscale;
        s.angle = c.angle;
        text.draw(canvas.renderer(), s, "Hello", ax, ay);
        // The unrotated box relative to the anchor, then scaled, then turned counter-clockwise.
        const float fx = c.h == HAlign::Left ? 0.0f : c.h == HAlign::Centre ? 0.5f : 1.0f;
        const float fy = c.v == VAlign::Top ? 0.0f : c.v == VAlign::Middle ? 0.5f : 1.0f;
        // For centred text at scale 2, fx is 0.5, so the box runs from minus one text width to
        // plus one around the anchor.
        float x0 = -fx * size.width * c.xscale, x1 = (1 - fx) * size.width * c.xscale;
        float y0 = -fy * size.height * c.yscale, y1 = (1 - fy) * size.height * c.yscale;
        // A negative xscale swaps the two sides. No case has a negative yscale, so y needs no
        // swap.
        if (x0 > x1) std::swap(x0, x1);
        const double rad = c.angle * 3.14159265358979 / 180.0;
        // Rounding removes tiny errors such as a cosine of 90 degrees that is not quite 0; the
        // test sn == 0 below depends on it.
        const double cs = std::round(std::cos(rad)), sn = std::round(std::sin(rad));  // quarter turns only
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (float px : {x0, x1}) {
            for (float py : {y0, y1}) {
                // Screen y grows downwards, so at 90 degrees a point px along the text lands at
                // -px in y: the text reads upwards, a counter-clockwise turn.
                const double rx = px * cs + py * sn, ry = -px * sn + py * cs;
                left = std::min(left, ax + rx), right = std::max(right, ax + rx);
                top = std::min(top, ay + ry), bottom = std::max(bottom, ay + ry);
            }
        }
        const Box ink = canvas.inkBox();
        ASSERT_FALSE(ink.empty());
        // One pixel of slack on each side for rounding and smoothed edges.
        EXPECT_GE(ink.left, left - 1);
        EXPECT_LE(ink.right, right + 1);
        EXPECT_GE(ink.top, top - 1);
        EXPECT_LE(ink.bottom, bottom + 1);
        // And it fills most of the box along the text's length.
        const bool upright = sn == 0;
        // The text runs across at 0 and 180 degrees and up the canvas at 90, so its length is
        // taken from the matching side.
        const double along = upright ? ink.right - ink.left : ink.bottom - ink.top;
        EXPECT_GT(along, 0.8 * (upright ? right - left : bottom - top));
        text.releaseRenderer(canvas.renderer());
    }
}

TEST_F(TextTest, EachLineIsAlignedOnItsOwn) {
    Canvas canvas(320, 200);
    TextStyle s = style(latin);
    s.halign = HAlign::Right;
    s.lineSeparation = 40;
    text.draw(canvas.renderer(), s, "i#a much wider line", 300, 20);
    // With 40 between lines and a start at 20, the first line owns rows 20 to 59 and the second
    // rows 60 to 99.
    const Box first = canvas.inkBox(20, 60), second = canvas.inkBox(60, 100);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // A few pixels of tolerance, since the last letters of the two lines leave different space at
    // their right side.
    EXPECT_NEAR(first.right, second.right, 3);
    EXPECT_GE(first.right, 295);
    EXPECT_LT(second.left, first.left - 100);
    text.releaseRenderer(canvas.renderer());
}

TEST_F(TextTest, ColourAndAlphaComeFromTheStyleNotTheCache) {
    Canvas canvas(200, 60);
    TextStyle s = style(latin);
    s.colour = {255, 0, 0};
    text.draw(canvas.renderer(), s, "Red", 10, 10);
    SDL_Color brightest{0, 0, 0, 0};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const SDL_Color c = canvas.pixel(x, y);
            // The pixel with the most red lies inside a stroke, where the colour is not thinned by
            // smoothing.
            if (c.r > brightest.r) brightest = c;
        }
    }
    EXPECT_GT(brightest.r, 200);
    EXPECT_LT(brightest.g, 30);
    EXPECT_LT(brightest.b, 30);

    canvas.clear();
    s.colour = {0, 0, 255};
    s.alpha = 0.0f;
    text.draw(canvas.renderer(), s, "Red", 10, 10);
    EXPECT_TRUE(canvas.inkBox().empty());
    s.alpha = 0.5f;
    text.draw(canvas.renderer(), s, "Red", 10, 10);
    EXPECT_FALSE(canvas.inkBox().empty());
    // Three draws of one string in two colours and three alphas leave a single texture: colour and
    // alpha are applied when drawing and are not part of what is cached.
    EXPECT_EQ(text.cachedTextures(), 1u);
    text.releaseRenderer(canvas.renderer());
}

TEST_F(TextTest, TextureCacheIsBoundedAndPerRenderer) {
    Canvas a(200, 60), b(200, 60);
    text.setTextureCapacity(4);
    const TextStyle s = style(latin);
    for (int i = 0; i < 10; ++i) text.draw(a.renderer(), s, "line " + std::to_string(i), 0, 0);
    EXPECT_EQ(text.cachedTextures(), 4u);
    EXPECT_EQ(text.textureEvictions(), 6u);
    text.draw(a.renderer(), s, "line 9", 0, 0);  // still cached
    // Lines are cached one by one, so a text of two lines finds both textures made by earlier
    // single line draws.
    text.draw(a.renderer(), s, "line 6#line 7", 0, 0);
    EXPECT_EQ(text.textureEvictions(), 6u);

    text.draw(b.renderer(), s, "line 9", 0, 0);  // another renderer needs its own texture
    // The capacity is shared by all renderers, so a fifth texture pushes one out even though it
    // belongs to another canvas.
    EXPECT_EQ(text.textureEvictions(), 7u);
    text.releaseRenderer(a.renderer());
    // Of the four textures held, three belonged to a, and only the one for b remains.
    EXPECT_EQ(text.cachedTextures(), 1u);
    b.clear();
    text.draw(b.renderer(), s, "line 9", 0, 0);
    EXPECT_FALSE(b.inkBox().empty());
    text.releaseRenderer(b.renderer());
    EXPECT_EQ(text.cachedTextures(), 0u);
}

// Bytes bound the cache too: past the budget the oldest textures go, the newest stays
// even when it alone is larger, and the count of bytes follows what is held.
TEST_F(TextTest, TextureCacheIsBoundedInBytes) {
    Canvas a(200, 60);
    const TextStyle s = style(latin);
    text.draw(a.renderer(), s, "line 0", 0, 0);
    // The size of one texture serves as the unit, so the budget follows the font and not a fixed
    // number of bytes.
    const std::size_t one = text.cachedTextureBytes();
    ASSERT_GT(one, 0u);
    text.setTextureByteBudget(one * 3);
    for (int i = 1; i < 10; ++i) text.draw(a.renderer(), s, "line " + std::to_string(i), 0, 0);
    EXPECT_LE(text.cachedTextureBytes(), one * 3);
    // The digits may differ a little in width, so a budget of about three textures may hold two or
    // three.
    EXPECT_GE(text.cachedTextures(), 2u);
    EXPECT_LE(text.cachedTextures(), 3u);
    const std::size_t before = text.linesRendered();
    text.draw(a.renderer(), s, "line 9", 0, 0);  // the newest is still there
    // An unchanged count of rendered lines shows that the draw was served from the cache.
    EXPECT_EQ(text.linesRendered(), before);
    // Lowering the budget trims at once, without waiting for a draw. One byte is less than a
    // texture needs, yet the newest is kept.
    text.setTextureByteBudget(1);
    EXPECT_EQ(text.cachedTextures(), 1u);
    text.releaseRenderer(a.renderer());
    EXPECT_EQ(text.cachedTextureBytes(), 0u);
}

TEST_F(TextTest, BadInputDrawsSafely) {
    Canvas canvas(200, 60);
    TextStyle s = style(latin);
    // The bytes ff and fe never occur in valid UTF-8; the rest of the text must still be measured.
    EXPECT_GT(text.measure(s, "ok \xff\xfe bytes").width, 0);
    text.draw(canvas.renderer(), s, "ok \xff\xfe bytes", 0, 0);
    text.draw(nullptr, s, "no target", 0, 0);
    s.xscale = 0.0f;
    text.draw(canvas.renderer(), s, "flat", 0, 30);
    s = style(engine::kNoFont);
    // Without a font the size is zero in both directions, with no line height left over.
    EXPECT_EQ(text.measure(s, "nothing"), (engine::TextSize{0, 0}));
    s = style(12345);
    text.draw(canvas.renderer(), s, "nothing", 0, 0);
    EXPECT_EQ(fonts.font(Face::Latin, 0), engine::kNoFont);
    EXPECT_EQ(fonts.font(Face::Latin, 24), latin);  // opened once per size
    text.releaseRenderer(canvas.renderer());
}

TEST(FontLibrary, MissingFaceIsLoggedAndDrawsNothing) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    engine::DebugLog log;
    {
        // The inner scope makes the canvas, the text renderer and the fonts go away before
        // SDL_Quit, while the log outlives them.
        engine::FontLibrary fonts(log, {"/nonexistent/NotoSans-Bold.ttf", ""});
        EXPECT_TRUE(log.contains("fonts-noto-core"));
        EXPECT_TRUE(log.contains("Noto Sans Arabic"));
        const engine::FontId id = fonts.font(Face::Latin, 24);
        // A missing file still gives a valid id. What tells the failure is the null handle, so
        // code that uses the font has to check that.
        EXPECT_NE(id, engine::kNoFont);
        EXPECT_EQ(fonts.handle(id), nullptr);

        engine::TextRenderer text(fonts, log);
        TextStyle s;
        s.font = id;
        EXPECT_EQ(text.measure(s, "hello").width, 0);
        Canvas canvas(100, 40);
        text.draw(canvas.renderer(), s, "hello \u0628\u064a\u062a", 10, 10);
        EXPECT_TRUE(canvas.inkBox().empty());
        // Nothing could be rendered, so no texture was cached and there is none to release.
        EXPECT_EQ(text.cachedTextures(), 0u);
    }
    SDL_Quit();
}

}  // namespace

// Outside the unnamed namespace, but in the same source file, so the fixture and the helpers are
// still visible.
TEST_F(TextTest, ASteadyTextRendersOnceAndATickingClockOncePerChange) {
    Canvas canvas(200, 60);
    TextStyle s = style(latin);
    for (int frame = 0; frame < 120; ++frame) {
        s.colour = {static_cast<std::uint8_t>(frame), 255, 255};  // a fading tint is no new text
        text.draw(canvas.renderer(), s, "KILLS 12#BEST 40", 10, 10);
    }
    // 120 frames draw 240 lines, of which only the first two had to be rendered.
    EXPECT_EQ(text.linesRendered(), 2u);  // one per line
    // Three seconds of frames of a clock that shows whole seconds.
    for (int frame = 0; frame < 180; ++frame) text.draw(canvas.renderer(), s, "0:0" + std::to_string(frame / 60), 10, 10);
    // frame / 60 takes the values 0, 1 and 2, so the clock adds three new strings to the two lines
    // before: 2 + 3 = 5.
    EXPECT_EQ(text.linesRendered(), 5u);
    EXPECT_FALSE(canvas.inkBox().empty());
    text.releaseRenderer(canvas.renderer());
}
