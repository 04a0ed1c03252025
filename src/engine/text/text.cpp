/*
 * Turns a string into laid-out lines and draws each line as a cached texture. Text is repaired to
 * valid UTF-8 and broken into lines; segments() then cuts a line into runs of one direction and
 * one face. Measuring and rendering both go through segments(), so widths and pixels come from the
 * same split. Layouts are cached by font, wrap width and text, line textures by renderer, font,
 * direction and line text. Colour, alpha, scale and angle are applied at draw time and need no new
 * render. References into either cache hold only until a later insert evicts their entry.
 */
#include "engine/text/text.h"

#include <fribidi.h>
#include <unistr.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/log.h"
#include "engine/text/lru.h"
#include "engine/text/unicode.h"

namespace engine {
namespace {

// The two vectors run in parallel, with one extra offset at the end, so characters a up to but not
// including b are the bytes from offsets[a] to offsets[b], even when b is the end. For "aé" the
// offsets are 0, 1, 3.
struct Decoded {
    std::vector<FriBidiChar> chars;
    std::vector<std::size_t> offsets;  // byte offset of each char, plus the end
};

// `text` must be valid UTF-8.
Decoded Decode(std::string_view text) {
    Decoded d;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        ucs4_t c = 0;
        const int n = u8_mbtouc(&c, bytes + i, text.size() - i);
        d.chars.push_back(c);
        d.offsets.push_back(i);
        i += static_cast<std::size_t>(n > 0 ? n : 1);
    }
    d.offsets.push_back(text.size());
    return d;
}

// Decides by code block, not by letter, so Arabic-Indic digits and the Arabic comma count as
// Arabic too, while ASCII digits do not.
bool ArabicScript(FriBidiChar c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Base direction of a paragraph: its first strong character decides; none means left to right.
bool RightToLeftParagraph(std::string_view validText) {
    const Decoded d = Decode(validText);
    if (d.chars.empty()) return false;
    std::vector<FriBidiCharType> types(d.chars.size());
    fribidi_get_bidi_types(d.chars.data(), static_cast<FriBidiStrIndex>(d.chars.size()), types.data());
    // Digits or punctuation alone give a neutral direction, which differs from RTL here and so
    // ends up left to right.
    return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())) == FRIBIDI_PAR_RTL;
}

struct Segment {
    TextRun run;
    FontId font = kNoFont;
};

// The text stays in logical order; visual order is worked out again whenever the line is measured
// or rendered. The width is the sum of the run widths, which may differ from the width of the
// line's texture.
struct Line {
    std::string text;
    bool rightToLeft = false;
    int width = 0;
};

struct Layout {
    std::vector<Line> lines;
    int width = 0;
};

// The caches are keyed by content. Each key has a view over borrowed text, so that a hit
// (the same text drawn again, every frame) looks up without copying the text.
template <class Text>
struct LayoutKeyOf {
    FontId font;
    int wrap;
    Text text;
    template <class Other>
    bool operator==(const LayoutKeyOf<Other>& o) const {
        return font == o.font && wrap == o.wrap && std::string_view(text) == std::string_view(o.text);
    }
};
using LayoutKey = LayoutKeyOf<std::string>;
using LayoutLookup = LayoutKeyOf<std::string_view>;

// Direction is part of the key because the same text is ordered differently under another base
// direction. The renderer is compared by address, since a texture belongs to the renderer that
// made it.
template <class Text>
struct TextureKeyOf {
    SDL_Renderer* renderer;
    FontId font;
    bool rightToLeft;
    Text text;
    template <class Other>
    bool operator==(const TextureKeyOf<Other>& o) const {
        return renderer == o.renderer && font == o.font && rightToLeft == o.rightToLeft &&
               std::string_view(text) == std::string_view(o.text);
    }
};
using TextureKey = TextureKeyOf<std::string>;
using TextureLookup = TextureKeyOf<std::string_view>;

// Depends on the order of mixing, so font 1 with wrap 2 and font 2 with wrap 1 do not simply
// cancel out to the same hash.
std::size_t Mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

struct LayoutKeyHash {
    using is_transparent = void;
    template <class Text>
    std::size_t operator()(const LayoutKeyOf<Text>& k) const {
        // Hashing through a string_view gives an owned key and a borrowed lookup the same value.
        // If the two differed, find() would miss entries that are present.
        std::size_t h = std::hash<std::string_view>{}(k.text);
        h = Mix(h, std::hash<int>{}(k.font));
        return Mix(h, std::hash<int>{}(k.wrap));
    }
};

