// Manifests of SVG strips and run-time PNG strips, on real files in a temporary folder.
#include "engine/core/sprite_loader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, because opening a stream does not create them. The temporary
// stream closes at the end of its statement, so the file is complete when this returns and can be
// loaded at once.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Two 16 x 8 frames: a red square in frame 0, a blue one in frame 1.
const char* kTwoFrames =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="8" viewBox="0 0 32 8">)"
    R"(<rect x="2" y="2" width="4" height="4" fill="#ff0000"/>)"
    R"(<rect x="18" y="2" width="4" height="4" fill="#0000ff"/></svg>)";

// Reads one pixel as RGBA. A null surface or a position outside it gives the zeroed colour, which
// looks like a transparent pixel, so the tests check the surface and its size first. The offset
// assumes 4 bytes per pixel and uses the pitch, since rows may be padded.
SDL_Color Pixel(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
    SDL_LockSurface(s);
    Uint32 v = 0;
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Demands full alpha and exact channels, so a blended edge pixel does not pass; sample points have
// to lie well inside a shape.
bool IsRgb(SDL_Color c, Uint8 r, Uint8 g, Uint8 b) { return c.a == 255 && c.r == r && c.g == g && c.b == b; }

// A strip of `frames` cells, each filled with its own colour, saved as PNG.
void SavePng(const fs::path& p, int w, int h, int frames = 1) {
    // A failed ASSERT returns from this helper only: the failure is recorded and the calling test
    // goes on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int f = 0; f < frames; ++f) {
        // Integer division sets the cell width, so `frames` should divide `w`, or a strip at the
        // right edge stays unfilled. The red channel tells the cells apart: 0, 40, 80 for frames
        // 0, 1 and 2.
        SDL_Rect r{f * (w / frames), 0, w / frames, h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(40 * f), 200, 0, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

}  // namespace

TEST(SpriteManifests, GoodStripLandsFramesInPlaceWithManifestNumbers) {
    testing_support::TempDir dir;
    Write(dir.path() / "things" / "pair.svg", kTwoFrames);
    Write(dir.path() / "things.json", R"({"pair": {"file": "things/pair.svg", "frames": 2, "width": 16,
        "height": 8, "xorigin": 8, "yorigin": 7, "mask": [2, 1, 14, 8], "speed": 0.5}})");
    DebugLog log;
    Sprites sprites(log);
    EXPECT_TRUE(LoadSpriteManifests(sprites, dir.path(), 1.0, log));
    EXPECT_EQ(log.total(), 0u);

    const int i = sprites.find("pair");
    ASSERT_GE(i, 0);
    EXPECT_FALSE(sprites.isPlaceholder(i));
    const SpriteInfo& info = *sprites.info(i);
    EXPECT_EQ(info.frames, 2);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 8);
    EXPECT_EQ(info.xorigin, 8);
    EXPECT_EQ(info.yorigin, 7);
    EXPECT_EQ(info.mask.left, 2);
    EXPECT_EQ(info.mask.right, 14);
    EXPECT_DOUBLE_EQ(info.speed, 0.5);
    // The bounds are the mask moved by the origin: left 2 - 8 = -6, top 1 - 7 = -6, right 14 - 8 =
    // 6, bottom 8 - 7 = 1.
    const SpriteBox box = SpriteBounds(info);
    EXPECT_EQ(box.left, -6);
    EXPECT_EQ(box.top, -6);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 1);

    SDL_Surface* s = sprites.surface(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 8);
    // The red square covers 2 to 5 in both directions, so (3, 3) is inside it. The blue one starts
    // at 16 + 2 = 18. Columns 11 and 27 lie right of the squares in their own frames and must stay
    // transparent.
    EXPECT_TRUE(IsRgb(Pixel(s, 3, 3), 255, 0, 0));
    EXPECT_TRUE(IsRgb(Pixel(s, 19, 3), 0, 0, 255));  // frame 1 starts at x = 16
    EXPECT_EQ(Pixel(s, 11, 3).a, 0);
    EXPECT_EQ(Pixel(s, 27, 3).a, 0);

    // The display-scale raster keeps the layout, twice as large.
    SDL_Surface* big = RasteriseSvgStrip(dir.path() / "things" / "pair.svg", 32, 8, 2.0, log);
    // At scale 2 the blue square covers x 36 to 43 and y 4 to 11, so (39, 7) hits it, while x = 23
    // falls in the gap after the red one. This surface belongs to the caller and is freed below,
    // unlike the one borrowed from the sprites.
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->w, 64);
    EXPECT_EQ(big->h, 16);
    EXPECT_TRUE(IsRgb(Pixel(big, 39, 7), 0, 0, 255));
    EXPECT_EQ(Pixel(big, 23, 7).a, 0);
    SDL_FreeSurface(big);
}

