// bb-contact-sheet: every frame of the game's sprites on one PNG, drawn headless, with the
// sprite's name, each frame's number, the origin as a cross and (asked for) the mask, so an
// artist can check a strip the way the game reads it.
//
//   bb-contact-sheet --out sheet.png [--sprites name,name,...] [--dir FOLDER]
//                    [--scale S] [--masks]
//
// The sprites are the game's own (assets/sprites of this source tree) unless --dir names
// another folder, so it runs from any folder.
//
// Exit status: 0 written; 1 bad argument or nothing written; 2 written, but some art has
// problems (they are printed, and those sprites show as magenta placeholders).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/sprite_loader.h"
#include "engine/text/text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The defaults stand for options left out. `out` has none: an empty path means it was not given,
// and `ParseArgs` refuses that.
struct Options {
    fs::path out;
    fs::path dir = fs::path(BB_ASSET_DIR) / "sprites";
    std::vector<std::string> sprites;  // empty: all
    double scale = 1;
    bool masks = false;
};

constexpr const char* kUsage =
    "usage: bb-contact-sheet --out sheet.png [--sprites name,name,...] [--dir FOLDER]\n"
    "                        [--scale S] [--masks]\n"
    "  --dir FOLDER   the sprites' folder; the game's own assets/sprites when left out\n";

// Empty parts are skipped: "a,,b," gives a and b, and "," gives nothing, which `ParseArgs` treats
// as an error.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

// Null after printing what was wrong.
std::optional<Options> ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the word after the option and moves `i` onto it, so the loop does not read it
        // again as an option. Call it once per option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bb-contact-sheet: %s needs a value\n", a.c_str());
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--out") {
            const char* v = value();
            if (!v || !*v) return std::nullopt;
            o.out = v;
        } else if (a == "--dir") {
            const char* v = value();
            if (!v || !*v) return std::nullopt;
            o.dir = v;
        } else if (a == "--sprites") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.sprites = SplitNames(v);
            if (o.sprites.empty()) {
                std::fprintf(stderr, "bb-contact-sheet: --sprites names no sprite\n");
                return std::nullopt;
            }
        } else if (a == "--scale") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.scale = std::strtod(v, &end);
            // Refuses text with no number, text after the number ("2x") and values out of range.
            // The range test is negated so that NaN, which fails every comparison, is refused too.
            if (end == v || *end != '\0' || !(o.scale >= 0.25 && o.scale <= 8)) {
                std::fprintf(stderr, "bb-contact-sheet: --scale wants a number from 0.25 to 8, not \"%s\"\n", v);
                return std::nullopt;
            }
        } else if (a == "--masks") {
            o.masks = true;
        } else {
            std::fprintf(stderr, "bb-contact-sheet: unknown argument \"%s\"\n", a.c_str());
            return std::nullopt;
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (o.out.empty()) {
        std::fprintf(stderr, "bb-contact-sheet: --out is required\n");
        return std::nullopt;
    }
    return o;
}

// Sheet colours: paper, the game's outline ink, and marks that stand out from the palette.
constexpr SDL_Color kPaper{0xff, 0xfa, 0xf0, 255};
constexpr SDL_Color kInk{0x2b, 0x1d, 0x1a, 255};
constexpr SDL_Color kCheckA{0xe4, 0xe4, 0xe4, 255};
constexpr SDL_Color kCheckB{0xc8, 0xc8, 0xc8, 255};
constexpr SDL_Color kOrigin{0xff, 0x00, 0x00, 255};
constexpr SDL_Color kMask{0x00, 0xb0, 0x30, 255};
constexpr SDL_Color kProblem{0xc0, 0x28, 0x2d, 255};

// One sprite on the sheet. The two pointers are plain owners without a destructor: `main` frees
// them on each path out after they are made, and copying an Item would not copy what they point
// to.
struct Item {
    SpriteManifestEntry entry;
    SDL_Surface* strip = nullptr;  // at the sheet's scale; null: placeholder
    SDL_Texture* texture = nullptr;
    int cellW = 0, cellH = 0;  // scaled
};

// Magenta squares of 8 pixels on black, standing in for art that can't be drawn. Sizes below 1 are
// raised to 1. Returns null when SDL can't make the surface, which the drawing code allows for by
// skipping an absent texture.
SDL_Surface* Placeholder(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    // Every second row starts 8 pixels further right, which makes the checks. Squares over the
    // edge need no trimming, because SDL_FillRect clips to the surface.
    for (int y = 0; y < s->h; y += 8)
        for (int x = (y / 8) % 2 * 8; x < s->w; x += 16) {
            SDL_Rect r{x, y, 8, 8};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        }
    return s;
}

