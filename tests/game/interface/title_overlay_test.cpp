// The title logo and its pig, the busy overlay that takes every input while it is up, and
// the picture button.
#include <gtest/gtest.h>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/interface/Button.h"
#include "game/interface/Logo.h"
#include "game/interface/Overlay.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::LogCount;
using testing_support::PlayCount;
using testing_support::TapKey;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {
TestStart Developer() { return TestStart::Direct(Room::Config, "steam"); }
}  // namespace

TEST(Logo, DropsInThenThePigPopsWithItsTwoSoundsOnce) {
    TestGame t(Developer());
    t->step(1);
    ShowLogo(*t, true);
    Logo& logo = *t->first<Logo>();
    t->step(1);
    EXPECT_EQ(PlayCount(*t, "snd_fu"), 1);
    EXPECT_FALSE(logo.drawpig);
    ASSERT_TRUE(t.stepUntil([&] { return logo.drawpig; }, 60, "the pig showing"));
    EXPECT_GT(logo.yoff, -1);
    ASSERT_TRUE(t.stepUntil([&] { return logo.pigsb == 0; }, 30, "the pig's extra size gone"));
    t->step(30);
    EXPECT_EQ(PlayCount(*t, "snd_fu"), 1);
    EXPECT_EQ(PlayCount(*t, "snd_punch"), 1);
    const ViewBox v = ViewOf(*t);
    EXPECT_NEAR(logo.x, v.left + 32, 1e-9);
    EXPECT_NEAR(logo.y, v.top + 44, 0.01);

    // A second call changes nothing; a still logo stands in place at once.
    ShowLogo(*t, false);
    EXPECT_EQ(t->count<Logo>(), 1);
    EXPECT_TRUE(logo.animate);
    logo.destroy();
    ShowLogo(*t, false);
    t->step(1);
    Logo& still = *t->first<Logo>();
    EXPECT_DOUBLE_EQ(still.yoff, 0);
    EXPECT_TRUE(still.drawpig);
    EXPECT_DOUBLE_EQ(still.pigsb, 0);
    EXPECT_EQ(PlayCount(*t, "snd_fu"), 1);
}

TEST(Overlay, SwallowsKeysTapsAndPadsUntilItHidesAndFadesOut) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    engine::World& w = *t;
    ASSERT_TRUE(t.stepUntil([&] { return w.count<MainMenu>() == 1; }, 30, "the main menu"));
    t->step(30);
    ShowOverlay(w);
    EXPECT_TRUE(IsOverlayActive(w));
    // Enter would start a fight, a tap on the start item too: neither reaches anything.
    TapKey(t, engine::key::Enter);
    const MenuItem* start = MenuItemFind(w, "gameSelect");
    ASSERT_NE(start, nullptr);
    const engine::View& v = w.view();
    w.input().injectTouch(0, v.toScreenX(start->x + start->ww / 2), v.toScreenY(start->y + start->hh / 2), true);
    t->step(1);
    EXPECT_FALSE(w.input().touchDown(0));
    EXPECT_FALSE(w.input().mouseDown(1));
    w.input().injectTouch(0, 0, 0, false);
    t->step(1);
    TapKey(t, engine::key::F1 + 4);
    EXPECT_EQ(LogCount(w, "TOGGLE: gameSelect"), 0);
    EXPECT_EQ(w.roomName(), "RoomStart");
    EXPECT_EQ(w.count<MainMenu>(), 1);
    Overlay& o = *w.first<Overlay>();
    EXPECT_NEAR(o.alpha, 0.02 * 6, 1e-9) << "fading in by 0.02 a frame, six frames so far";
    t->step(30);
    EXPECT_NEAR(o.alpha, 0.5, 1e-9) << "up to half";

    // Hiding: the game takes input again at once, the layer waits 15 frames, then fades.
    HideOverlay(w);
    EXPECT_FALSE(IsOverlayActive(w));
    EXPECT_EQ(w.count<Overlay>(), 1);
    t->step(15);
    EXPECT_NEAR(o.alpha, 0.5, 1e-9);
    ASSERT_TRUE(t.stepUntil([&] { return w.count<Overlay>() == 0; }, 12, "the overlay fading out"));
    TapKey(t, engine::key::Enter);
    EXPECT_EQ(LogCount(w, "TOGGLE: gameSelect"), 1);
}

// Reads the keys at the very start of its frame, before any step: made before the overlay,
// it still sees no press while the overlay is up.
class EarlyReader : public engine::Instance {
    BB_OBJECT(EarlyReader, engine::Instance)
    int presses = 0;
    void onBeginStep() override { presses += world().input().keyPressed('K'); }
};

TEST(Overlay, ClearsTheFrameBeforeEvenAnOlderInstanceReadsIt) {
    TestGame t(Developer());
    engine::World& w = *t;
    t->step(1);
    EarlyReader& reader = w.create<EarlyReader>(0, 0);
    ShowOverlay(w);
    TapKey(t, 'K');
    EXPECT_EQ(reader.presses, 0);
    HideOverlay(w);
    TapKey(t, 'K');
    EXPECT_EQ(reader.presses, 1);
}

TEST(Button, PressesByIdAndFrameAndNothingDrawnWhileRecording) {
    struct Case {
        const char* what;
        const char* id;
        bool pause;
        int frame;
        bool active;
        const char* room;   // the room after the press
        const char* logged;  // a service call the press makes
    };
    const Case cases[] = {
        {"continue", "continue", false, 0, true, "RoomStart", nullptr},
        {"home", "none", false, Button::kHome, true, "RoomStart", nullptr},
        {"home while inactive", "none", false, Button::kHome, false, "RoomConfig", nullptr},
        {"share on the desktop: the store page", "none", false, Button::kShare, true, "RoomConfig",
         "Link: no address set for android"},  // the store page; no address on this machine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(Developer().atRoomSize());
        engine::World& w = *t;
        t->step(1);
        Button& b = w.create<Button>(300, 300);
        b.ID = c.id;
        b.isPauseButton = c.pause;
        b.imageIndex = c.frame;
        b.active = c.active;
        const engine::View& v = w.view();
        w.input().injectMouseMove(v.toScreenX(300), v.toScreenY(300));
        w.input().injectMouseButton(1, true);
        t->step(1);
        w.input().injectMouseButton(1, false);
        t->step(1);
        EXPECT_EQ(w.roomName(), c.room);
        if (c.logged) {
            EXPECT_EQ(LogCount(w, c.logged), 1);
        }
    }

    // Recording: the frame draws no button.
    TestGame t(Developer().atRoomSize());
    engine::World& w = *t;
    t->step(1);
    w.create<Button>(640, 360).imageIndex = Button::kHome;
    t->step(1);
    const engine::Rgba with = w.renderer().readPixel(640, 360);
    Cfg(w).edition.record = true;
    t->step(1);
    const engine::Rgba without = w.renderer().readPixel(640, 360);
    EXPECT_FALSE(with == without);
}