TEST(SpriteManifests, BrokenEntriesBecomePlaceholdersOfTheRightSizeWithOneLineEach) {
    // The numbers are what the placeholder must report. They repeat the entry's own, except that
    // an entry with 0 frames still gets a placeholder of 1 frame.
    struct Case {
        const char* what;
        const char* entry;  // the "bad" sprite's entry
        int width, height, frames;
    };
    // Each entry breaks one rule. In the size case 3 frames of 16 px need 48 px but the drawing
    // has 32; the bad mask has three numbers instead of four. An unknown key rejects the entire
    // entry, so a typing error shows up instead of being ignored.
    const Case cases[] = {
        {"missing file", R"({"file": "gone.svg", "frames": 3, "width": 20, "height": 10})", 20, 10, 3},
        {"broken svg", R"({"file": "junk.svg", "frames": 1, "width": 12, "height": 12})", 12, 12, 1},
        {"svg size disagrees", R"({"file": "pair.svg", "frames": 3, "width": 16, "height": 8})", 16, 8, 3},
        {"escapes the folder", R"({"file": "../outside.svg", "frames": 2, "width": 16, "height": 8})", 16, 8, 2},
        {"no frames", R"({"file": "pair.svg", "frames": 0, "width": 16, "height": 8})", 16, 8, 1},
        {"bad mask", R"({"file": "pair.svg", "frames": 2, "width": 16, "height": 8, "mask": [4, 4, 2]})", 16, 8,
         2},
        {"misspelt key", R"({"file": "pair.svg", "frames": 2, "width": 16, "height": 8, "yorign": 3})", 16, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir root;
        // The manifest folder sits one level below the temporary root, so that "../outside.svg"
        // names a file that exists and is a good drawing. Only the check on the path can then
        // refuse it.
        const fs::path dir = root.path() / "sprites";
        Write(dir / "pair.svg", kTwoFrames);
        Write(dir / "junk.svg", "this is not a drawing");
        Write(root.path() / "outside.svg", kTwoFrames);
        // The good entry shares the manifest with the bad one, to show that a rejected entry does
        // not stop its neighbours from loading.
        Write(dir / "m.json", std::string(R"({"bad": )") + c.entry +
                                  R"(, "good": {"file": "pair.svg", "frames": 2, "width": 16, "height": 8}})");
        DebugLog log;
        Sprites sprites(log);
        EXPECT_FALSE(LoadSpriteManifests(sprites, dir, 1.0, log));
        // Has to be an ASSERT, as the next line reads the first log line, which an empty log does
        // not have.
        ASSERT_EQ(log.total(), 1u);
        EXPECT_NE(log.lines().front().find("bad"), std::string::npos) << log.lines().front();

        const int bad = sprites.find("bad");
        ASSERT_GE(bad, 0);
        EXPECT_TRUE(sprites.isPlaceholder(bad));
        EXPECT_EQ(sprites.info(bad)->width, c.width);
        EXPECT_EQ(sprites.info(bad)->height, c.height);
        EXPECT_EQ(sprites.info(bad)->frames, c.frames);
        ASSERT_NE(sprites.surface(bad), nullptr);
        // The placeholder is a full strip, with one cell per frame: 3 frames of 20 px make it 60
        // px wide.
        EXPECT_EQ(sprites.surface(bad)->w, c.width * c.frames);
        EXPECT_FALSE(sprites.isPlaceholder(sprites.find("good")));
    }
}

TEST(SpriteManifests, NameInTwoManifestsKeepsTheFirstAndBrokenManifestIsSkipped) {
    testing_support::TempDir dir;
    Write(dir.path() / "pair.svg", kTwoFrames);
    // Both "dup" entries fit the 32 px drawing, as 2 x 16 here and 1 x 32 in b.json, so only the
    // name clash can decide between them. Their different frame counts show which one was kept.
    Write(dir.path() / "a.json", R"({"dup": {"file": "pair.svg", "frames": 2, "width": 16, "height": 8}})");
    Write(dir.path() / "b.json", R"({"dup": {"file": "pair.svg", "frames": 1, "width": 32, "height": 8},
                                     "other": {"file": "pair.svg", "frames": 1, "width": 32, "height": 8}})");
    Write(dir.path() / "c.json", R"({"cut off": )");
    DebugLog log;
    Sprites sprites(log);
    EXPECT_FALSE(LoadSpriteManifests(sprites, dir.path(), 1.0, log));
    // One line for the repeated name and one for the manifest that does not parse. The rest of
    // b.json still counts, which is why "other" is found and the total is two sprites.
    EXPECT_EQ(log.total(), 2u);
    EXPECT_TRUE(log.contains("b.json: dup: already given by a.json"));
    EXPECT_TRUE(log.contains("c.json"));
    const int dup = sprites.find("dup");
    ASSERT_GE(dup, 0);
    EXPECT_EQ(sprites.info(dup)->frames, 2);
    EXPECT_EQ(sprites.info(dup)->width, 16);
    EXPECT_GE(sprites.find("other"), 0);
    EXPECT_EQ(sprites.count(), 2);
}

