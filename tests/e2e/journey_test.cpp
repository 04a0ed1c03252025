// A player's road through the shell: splash, title, fight, pause, resume, Back, the pause
// menu's exit, the title again, the exit question and the exit room, all by injected keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/input.h"
#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/interface/menus.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/shell/game_state.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;
namespace key = engine::key;
using testing_support::TapKey;

namespace {

// Saves a PNG of the current frame in the test's folder (and, when asked, somewhere to look at).
void Snapshot(TestGame& t, const char* name) {
    const auto path = (t.dir.path() / name).string();
    ASSERT_TRUE(t->renderer().savePng(path));
    if (const char* keep = std::getenv("BB_JOURNEY_PNG_DIR")) {
        EXPECT_TRUE(t->renderer().savePng(std::string(keep) + "/" + name));
    }
}

bool Lit(const engine::Rgba& p) { return p.r + p.g + p.b > 60; }

}  // namespace

TEST(Journey, SplashTitleFightPauseBackTitleExit) {
    TestGame t("steam");
    engine::World& w = *t.game;

    // The loading screen waits for the services (the store answers at frame 30) and shows
    // itself for 120 frames, then the title.
    t->step(100);
    EXPECT_EQ(w.roomName(), "RoomSplash");
    EXPECT_EQ(w.count<LoadingAxes>(), 1);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 200));
    EXPECT_GE(w.frame(), 121);
    t->step(60);  // the menu slides in
    ASSERT_EQ(w.count<MainMenu>(), 1);
    EXPECT_EQ(FindCamera(w)->ID, Level::Forest);
    Snapshot(t, "title.png");
    EXPECT_TRUE(Lit(w.renderer().readPixel(640, 200)));  // the forest, not a black room

    // No lifetime kills: start goes straight into a classic fight.
    TapKey(t, key::Enter);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 30));
    t->step(5);
    EXPECT_TRUE(GameStateIs(w, GameState::Running));
    ASSERT_TRUE(PlayerAlive(w));
    EXPECT_EQ(Cfg(w).choice.mode, Mode::Classic);
    EXPECT_EQ(FindCamera(w)->ID, Level::Forest);
    Snapshot(t, "fight.png");
    EXPECT_TRUE(Lit(w.renderer().readPixel(640, 200)));

    // P pauses (suspending the fighter) and resumes.
    TapKey(t, 'P');
    EXPECT_TRUE(G(w).pause);
    EXPECT_FALSE(PlayerAlive(w));  // suspended: absent from queries
    EXPECT_EQ(w.count<PauseMenu>(), 1);
    TapKey(t, 'P');
    EXPECT_FALSE(G(w).pause);
    EXPECT_TRUE(PlayerAlive(w));
    EXPECT_EQ(w.count<PauseMenu>(), 0);

    // Back in a running fight pauses; the pause menu's last row, "retreat", goes back to the title.
    TapKey(t, key::Escape);
    EXPECT_TRUE(G(w).pause);
    t->step(15);  // the pause menu builds its items and settles
    TapKey(t, key::Up);
    TapKey(t, key::Enter);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 10));
    EXPECT_FALSE(G(w).pause);
    t->step(10);
    ASSERT_EQ(w.count<MainMenu>(), 1);

    // Back on the title asks to leave; choosing to leave ends in the exit room.
    TapKey(t, key::Escape);
    t->step(2);
    bool asked = false;
    for (MenuPopup* p : w.all<MenuPopup>()) asked = asked || (!p->hide && p->ID == "exit");
    ASSERT_TRUE(asked);
    TapKey(t, key::Left);   // from "stay" to "leave"
    TapKey(t, key::Enter);
    ASSERT_TRUE(t.stepUntilRoom("RoomExit", 10));
    const auto exitFrame = w.frame();
    ASSERT_TRUE(t.stepUntil([&] { return w.ended(); }, 200, "the good-bye screen ending the game"));
    EXPECT_NEAR(static_cast<double>(w.frame() - exitFrame), 120, 3);
}

TEST(Journey, TheSwitchesAreSavedAndReadBackAtTheNextStart) {
    TestGame t("steam");
    engine::World* w = t.game.get();
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 400));
    t->step(10);
    const bool familySafe = Cfg(*w).rules.familySafe;
    TapKey(t, 'M');  // music off
    TapKey(t, 'N');  // sounds off
    TapKey(t, key::F7);
    EXPECT_EQ(Cfg(*w).audio.musicLevel, 0);
    EXPECT_EQ(Cfg(*w).audio.soundLevel, 0);
    EXPECT_NE(Cfg(*w).rules.familySafe, familySafe);

    t.restart("steam");
    w = t.game.get();
    t->step(1);  // the splash room's start reads the save file
    EXPECT_EQ(Cfg(*w).audio.musicLevel, 0);
    EXPECT_EQ(Cfg(*w).audio.soundLevel, 0);
    EXPECT_NE(Cfg(*w).rules.familySafe, familySafe);
    EXPECT_FALSE(w->mixer().isPlaying("snd_background"));  // a saved level of 0 keeps the music off

    TapKey(t, 'M');  // back on at 0.4, saved again
    t.restart("steam");
    t->step(1);
    EXPECT_DOUBLE_EQ(Cfg(*t.game).audio.musicLevel, 0.4);
}
