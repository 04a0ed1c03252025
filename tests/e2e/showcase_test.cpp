// One headless frame with every kind of drawing the engine offers: sprites from an SVG
// strip (plain, mirrored, rotated), Latin and Arabic text, and a particle burst, checked on
// pixels in known places. Set BB_SHOWCASE_PNG to keep the picture for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/sprite_loader.h"
#include "engine/core/world.h"
#include "engine/particles/particles.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// A two-frame strip: frame 0 red with a white top band, frame 1 blue. Cell 40 x 20,
// origin at the left middle, so a turned copy reaches away from its origin.
const char* kStrip = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="20" viewBox="0 0 80 20">
  <rect x="0" y="0" width="40" height="20" fill="#ff0000"/>
  <rect x="0" y="0" width="40" height="5" fill="#ffffff"/>
  <rect x="40" y="0" width="40" height="20" fill="#0000ff"/>
</svg>)";

const char* kManifest = R"({"test_bar": {"file": "bar.svg", "frames": 2, "width": 40, "height": 20,
                             "xorigin": 0, "yorigin": 10}})";

class Scene : public Instance {
    BB_OBJECT(Scene, Instance)
    void onDraw() override {
        World& w = world();
        Renderer& r = w.renderer();
        const int bar = w.sprites().find("test_bar");
        r.drawSprite(bar, 0, 40, 60);                   // plain, reaches right
        r.drawSprite(bar, 0, 200, 60, -1, 1);           // mirrored, reaches left
        r.drawSprite(bar, 1, 260, 120, 1, 1, 90);       // frame 1, turned up
        r.drawSprite(w.sprites().find("sprite_pig"), 1, 420, 110);
        TextStyle latin;
        latin.font = w.fonts().font(Face::Latin, 28);
        latin.colour = {255, 255, 0};
        w.drawText(20, 150, "BRISTLE BRAWL #ready", latin);
        TextStyle arabic = latin;
        arabic.font = w.fonts().font(Face::Arabic, 28);
        arabic.colour = {0, 255, 255};
        arabic.halign = HAlign::Right;
        w.drawText(620, 150, "قتال الخنازير 100", arabic);
    }
};

bool InkIn(Renderer& r, int x0, int y0, int x1, int y1, Rgba background) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(r.readPixel(x, y) == background)) return true;
    return false;
}

}  // namespace

TEST(Showcase, SpritesTextAndParticlesInOneFrame) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "bar.svg") << kStrip;
    std::ofstream(dir.path() / "test.json") << kManifest;

    World w(testing_support::HeadlessOptions(640, 360));
    w.addRoom({"show", 640, 360, Rgb(0x202020)});
    w.start(0);
    View& v = w.view();
    v.w = v.guiW = 640;
    v.h = v.guiH = 360;
    ASSERT_TRUE(LoadSpriteManifests(w.sprites(), dir.path(), 1.0, w.log()));
    ASSERT_TRUE(LoadSpriteManifests(w.sprites(), testing_support::SourceDir() / "assets/sprites", 1.0, w.log()));
    w.create<Scene>(0, 0);

    Particles particles(w);
    ParticleType spark;
    spark.setColor(Rgb(0x00ff00)).setSpeed(2, 4).setDirection(0, 359).setLife(60, 60);
    spark.setSize(1, 1);
    const int sparkType = particles.createType(spark);
    const int sys = particles.createSystem(-100);
    ASSERT_EQ(particles.create(sys, 540, 280, sparkType, 40), 40);
    w.step(15);

    Renderer& r = w.renderer();
    const Rgba bg{0x20, 0x20, 0x20, 255};
    // Plain: red body right of the origin, white band on top, nothing to its left.
    EXPECT_EQ(r.readPixel(60, 65), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(r.readPixel(60, 52), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(r.readPixel(30, 60), bg);
    // Mirrored: the same body left of its origin.
    EXPECT_EQ(r.readPixel(180, 65), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(r.readPixel(220, 65), bg);
    // Frame 1 turned 90 degrees counter-clockwise: blue, reaching up from the origin.
    EXPECT_EQ(r.readPixel(260, 100), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(r.readPixel(260, 140), bg);
    // The pig from the game's own art.
    EXPECT_TRUE(InkIn(r, 380, 60, 460, 160, bg));
    // Text on both sides, in their colours: Latin at the left, Arabic ending at x 620.
    bool yellow = false, cyan = false;
    for (int y = 150; y < 190; ++y)
        for (int x = 20; x < 630; ++x) {
            const Rgba p = r.readPixel(x, y);
            yellow = yellow || (x < 300 && p.r > 200 && p.g > 200 && p.b < 80);
            cyan = cyan || (x > 400 && p.r < 80 && p.g > 200 && p.b > 200);
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(cyan);
    EXPECT_FALSE(InkIn(r, 622, 150, 640, 190, bg));  // right-aligned: nothing past the anchor
    // The burst has spread out around its centre, and every spark is alive.
    EXPECT_EQ(particles.system(sys)->count(), 40);
    bool green = false;
    for (int y = 200; y < 360 && !green; ++y)
        for (int x = 460; x < 620 && !green; ++x) green = r.readPixel(x, y).g > 200 && r.readPixel(x, y).r < 80;
    EXPECT_TRUE(green);

    if (const char* keep = std::getenv("BB_SHOWCASE_PNG")) {
        EXPECT_TRUE(r.savePng(keep));
    }
    const auto png = (dir.path() / "showcase.png").string();
    ASSERT_TRUE(r.savePng(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}