// Guards the artists' work: every sprite of the game must load from its own art.
TEST(SpriteManifests, GameArtLoadsWithoutPlaceholders) {
    const fs::path dir = testing_support::SourceDir() / "assets" / "sprites";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    DebugLog log;
    Sprites sprites(log);
    const bool ok = LoadSpriteManifests(sprites, dir, 1.0, log);
    // The log lines are gathered for the failure message, so a failing run names the art to mend.
    std::string lines;
    for (const auto& l : log.lines()) lines += l + "\n";
    EXPECT_TRUE(ok) << lines;
    EXPECT_GT(sprites.count(), 0);
    for (int i = 0; i < sprites.count(); ++i)
        EXPECT_FALSE(sprites.isPlaceholder(i)) << sprites.info(i)->name;
}

TEST(SpriteStrips, GoodPngStripIsCutIntoFrames) {
    testing_support::TempDir dir;
    SavePng(dir.path() / "outfit.png", 30, 10, 3);
    DebugLog log;
    Sprites sprites(log);
    const int i = LoadSpriteStrip(sprites, dir.path() / "outfit.png", "outfit", 3, 5, 9, log);
    ASSERT_GE(i, 0) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(sprites.find("outfit"), i);
    const SpriteInfo& info = *sprites.info(i);
    EXPECT_EQ(info.frames, 3);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 10);
    EXPECT_EQ(info.xorigin, 5);
    EXPECT_EQ(info.yorigin, 9);
    EXPECT_EQ(info.mask.right, 10);
    // Frames are 30 / 3 = 10 px wide, so x = 25 lies in frame 2, whose red is 40 * 2 = 80.
    EXPECT_TRUE(IsRgb(Pixel(sprites.surface(i), 25, 5), 80, 200, 0));  // frame 2's colour
}