void SetColour(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

// A grey chequered ground that shows where the art is transparent. `x` and `y` are multiples of
// the tile, so their sum divided by 8 alternates between even and odd from tile to tile. Tiles at
// the right and bottom are cut to the box, as nothing else would keep them from painting over the
// sheet around it.
void Checker(SDL_Renderer* r, const SDL_Rect& box) {
    constexpr int kTile = 8;
    for (int y = 0; y < box.h; y += kTile)
        for (int x = 0; x < box.w; x += kTile) {
            SetColour(r, ((x + y) / kTile) % 2 ? kCheckB : kCheckA);
            SDL_Rect t{box.x + x, box.y + y, std::min(kTile, box.w - x), std::min(kTile, box.h - y)};
            SDL_RenderFillRect(r, &t);
        }
}

// A rectangle outline `thick` pixels wide, inside the rectangle.
void Outline(SDL_Renderer* r, SDL_Rect box, int thick) {
    // Each pass draws one pixel further in. The size test ends the loop early when the box is
    // thinner than the outline asked for.
    for (int i = 0; i < thick && box.w > 0 && box.h > 0; ++i) {
        SDL_RenderDrawRect(r, &box);
        box = SDL_Rect{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    }
}

void Cross(SDL_Renderer* r, int x, int y, int arm, int thick) {
    // A paper halo first, so the cross reads on dark art too.
    SetColour(r, kPaper);
    // The halo is one pixel larger on each side: with arm 5 and thickness 1 the red bars are 11 by
    // 1 and the paper beneath them 13 by 3. Both paper bars go down before either red one, or the
    // second would cut through the first red bar.
    SDL_Rect h{x - arm - 1, y - thick / 2 - 1, 2 * arm + 3, thick + 2};
    SDL_Rect v{x - thick / 2 - 1, y - arm - 1, thick + 2, 2 * arm + 3};
    SDL_RenderFillRect(r, &h);
    SDL_RenderFillRect(r, &v);
    SetColour(r, kOrigin);
    h = SDL_Rect{x - arm, y - thick / 2, 2 * arm + 1, thick};
    v = SDL_Rect{x - thick / 2, y - arm, thick, 2 * arm + 1};
    SDL_RenderFillRect(r, &h);
    SDL_RenderFillRect(r, &v);
}

// Rounds to the nearest pixel, halves away from zero: 13 at scale 0.5 is 6.5 and gives 7. Sizes
// can round to 0, so callers that need at least one pixel apply their own minimum.
int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before anything is parsed, so it works without --out and beside arguments
    // that would be refused.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    const std::optional<Options> opt = ParseArgs(argc, argv);
    if (!opt) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const Options& o = *opt;
    std::error_code ec;
    // With an error code, a path that can't be examined counts as no folder instead of throwing.
    if (!fs::is_directory(o.dir, ec)) {
        std::fprintf(stderr, "bb-contact-sheet: no sprite folder %s\n", o.dir.string().c_str());
        return 1;
    }

    DebugLog log;
    log.setEcho(true);  // every problem with the art goes to stderr
    bool artOk = true;
    std::vector<SpriteManifestEntry> entries = ReadSpriteManifests(o.dir, log, artOk);
    if (!o.sprites.empty()) {
        std::vector<SpriteManifestEntry> chosen;
        // The rows follow the order of the names given, and a name given twice gets two rows,
        // because entries are copied. One unknown name ends the run before anything is drawn.
        for (const std::string& name : o.sprites) {
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const SpriteManifestEntry& e) { return e.info.name == name; });
            if (it == entries.end()) {
                std::fprintf(stderr, "bb-contact-sheet: no sprite \"%s\" in %s\n", name.c_str(),
                             o.dir.string().c_str());
                return 1;
            }
            chosen.push_back(*it);
        }
        entries = std::move(chosen);
        // Only the chosen sprites' problems count.
        artOk = std::all_of(entries.begin(), entries.end(), [](const SpriteManifestEntry& e) { return e.ok; });
    }
    if (entries.empty()) {
        std::fprintf(stderr, "bb-contact-sheet: no sprites in %s\n", o.dir.string().c_str());
        return 1;
    }

    // Rasterise at the sheet's scale: this is what a display of that scale would show.
    std::vector<Item> items;
    for (SpriteManifestEntry& e : entries) {
        Item it;
        // At least one pixel, so tiny art keeps a cell: width 1 at scale 0.25 would round to 0.
        it.cellW = std::max(Scaled(e.info.width, o.scale), 1);
        it.cellH = std::max(Scaled(e.info.height, o.scale), 1);
        if (e.ok) {
            // All frames are drawn as one strip, `frames` times the width. A failure here marks
            // the entry as well as the whole run, so the title turns red and the exit status
            // becomes 2.
            it.strip = RasteriseSvgStrip(e.file, e.info.width * e.info.frames, e.info.height, o.scale, log);
            if (!it.strip) {
                e.ok = false;
                artOk = false;
            }
        }
        // Reached both when the manifest entry was bad and when drawing its file failed.
        if (!it.strip) it.strip = Placeholder(it.cellW * e.info.frames, it.cellH);
        // `e` is moved from here on; later steps read the sprite through `it.entry`.
        it.entry = std::move(e);
        items.push_back(std::move(it));
    }

    FontLibrary fonts(log);
    TextRenderer text(fonts, log);
    const int fontPx = std::max(Scaled(13, o.scale), 8);
    TextStyle label;
    label.font = fonts.font(Face::Latin, fontPx);
    label.colour = TextColour{kInk.r, kInk.g, kInk.b};
    TextStyle problem = label;
    problem.colour = TextColour{kProblem.r, kProblem.g, kProblem.b};
    // Without a font the label lines still take up height, so the layout works the same with the
    // labels missing.
    const int lineH = fonts.handle(label.font) ? fonts.lineHeight(label.font) : fontPx + 4;
    if (!fonts.handle(label.font)) std::fprintf(stderr, "bb-contact-sheet: no font found; labels left out\n");

    // Layout: each sprite starts a row with its title; its frames flow left to right and wrap.
    const int pad = std::max(Scaled(8, o.scale), 4);
    int sheetW = 1600;
    // Widened for the largest cell and its two margins, so that each frame fits in a row of its
    // own at least.
    for (const Item& it : items) sheetW = std::max(sheetW, it.cellW + 2 * pad);
    // Where one frame goes. The item is kept as an index into `items`, and the cell is in sheet
    // pixels.
    struct Placed {
        int item, frame;
        SDL_Rect cell;
    };
    // All positions are worked out before the sheet is made, because its height is known only once
    // the last row is placed.
    std::vector<Placed> placed;
    std::vector<int> titleY(items.size());
    int y = pad;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        titleY[i] = y;
        y += lineH + pad / 2;
        int x = pad;
        for (int f = 0; f < it.entry.info.frames; ++f) {
            // The first frame of a row never wraps, which would only leave an empty row. With
            // cells 300 wide, padding 8 and a 1600 sheet, frames start at 8, 316, 624, 932 and
            // 1240; a sixth at 1548 would need 1856, so it starts the next row.
            if (x > pad && x + it.cellW + pad > sheetW) {
                x = pad;
                // The extra line is for the frame number drawn under each cell.
                y += it.cellH + lineH + pad;
            }
            placed.push_back({static_cast<int>(i), f, SDL_Rect{x, y, it.cellW, it.cellH}});
            x += it.cellW + pad;
        }
        y += it.cellH + lineH + 2 * pad;
    }
    const int sheetH = y;

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the surface's pixels, so no window is needed and
    // the same surface can be saved afterwards.
    SDL_Renderer* r = sheet ? SDL_CreateSoftwareRenderer(sheet) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bb-contact-sheet: cannot make a %dx%d sheet: %s\n", sheetW, sheetH, SDL_GetError());
        if (sheet) SDL_FreeSurface(sheet);
        // No textures exist yet, so only the strips are released. One may be null, which
        // SDL_FreeSurface accepts.
        for (Item& it : items) SDL_FreeSurface(it.strip);
        return 1;
    }
    SetColour(r, kPaper);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (Item& it : items) {
        if (it.strip) it.texture = SDL_CreateTextureFromSurface(r, it.strip);
        // Blending lets the chequered ground show through the transparent parts.
        if (it.texture) SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_BLEND);
    }

    for (std::size_t i = 0; i < items.size(); ++i) {
        const SpriteInfo& info = items[i].entry.info;
        std::string title = info.name + "   " + std::to_string(info.width) + "x" + std::to_string(info.height) +
                            " x" + std::to_string(info.frames) + "   origin " + std::to_string(info.xorigin) + "," +
                            std::to_string(info.yorigin);
        // Left out of the title when the mask has no width; the outline drawn for --masks then
        // falls back to the whole frame.
        if (info.mask.right > info.mask.left)
            title += "   mask " + std::to_string(info.mask.left) + "," + std::to_string(info.mask.top) + "-" +
                     std::to_string(info.mask.right) + "," + std::to_string(info.mask.bottom);
        if (info.speed != 1) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "   speed %g", info.speed);
            title += buf;
        }
        if (!items[i].entry.ok) title += "   PLACEHOLDER: see the log";
        text.draw(r, items[i].entry.ok ? label : problem, title, static_cast<float>(pad),
                  static_cast<float>(titleY[i]));
    }

    const int thick = std::max(Scaled(1, o.scale), 1);
    for (const Placed& p : placed) {
        const Item& it = items[p.item];
        const SpriteInfo& info = it.entry.info;
        Checker(r, p.cell);
        // Frame edges from the unscaled grid, so fractional scales do not drift along a strip.
        const int sx0 = Scaled(p.frame * info.width, o.scale), sx1 = Scaled((p.frame + 1) * info.width, o.scale);
        // Width 25 at scale 1.5 puts the edges at 0, 38 and 75, so the first frame is 38 wide and
        // the second 37. Stepping by the rounded cell width would start the third frame at 76
        // instead of 75, and the error would grow with each frame.
        SDL_Rect src{sx0, 0, std::max(sx1 - sx0, 1), it.cellH};
        // Takes its size from the source, so the art is copied pixel for pixel and not stretched
        // to fill the cell.
        SDL_Rect dst{p.cell.x, p.cell.y, src.w, src.h};
        if (it.texture) SDL_RenderCopy(r, it.texture, &src, &dst);
        SetColour(r, kInk);
        // One pixel outside the cell, so the frame line covers no art.
        SDL_Rect frameBox{p.cell.x - 1, p.cell.y - 1, p.cell.w + 2, p.cell.h + 2};
        SDL_RenderDrawRect(r, &frameBox);
        if (o.masks) {
            MaskRect m = info.mask;
            if (m.right <= m.left || m.bottom <= m.top) m = MaskRect{0, 0, info.width, info.height};
            SetColour(r, kMask);
            Outline(r,
                    SDL_Rect{p.cell.x + Scaled(m.left, o.scale), p.cell.y + Scaled(m.top, o.scale),
                             Scaled(m.right - m.left, o.scale), Scaled(m.bottom - m.top, o.scale)},
                    thick);
        }
        // Drawn after the art and the mask so that neither hides it. An origin outside the frame
        // is marked where it falls, beyond the cell.
        Cross(r, p.cell.x + Scaled(info.xorigin, o.scale), p.cell.y + Scaled(info.yorigin, o.scale),
              std::max(Scaled(5, o.scale), 3), thick);
        text.draw(r, label, std::to_string(p.frame), static_cast<float>(p.cell.x),
                  static_cast<float>(p.cell.y + p.cell.h + 2));
    }
    // SDL may queue drawing calls; this carries them out on the sheet before it is saved.
    SDL_RenderPresent(r);

    const bool saved = IMG_SavePNG(sheet, o.out.string().c_str()) == 0;
    if (!saved) std::fprintf(stderr, "bb-contact-sheet: cannot write %s: %s\n", o.out.string().c_str(), IMG_GetError());

    // `text` lives until `main` returns, longer than the renderer, so it has to let go of it
    // first. The textures follow, then the renderer that made them, and the sheet last because the
    // renderer draws into it.
    text.releaseRenderer(r);
    for (Item& it : items) {
        if (it.texture) SDL_DestroyTexture(it.texture);
        SDL_FreeSurface(it.strip);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sheet);
    // A failed save is acted on only after the cleanup, so both outcomes release the same things.
    if (!saved) return 1;
    std::printf("bb-contact-sheet: %zu sprites, %zu frames, %dx%d -> %s\n", items.size(), placed.size(), sheetW,
                sheetH, o.out.string().c_str());
    return artOk ? 0 : 2;
}
