// Drawing checked on the pixels of a headless frame.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
class Block : public Instance {
    BB_OBJECT(Block, Instance)
};
class Painter : public Instance {
    BB_OBJECT(Painter, Instance)
    void onDraw() override {
        auto& r = world().renderer();
        r.setColor(Rgb(0x00ff00));
        r.drawRect(0, 0, 10, 10, false);
    }
    void onDrawGui() override {
        auto& r = world().renderer();
        r.setColor(Rgb(0x0000ff));
        r.drawRect(0, 0, 5, 5, false);  // GUI layer: not moved by the view
    }
};
int Solid(World& w, const char* name, Color c, int size = 20) {
    SpriteInfo info;
    info.name = name;
    info.width = info.height = size;
    info.xorigin = info.yorigin = size / 2;
    return w.sprites().addSolid(info, c);
}
}  // namespace

TEST(Drawing, LowerDepthDrawsOnTopAndTiesKeepCreationOrder) {
    World w(testing_support::HeadlessOptions(200, 100));
    w.addRoom({"only", 200, 100});
    w.start(0);
    const int red = Solid(w, "red", Rgb(0xff0000));
    const int blue = Solid(w, "blue", Rgb(0x0000ff));
    auto& front = w.create<Block>(50, 50);
    front.sprite = red;
    front.depth = -10;
    auto& back = w.create<Block>(55, 50);
    back.sprite = blue;
    back.depth = 10;  // created later but deeper: below
    auto& tie1 = w.create<Block>(150, 50);
    tie1.sprite = red;
    auto& tie2 = w.create<Block>(155, 50);
    tie2.sprite = blue;  // same depth, created later: on top
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(58, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(w.renderer().readPixel(152, 50), (Rgba{0, 0, 255, 255}));
    // Changing depth takes effect the next frame.
    front.depth = 20;
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(58, 50), (Rgba{0, 0, 255, 255}));
    // Invisible instances are not drawn.
    back.visible = false;
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(58, 50), (Rgba{255, 0, 0, 255}));
}

TEST(Drawing, ViewMapsRoomToPortAndGuiStaysPut) {
    World w(testing_support::HeadlessOptions(200, 100));
    w.addRoom({"only", 400, 200});
    w.start(0);
    w.create<Painter>(0, 0);
    // The view shows the room's 400x200 in a 200x100 port: half size.
    View& v = w.view();
    v.x = 0;
    v.y = 0;
    v.w = 400;
    v.h = 200;
    v.guiW = 400;
    v.guiH = 200;
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(4, 4), (Rgba{0, 255, 0, 255}));   // the 10x10 room rect is 5x5 here...
    EXPECT_EQ(w.renderer().readPixel(1, 1), (Rgba{0, 0, 255, 255}));   // ...under the GUI's 5x5 (2.5 px)
    v.x = 100;  // scroll: the room rect leaves the port, the GUI rect does not
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(4, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(w.renderer().readPixel(1, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_DOUBLE_EQ(v.toRoomX(100), 300);
    EXPECT_DOUBLE_EQ(v.toScreenY(100), 50);
}

TEST(Drawing, MirroredAndRotatedSpritesPivotOnTheOrigin) {
    World w(testing_support::HeadlessOptions(200, 100));
    w.addRoom({"only", 200, 100});
    w.start(0);
    SpriteInfo info;
    info.name = "bar";
    info.width = 40;
    info.height = 10;
    info.xorigin = 0;
    info.yorigin = 5;  // the bar reaches right of its origin
    const int bar = w.sprites().addSolid(info, Rgb(0xffffff));
    auto& b = w.create<Block>(100, 50);
    b.sprite = bar;
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(130, 50).r, 255);
    EXPECT_EQ(w.renderer().readPixel(70, 50).r, 0);
    b.imageXscale = -1;  // mirrored: reaches left
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(130, 50).r, 0);
    EXPECT_EQ(w.renderer().readPixel(70, 50).r, 255);
    b.imageXscale = 1;
    b.imageAngle = 90;  // counter-clockwise: reaches up
    w.step(1);
    EXPECT_EQ(w.renderer().readPixel(100, 25).r, 255);
    EXPECT_EQ(w.renderer().readPixel(100, 75).r, 0);
    b.imageAlpha = 0.5;
    b.imageBlend = Rgb(0xff0000);
    w.step(1);
    const Rgba p = w.renderer().readPixel(100, 25);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.g, 0);

    testing_support::TempDir dir;
    const auto png = (dir.path() / "frame.png").string();
    ASSERT_TRUE(w.renderer().savePng(png));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST(Drawing, MissingArtDrawsAPlaceholder) {
    World w(testing_support::HeadlessOptions(64, 64));
    w.addRoom({"only", 64, 64});
    w.start(0);
    SpriteInfo info;
    info.name = "missing";
    info.width = info.height = 32;
    const int s = w.sprites().add(info, nullptr);
    EXPECT_TRUE(w.sprites().isPlaceholder(s));
    auto& b = w.create<Block>(0, 0);
    b.sprite = s;
    w.step(1);
    const Rgba p = w.renderer().readPixel(12, 4);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.b, 255);  // magenta check
}