TEST(SpriteStrips, FailedChecksLogOneLineAndRegisterNothing) {
    testing_support::TempDir dir;
    SavePng(dir.path() / "thirty.png", 30, 10);
    // One pixel over the limit on one side and a single pixel on the other: the images stay small
    // in memory, and each tests the limit in one direction.
    SavePng(dir.path() / "wide.png", kMaxStripSide + 1, 1);
    SavePng(dir.path() / "tall.png", 1, kMaxStripSide + 1);
    Write(dir.path() / "text.png", "not a picture at all, just words");
    {
        // A real header followed by nothing: only the decoder can tell.
        std::ifstream in(dir.path() / "thirty.png", std::ios::binary);
        // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the complete
        // size of the picture but no usable image data. The size checks pass and decoding fails.
        std::string head(40, '\0');
        in.read(head.data(), 40);
        Write(dir.path() / "cut.png", head);
    }
    // `logged` is a word the log line must contain. It proves that the intended check refused the
    // strip, since every refusal returns the same -1.
    struct Case {
        const char* file;
        int frames;
        const char* logged;
    };
    const Case cases[] = {
        {"thirty.png", 4, "divide"}, {"wide.png", 1, "larger"},   {"tall.png", 1, "larger"},
        {"text.png", 1, "not a PNG"}, {"cut.png", 1, "decode"},    {"none.png", 1, "missing"},
        {"thirty.png", 0, "frame count"},
    };
    DebugLog log;
    Sprites sprites(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is shared by all the cases, so the count is compared with its value before the
        // call.
        const std::size_t before = log.total();
        EXPECT_EQ(LoadSpriteStrip(sprites, dir.path() / c.file, "outfit", c.frames, 0, 0, log), -1);
        ASSERT_EQ(log.total(), before + 1);
        EXPECT_NE(log.lines().back().find(c.logged), std::string::npos) << log.lines().back();
    }
    EXPECT_EQ(sprites.count(), 0);
    EXPECT_EQ(sprites.find("outfit"), -1);
}

TEST(SpriteStrips, ReplaceKeepsIndexAndNameAndRefusesBadStrips) {
    testing_support::TempDir dir;
    SavePng(dir.path() / "one.png", 20, 20);
    SavePng(dir.path() / "two.png", 30, 12, 2);
    DebugLog log;
    Sprites sprites(log);
    // Another sprite goes in first, so the replaced one is not the only entry and a replacement
    // that added or moved entries would show in the index or the count.
    SpriteInfo before;
    before.name = "before";
    before.width = before.height = 4;
    sprites.addSolid(before, Color{});
    const int i = LoadSpriteStrip(sprites, dir.path() / "one.png", "outfit", 1, 10, 20, log);
    ASSERT_GE(i, 0);

    ASSERT_TRUE(ReplaceSpriteStrip(sprites, i, dir.path() / "two.png", 2, 7, 12, log));
    EXPECT_EQ(sprites.find("outfit"), i);
    EXPECT_EQ(sprites.count(), 2);
    const SpriteInfo& info = *sprites.info(i);
    EXPECT_EQ(info.frames, 2);
    EXPECT_EQ(info.width, 15);
    EXPECT_EQ(info.height, 12);
    EXPECT_EQ(info.xorigin, 7);
    EXPECT_EQ(info.mask.right, 15);
    EXPECT_EQ(info.mask.bottom, 12);
    // The new frames are 30 / 2 = 15 px wide, so x = 20 is in frame 1, with red 40. The old
    // picture was a single frame with red 0.
    EXPECT_TRUE(IsRgb(Pixel(sprites.surface(i), 20, 5), 40, 200, 0));

    // A strip that fails its checks leaves the sprite as it was.
    EXPECT_FALSE(ReplaceSpriteStrip(sprites, i, dir.path() / "two.png", 4, 0, 0, log));
    EXPECT_EQ(sprites.info(i)->frames, 2);
    EXPECT_EQ(sprites.info(i)->width, 15);
    // A deleted sprite cannot be replaced.
    sprites.remove(i);
    // This file loaded with the same frame count at the start of the test, so the removed index is
    // the only reason left to refuse it.
    EXPECT_FALSE(ReplaceSpriteStrip(sprites, i, dir.path() / "one.png", 1, 0, 0, log));
    EXPECT_FALSE(sprites.valid(i));
}