struct TextureKeyHash {
    using is_transparent = void;
    template <class Text>
    std::size_t operator()(const TextureKeyOf<Text>& k) const {
        std::size_t h = std::hash<std::string_view>{}(k.text);
        h = Mix(h, std::hash<const void*>{}(k.renderer));
        h = Mix(h, std::hash<int>{}(k.font));
        return Mix(h, k.rightToLeft ? 1u : 0u);
    }
};

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct LineTexture {
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    int width = 0;
    int height = 0;
    int yOffset = 0;  // top of the texture relative to the top of the line
};

}  // namespace

struct TextRenderer::Impl {
    Impl(FontLibrary& f, DebugLog& l, std::size_t capacity)
        : fonts(f), log(l), layouts(kLayoutCapacity), textures(capacity) {
        textures.setByteBudget(kTextureByteBudget);
    }

    FontLibrary& fonts;
    DebugLog& log;
    LruCache<LayoutKey, Layout, LayoutKeyHash> layouts;
    LruCache<TextureKey, LineTexture, TextureKeyHash> textures;
    std::size_t linesRendered = 0;
    // These two flags limit each kind of failure to one log line, as the code that meets it can
    // run on every frame.
    bool loggedShaping = false;
    bool loggedRender = false;

    void prepare(TTF_Font* font, Face face, bool rightToLeft) {
        // Direction and script are settings held by the font handle, which all runs of that face
        // and size share. They must be set again before each measurement or render, or the
        // previous run's direction would still apply.
        const bool ok = TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) == 0 &&
                        TTF_SetFontScriptName(font, face == Face::Arabic ? "Arab" : "Latn") == 0;
        if (!ok && !loggedShaping) {
            loggedShaping = true;
            log.line("text: SDL_ttf was built without HarfBuzz; Arabic will not be shaped");
        }
    }

    int segmentWidth(const Segment& s) {
        TTF_Font* font = fonts.handle(s.font);
        // A run without a handle, or one that cannot be measured, takes no width, and the next run
        // starts at the same x.
        if (font == nullptr) return 0;
        prepare(font, s.run.face, s.run.rightToLeft);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.run.text.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // One line of valid UTF-8 in visual order: runs of one embedding level (from fribidi),
    // each split by face, each shaped in its own direction.
    std::vector<Segment> segments(FontId font, std::string_view line, bool rightToLeft) {
        std::vector<Segment> out;
        if (!fonts.valid(font) || line.empty()) return out;
        const Decoded d = Decode(line);
        const auto n = static_cast<FriBidiStrIndex>(d.chars.size());
        std::vector<FriBidiCharType> types(d.chars.size());
        std::vector<FriBidiBracketType> brackets(d.chars.size());
        // The levels start at the base direction, and the map must start as the identity because
        // fribidi_reorder_line permutes the values it is given. Afterwards map[v] is the logical
        // index of the character at visual place v.
        std::vector<FriBidiLevel> levels(d.chars.size(), rightToLeft ? 1 : 0);
        std::vector<FriBidiStrIndex> map(d.chars.size());
        for (FriBidiStrIndex i = 0; i < n; ++i) map[i] = i;
        fribidi_get_bidi_types(d.chars.data(), n, types.data());
        fribidi_get_bracket_types(d.chars.data(), n, types.data(), brackets.data());
        FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0 ||
            fribidi_reorder_line(0, types.data(), n, 0, base, levels.data(), nullptr, map.data()) == 0) {
            // Out of memory: one run in the paragraph's direction still shows the text.
            std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);
            // Mirrors the map for right to left, so that the walk below sees one unbroken run:
            // with n = 4 it reads 3, 2, 1, 0, all at level 1.
            for (FriBidiStrIndex i = 0; i < n; ++i) map[i] = rightToLeft ? n - 1 - i : i;
        }

        // Only the size of the requested font matters for runs whose letters pick a face; both
        // faces are opened at that size. Its own face is the default for runs without letters.
        const int size = fonts.pixelSize(font);
        const std::array<FontId, kFaceCount> faceFonts = {fonts.font(Face::Latin, size),
                                                          fonts.font(Face::Arabic, size)};
        // A face without a handle provides nothing, so its characters move to the other face if
        // that one has them.
        const auto provides = [&](Face f, FriBidiChar c) {
            TTF_Font* h = fonts.handle(faceFonts[static_cast<int>(f)]);
            return h != nullptr && TTF_GlyphIsProvided32(h, c) != 0;
        };

        int x = 0;
        FriBidiStrIndex v = 0;
        while (v < n) {
            // A level run: visually adjacent, logically contiguous, one level.
            const FriBidiStrIndex first = map[v];
            // Odd levels run backwards through the text. Three Arabic letters, a space and two
            // digits in a right-to-left line have levels 1 1 1 1 2 2 and the map 4 5 3 2 1 0. The
            // first run steps forward over 4 and 5, then the level changes and the second steps
            // back from 3 to 0.
            const FriBidiLevel level = levels[first];
            const int step = FRIBIDI_LEVEL_IS_RTL(level) ? -1 : 1;
            FriBidiStrIndex last = first;
            ++v;
            while (v < n && map[v] == last + step && levels[map[v]] == level) last = map[v++];
            // Back to logical bounds, since faces are chosen and text is sliced in reading order
            // whatever the direction.
            const FriBidiStrIndex lo = std::min(first, last), hi = std::max(first, last);

            // Faces: letters choose, neutrals (spaces, digits, punctuation) follow their
            // neighbours, and a glyph one face lacks goes to the other.
            std::vector<int> face(static_cast<std::size_t>(hi - lo + 1), -1);
            // Any letter outside the Arabic blocks is given the Latin face. What is still -1
            // afterwards is neutral and gets its face in the last pass.
            for (FriBidiStrIndex i = lo; i <= hi; ++i) {
                if (ArabicScript(d.chars[i])) face[i - lo] = static_cast<int>(Face::Arabic);
                else if (FRIBIDI_IS_LETTER(types[i])) face[i - lo] = static_cast<int>(Face::Latin);
            }
            // Neutrals at the start have no character before them, so they take the face of the
            // first letter in the run.
            int carry = -1;
            for (int& f : face) {
                if (f >= 0) { carry = f; break; }
            }
            if (carry < 0) carry = static_cast<int>(fonts.face(font));
            for (FriBidiStrIndex i = lo; i <= hi; ++i) {
                int& f = face[i - lo];
                if (f < 0) f = carry;
                // Stored before the glyph check, so one character sent to the other face does not
                // take the spaces after it along. If neither face has the glyph, the character
                // stays with the chosen one.
                carry = f;
                const Face other = f == 0 ? Face::Arabic : Face::Latin;
                if (!provides(static_cast<Face>(f), d.chars[i]) && provides(other, d.chars[i])) {
                    f = static_cast<int>(other);
                }
            }

            std::vector<Segment> pieces;
            FriBidiStrIndex start = lo;
            // Runs one past the end to close the last piece; the bound is tested first, so face is
            // not read there. Faces 0 0 1 1 from lo = 0 are cut at i = 2 and i = 4, and the extra
            // entry in offsets makes the second cut valid at the end of the line.
            for (FriBidiStrIndex i = lo + 1; i <= hi + 1; ++i) {
                if (i <= hi && face[i - lo] == face[start - lo]) continue;
                Segment s;
                s.run.face = static_cast<Face>(face[start - lo]);
                s.run.rightToLeft = step < 0;
                s.run.text = std::string(line.substr(d.offsets[start], d.offsets[i] - d.offsets[start]));
                s.font = faceFonts[face[start - lo]];
                pieces.push_back(std::move(s));
                start = i;
            }
            // The pieces were cut in reading order, but in a right-to-left run the first one read
            // stands furthest right. They are reversed before x is handed out; the text inside
            // each piece stays logical for the shaper.
            if (step < 0) std::reverse(pieces.begin(), pieces.end());
            for (Segment& s : pieces) {
                s.run.x = x;
                s.run.width = segmentWidth(s);
                x += s.run.width;
                out.push_back(std::move(s));
            }
        }
        return out;
    }

    // Splits and shapes the line anew on each call, and gives 0 for an empty line or an invalid
    // font.
    int lineWidth(FontId font, std::string_view line, bool rightToLeft) {
        int w = 0;
        for (const Segment& s : segments(font, line, rightToLeft)) w += s.run.width;
        return w;
    }

    Layout build(FontId font, int wrap, std::string_view text) {
        Layout layout;
        // Repair comes first because Decode() needs valid UTF-8 further down.
        const std::string valid = ValidUtf8(text);
        // Without a handle for the requested font, text is broken only at "#" and newline.
        const bool measurable = fonts.handle(font) != nullptr;
        std::size_t begin = 0;
        while (true) {
            // Each separator ends a line, even an empty one: "a##b" gives three lines, "a#" gives
            // two, and empty text gives one empty line. So a layout always has at least one line.
            const std::size_t end = valid.find_first_of("#\n", begin);
            std::string_view paragraph = std::string_view(valid).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
            const bool rtl = RightToLeftParagraph(paragraph);
            if (wrap < 0 || !measurable) {
                layout.lines.push_back({std::string(paragraph), rtl, lineWidth(font, paragraph, rtl)});
            } else {
                wrapParagraph(font, wrap, paragraph, rtl, layout.lines);
            }
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        for (const Line& l : layout.lines) layout.width = std::max(layout.width, l.width);
        return layout;
    }

    // Greedy: as many words as fit; a word wider than the limit stands alone.
    void wrapParagraph(FontId font, int wrap, std::string_view paragraph, bool rtl, std::vector<Line>& out) {
        Line current;
        // Tells "no word yet" from an empty first word. A leading or doubled space yields empty
        // words, and joining them with " " restores the spaces within a line; only the space at a
        // wrap is dropped. Each line keeps the paragraph's direction, even when it begins with a
        // word of the other one.
        bool started = false;
        std::size_t begin = 0;
        while (true) {
            const std::size_t space = paragraph.find(' ', begin);
            const std::string_view word = paragraph.substr(begin, space == std::string_view::npos ? std::string_view::npos : space - begin);
            if (!started) {
                current = {std::string(word), rtl, lineWidth(font, word, rtl)};
                started = true;
            } else {
                std::string candidate = current.text + " " + std::string(word);
                // The whole candidate is measured rather than adding word widths, since run splits
                // and shaping depend on neighbouring characters. With a limit of 50, if "one two"
                // measures 48 and "one two six" 80, the first is emitted and "six" opens the next
                // line.
                const int w = lineWidth(font, candidate, rtl);
                if (w <= wrap) {
                    current.text = std::move(candidate);
                    current.width = w;
                } else {
                    out.push_back(std::move(current));
                    current = {std::string(word), rtl, lineWidth(font, word, rtl)};
                }
            }
            if (space == std::string_view::npos) break;
            begin = space + 1;
        }
        out.push_back(std::move(current));
    }

    const Layout& layout(FontId font, int wrap, std::string_view text) {
        // All negative widths mean no wrapping, so they share one cache entry. Zero is a real
        // limit and puts each word with any width on its own line.
        wrap = wrap < 0 ? -1 : wrap;
        if (Layout* found = layouts.find(LayoutLookup{font, wrap, text})) return *found;
        Layout built = build(font, wrap, text);
        // The new entry is at the front and is not the one evicted. The reference lasts until a
        // later layout pushes it out; lineTexture() does not touch this cache, so draw() can hold
        // it through its loop.
        return layouts.insert(LayoutKey{font, wrap, std::string(text)}, std::move(built));
    }

    int separation(const TextStyle& style) const {
        // Zero is honoured and stacks the lines on one another; only negative values fall back to
        // the font.
        return style.lineSeparation >= 0 ? style.lineSeparation : fonts.lineHeight(style.font);
    }

    const LineTexture* lineTexture(SDL_Renderer* renderer, FontId font, const Line& line) {
        // The pointer is good until the next insert into this cache, so use it before asking for
        // another line. A null result is not cached, and the next draw tries again.
        if (LineTexture* found = textures.find(TextureLookup{renderer, font, line.rightToLeft, line.text}))
            return found;

        const int ascent = fonts.ascent(font);
        struct Piece {
            SurfacePtr surface;
            int x, y;
        };
        std::vector<Piece> pieces;
        for (const Segment& s : segments(font, line.text, line.rightToLeft)) {
            TTF_Font* handle = fonts.handle(s.font);
            if (handle == nullptr) continue;
            prepare(handle, s.run.face, s.run.rightToLeft);
            // Rendered in white so that the colour modulation in draw() can produce any colour
            // from the one texture.
            SurfacePtr surface(TTF_RenderUTF8_Blended(handle, s.run.text.c_str(), SDL_Color{255, 255, 255, 255}));
            // Lines the runs up on one baseline. If the requested font has ascent 20 and the run's
            // font 24, y is -4 and the run starts above the top of the line.
            if (surface) pieces.push_back({std::move(surface), s.run.x, ascent - fonts.ascent(s.font)});
        }
        if (pieces.empty()) return nullptr;

        SurfacePtr joined;
        int yOffset = 0;
        // A lone run at the left edge needs no joining, so its surface is used as it is.
        if (pieces.size() == 1 && pieces[0].x == 0) {
            joined = std::move(pieces[0].surface);
            yOffset = pieces[0].y;
        } else {
            // Finds a box around all the runs. With y 0 and height 30 beside y -4 and height 36,
            // top is -4 and bottom 32, giving 36 rows; the runs are copied to rows 4 and 0, and
            // yOffset is -4.
            int top = 0, bottom = 0, right = 0;
            for (const Piece& p : pieces) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y + p.surface->h);
                right = std::max(right, p.x + p.surface->w);
            }
            joined.reset(SDL_CreateRGBSurfaceWithFormat(0, right, bottom - top, 32, SDL_PIXELFORMAT_ARGB8888));
            if (!joined) return failed("cannot make a line surface");
            // White with no coverage, so blending white runs over it keeps their coverage exact.
            SDL_FillRect(joined.get(), nullptr, SDL_MapRGBA(joined->format, 255, 255, 255, 0));
            for (Piece& p : pieces) {
                // Blending, unlike a plain copy, keeps the ink of a neighbour where the
                // transparent margin of one run overlaps it.
                SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
                SDL_Rect at{p.x, p.y - top, p.surface->w, p.surface->h};
                SDL_BlitSurface(p.surface.get(), nullptr, joined.get(), &at);
            }
            yOffset = top;
        }
        std::unique_ptr<SDL_Texture, TextureDeleter> texture(SDL_CreateTextureFromSurface(renderer, joined.get()));
        if (!texture) return failed("cannot make a line texture");
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        LineTexture entry{std::move(texture), joined->w, joined->h, yOffset};
        ++linesRendered;
        // The cost charged to the byte budget, at four bytes a texel: 200 by 30 counts as 24000.
        const std::size_t bytes = static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
        return &textures.insert(TextureKey{renderer, font, line.rightToLeft, line.text}, std::move(entry), bytes);
    }

    // Returns null so that callers can log and leave in one statement. Only the first failure is
    // logged, whichever step it came from.
    const LineTexture* failed(const char* what) {
        if (!loggedRender) {
            loggedRender = true;
            log.line(std::string("text: ") + what + " (" + SDL_GetError() + ")");
        }
        return nullptr;
    }
};