TEST(SpriteManifests, DeferredStripsAreMadeOnFirstUseAndBrokenOnesReportedThen) {
    testing_support::TempDir dir;
    Write(dir.path() / "pair.svg", kTwoFrames);
    Write(dir.path() / "junk.svg", "not an svg at all");
    Write(dir.path() / "m.json", R"({"pair": {"file": "pair.svg", "frames": 2, "width": 16, "height": 8},
        "junk": {"file": "junk.svg", "frames": 1, "width": 8, "height": 8}})");
    DebugLog log;
    Sprites sprites(log);
    // Succeeds although junk.svg is no drawing: in deferred mode the manifest is checked now and
    // the art is not read until it is needed.
    EXPECT_TRUE(LoadSpriteManifests(sprites, dir.path(), 1.0, log, SpriteLoad::Deferred));
    EXPECT_EQ(log.total(), 0u);  // nothing rasterised yet
    const int pair = sprites.find("pair"), junk = sprites.find("junk");
    ASSERT_GE(pair, 0);
    ASSERT_GE(junk, 0);
    EXPECT_EQ(sprites.info(pair)->width, 16);  // the manifest's numbers are there at once
    SDL_Surface* s = sprites.surface(pair);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 32);
    EXPECT_FALSE(sprites.isPlaceholder(pair));
    EXPECT_EQ(log.total(), 0u);
    // Asking is itself a first use: whether the art is good is known only after rasterising it, so
    // this call makes the strip and logs the one line counted next.
    EXPECT_TRUE(sprites.isPlaceholder(junk));
    EXPECT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.contains("junk"));
    sprites.surface(junk);  // reported once, not on every use
    EXPECT_EQ(log.total(), 1u);
}

// At a larger art scale the strip has more pixels but the sprite keeps its room sizes, and
// it covers the same place on screen.
TEST(SpriteManifests, ArtScaleKeepsRoomSizesAndScreenPlace) {
    testing_support::TempDir dir;
    Write(dir.path() / "pair.svg", kTwoFrames);
    Write(dir.path() / "m.json", R"({"pair": {"file": "pair.svg", "frames": 2, "width": 16, "height": 8}})");
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        WorldOptions o;
        o.windowWidth = 64;
        o.windowHeight = 32;
        World w(o);
        w.addRoom({"only", 64, 32});
        w.start(0);
        ASSERT_TRUE(LoadSpriteManifests(w.sprites(), dir.path(), scale, w.log(), SpriteLoad::Deferred));
        const int i = w.sprites().find("pair");
        EXPECT_EQ(w.sprites().info(i)->width, 16);
        EXPECT_EQ(w.sprites().surface(i)->w, static_cast<int>(32 * scale));
        EXPECT_DOUBLE_EQ(w.sprites().info(i)->texelScale, scale);
        w.renderer().beginFrame(kBlack);
        // The cell's corner lands on (10, 10), so the blue square covers 12 to 15 at either scale.
        // The sample at 13 is inside; 11 and 17 fall on either side of it, and would turn blue if
        // the larger strip were drawn too big or shifted.
        w.renderer().drawSprite(i, 1, 10, 10);  // frame 1: the blue square at 2..6 of its cell
        EXPECT_EQ(w.renderer().readPixel(13, 13), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(w.renderer().readPixel(17, 13), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(w.renderer().readPixel(11, 13), (Rgba{0, 0, 0, 255}));
    }
}

// Warming makes the listed strips and their textures ahead of the first draw, within its
// budget; a strip that went to its texture keeps no pixels beside it and is rasterised again
// only when its pixels are read.
TEST(SpriteWarming, MakesTheListedStripsAheadOfTheDrawAndKeepsOnlyTheirTextures) {
    WorldOptions o;
    o.windowWidth = 32;
    o.windowHeight = 32;
    World w(o);
    w.addRoom({"only", 32, 32});
    w.start(0);
    Sprites& sprites = w.sprites();
    // Counts how often each strip's maker runs, in the order a, b, broken. This is how the test
    // tells art that was made again from art that was kept.
    int made[3] = {0, 0, 0};
    // Builds a maker for one strip. Each call returns a new surface and keeps no pointer to it; a
    // red of 0 stands for unreadable art and returns null.
    auto solid = [&made](int which, Uint8 red) {
        return [&made, which, red]() -> SDL_Surface* {
            ++made[which];
            if (red == 0) return nullptr;  // art that cannot be read
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
            return s;
        };
    };
    SpriteInfo info;
    info.width = info.height = 8;
    info.name = "a";
    const int a = sprites.addDeferred(info, solid(0, 200));
    info.name = "b";
    const int b = sprites.addDeferred(info, solid(1, 100));
    info.name = "broken";
    const int broken = sprites.addDeferred(info, solid(2, 0));
    EXPECT_TRUE(sprites.pending(a) && sprites.pending(b) && sprites.pending(broken));
    EXPECT_EQ(sprites.pendingCount(), 3);

    SDL_Renderer* r = w.renderer().sdl();
    // The result is the number of listed strips still waiting: both with no budget, none once the
    // budget is ample.
    EXPECT_EQ(sprites.warm(r, {a, broken}, 0), 2);  // no budget: nothing is made
    EXPECT_EQ(made[0] + made[1] + made[2], 0);
    EXPECT_EQ(sprites.warm(r, {a, broken}, 1000000), 0);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[2], 1);
    EXPECT_EQ(made[1], 0);  // not listed: still waits for its first use
    EXPECT_FALSE(sprites.pending(a));
    EXPECT_TRUE(sprites.pending(b));
    // Failed art counts as done: it becomes a placeholder and is no longer pending, so later
    // warming does not try it in every call.
    EXPECT_FALSE(sprites.pending(broken));
    EXPECT_TRUE(sprites.isPlaceholder(broken));
    EXPECT_EQ(sprites.warm(r, {a, broken}, 1000000), 0);  // warm art is not made again
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[2], 1);

    // The first draw of warmed art rasterises nothing.
    w.renderer().beginFrame(kBlack);
    // The 8 px sprite covers 4 to 11, so the pixel read at (8, 8) is inside it.
    w.renderer().drawSprite(a, 0, 4, 4);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(w.renderer().readPixel(8, 8), (Rgba{200, 0, 0, 255}));
    // Its pixels went to the texture: reading them rasterises the strip again.
    SDL_Surface* s = sprites.surface(a);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(made[0], 2);
    EXPECT_EQ(Pixel(s, 1, 1).r, 200);
    EXPECT_FALSE(sprites.isPlaceholder(a));
    // A strip added as pixels cannot be made again, so it keeps them.
    info.name = "plain";
    const int plain = sprites.addSolid(info, kWhite);
    ASSERT_NE(sprites.texture(plain, r), nullptr);
    EXPECT_NE(sprites.surface(plain), nullptr);
    EXPECT_FALSE(sprites.pending(plain));
}

TEST(SpriteManifests, ArtFollowsTheWindowOnceItsSizeHolds) {
    testing_support::TempDir dir;
    Write(dir.path() / "sprites" / "pair.svg", kTwoFrames);
    Write(dir.path() / "sprites" / "m.json", R"({"pair": {"file": "pair.svg", "frames": 2, "width": 16, "height": 8}})");
    // With `artScale` 0 the scale follows the window against the design width: 640 / 640 gives 1
    // and 1280 / 640 gives 2. The 700 px window further down, a ratio of about 1.09, still settles
    // at 1.
    WorldOptions o = testing_support::HeadlessOptions(640, 360);
    o.assetDir = dir.path();
    o.loadAssets = true;
    o.artScale = 0;
    o.designWidth = 640;
    World w(o);
    w.addRoom({"only", 640, 360});
    w.start(0);
    const int pair = w.sprites().find("pair");
    ASSERT_GE(pair, 0);
    // Asks for the surface anew each time, because a change of scale replaces the strip and a
    // pointer kept from before would be stale.
    auto texelWidth = [&] { return w.sprites().surface(pair)->w; };
    w.step(1);
    EXPECT_EQ(w.artScale(), 1);
    EXPECT_EQ(texelWidth(), 32);

    // Full screen on a display twice as wide: sharper art once the size has held.
    w.renderer().setWindowSize(1280, 720);
    // Stops two frames short of the settling time, when the old scale must still hold; the two
    // steps after it complete the wait. Without this delay, dragging a window edge could rasterise
    // the art again at each size passed.
    w.step(World::kArtScaleSettleFrames - 2);
    EXPECT_EQ(w.artScale(), 1);
    w.step(2);
    EXPECT_EQ(w.artScale(), 2);
    EXPECT_EQ(texelWidth(), 64);
    const SpriteInfo* info = w.sprites().info(pair);
    EXPECT_EQ(info->width, 16);  // room sizes stay
    EXPECT_EQ(info->texelScale, 2);
    EXPECT_TRUE(w.log().contains("art scale 1 -> 2"));

    // Back to a small window: the large pixels go.
    w.renderer().setWindowSize(700, 400);
    w.step(World::kArtScaleSettleFrames + 1);
    EXPECT_EQ(w.artScale(), 1);
    EXPECT_EQ(texelWidth(), 32);
}