TextRenderer::TextRenderer(FontLibrary& fonts, DebugLog& log, std::size_t textureCapacity)
    : impl_(std::make_unique<Impl>(fonts, log, textureCapacity)) {}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
TextRenderer::~TextRenderer() = default;

TextSize TextRenderer::measure(const TextStyle& style, std::string_view text) {
    if (!impl_->fonts.valid(style.font)) return {};
    const Layout& l = impl_->layout(style.font, style.wrapWidth, text);
    // The last line counts with its full separation too: three lines at 20 give 60, and empty text
    // is one line high.
    return {l.width, static_cast<int>(l.lines.size()) * impl_->separation(style)};
}

std::vector<std::string> TextRenderer::lines(const TextStyle& style, std::string_view text) {
    std::vector<std::string> out;
    if (!impl_->fonts.valid(style.font)) return out;
    for (const Line& l : impl_->layout(style.font, style.wrapWidth, text).lines) out.push_back(l.text);
    return out;
}

void TextRenderer::draw(SDL_Renderer* renderer, const TextStyle& style, std::string_view text, float x, float y) {
    // Written as a negated comparison so that a NaN alpha is turned away as well.
    if (renderer == nullptr || impl_->fonts.handle(style.font) == nullptr || !(style.alpha > 0.0f)) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(style.xscale) || !std::isfinite(style.yscale) ||
        !std::isfinite(style.angle)) {
        return;
    }
    const Layout& layout = impl_->layout(style.font, style.wrapWidth, text);
    const float sep = static_cast<float>(impl_->separation(style));
    const float blockW = static_cast<float>(layout.width);
    const float blockH = sep * static_cast<float>(layout.lines.size());
    // The anchor's place inside the unscaled block; it is subtracted from each line so that the
    // anchor lands on (x, y).
    const float anchorX = style.halign == HAlign::Left ? 0.0f : style.halign == HAlign::Centre ? blockW * 0.5f : blockW;
    const float anchorY = style.valign == VAlign::Top ? 0.0f : style.valign == VAlign::Middle ? blockH * 0.5f : blockH;
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(style.alpha, 0.0f, 1.0f) * 255.0f));
    // The target rectangle is given a positive size below, so a negative scale must reach SDL as a
    // flip.
    const int flip = (style.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (style.yscale < 0 ? SDL_FLIP_VERTICAL : 0);

    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        // An empty line draws nothing but still takes up its row, because lineY comes from the
        // index.
        if (line.text.empty()) continue;
        const LineTexture* tex = impl_->lineTexture(renderer, style.font, line);
        if (tex == nullptr) continue;
        // Space left beside this line in the block. Right-aligned, a 60 wide line in a 100 wide
        // block starts at 40; less the anchor of 100 that is -60, so it ends at the anchor.
        const float free = blockW - static_cast<float>(line.width);
        const float lineX = style.halign == HAlign::Left ? 0.0f : style.halign == HAlign::Centre ? free * 0.5f : free;
        const float lineY = sep * static_cast<float>(i) + static_cast<float>(tex->yOffset);
        // The unrotated, scaled rectangle relative to the anchor; SDL rotates it about the anchor.
        const float x0 = (lineX - anchorX) * style.xscale;
        const float x1 = (lineX - anchorX + static_cast<float>(tex->width)) * style.xscale;
        const float y0 = (lineY - anchorY) * style.yscale;
        const float y1 = (lineY - anchorY + static_cast<float>(tex->height)) * style.yscale;
        // With a negative scale the edges swap: left-aligned, a 10 wide texture at xscale -2 spans
        // 0 to -20, so the rectangle starts at x - 20 with width 20.
        const SDL_FRect dst{x + std::min(x0, x1), y + std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        // SDL takes the pivot relative to the rectangle's corner. It is the same anchor for each
        // line, so a rotated block turns as one.
        const SDL_FPoint centre{x - dst.x, y - dst.y};
        // Modulation stays on the cached texture, which other draws of the same text share, so it
        // is set before each copy.
        SDL_SetTextureColorMod(tex->texture.get(), style.colour.r, style.colour.g, style.colour.b);
        SDL_SetTextureAlphaMod(tex->texture.get(), alpha);
        // SDL turns clockwise; our angles turn counter-clockwise on screen.
        SDL_RenderCopyExF(renderer, tex->texture.get(), nullptr, &dst, -static_cast<double>(style.angle), &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void TextRenderer::releaseRenderer(SDL_Renderer* renderer) {
    // A later renderer could be given the same address and would then match these entries. Layouts
    // hold no renderer and stay.
    impl_->textures.eraseIf([renderer](const TextureKey& k) { return k.renderer == renderer; });
}

std::vector<TextRun> TextRenderer::visualRuns(FontId font, std::string_view line) {
    // segments() needs valid UTF-8; the runs hold their own strings, so they outlive this local
    // copy.
    const std::string valid = ValidUtf8(line);
    std::vector<TextRun> out;
    for (Segment& s : impl_->segments(font, valid, RightToLeftParagraph(valid))) out.push_back(std::move(s.run));
    return out;
}

// Shrinking evicts at once and destroys those textures within the call; a capacity of 0 is treated
// as 1.
void TextRenderer::setTextureCapacity(std::size_t capacity) { impl_->textures.setCapacity(capacity); }
std::size_t TextRenderer::cachedTextures() const { return impl_->textures.size(); }
std::size_t TextRenderer::cachedTextureBytes() const { return impl_->textures.bytes(); }
void TextRenderer::setTextureByteBudget(std::size_t bytes) { impl_->textures.setByteBudget(bytes); }
std::size_t TextRenderer::textureEvictions() const { return impl_->textures.evictions(); }
// Not lowered by eviction: a line evicted and drawn again counts twice.
std::size_t TextRenderer::linesRendered() const { return impl_->linesRendered; }

}  // namespace engine
