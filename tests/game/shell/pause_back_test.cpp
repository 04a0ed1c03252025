// Pause, resume and the roads of Back in the fight room.
#include <gtest/gtest.h>

#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/interface/menus.h"
#include "game/progress/progress.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;

namespace {
// A fight room reached the way a player gets there, from the title.
testing_support::TestStart AtTitle() { return testing_support::TestStart::Direct(Room::Start); }
void EnterFight(TestGame& t) {
    t->step(1);
    GameRoomShow(*t.game, Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 5));
    ASSERT_TRUE(GameStateIs(*t.game, GameState::Running));
    ASSERT_TRUE(PlayerAlive(*t.game));
}
}  // namespace

TEST(Pause, SuspendsByOwnTypeAtTheEndOfTheFrameAndResumesAtOnce) {
    TestGame t(AtTitle());
    EnterFight(t);
    engine::World& w = *t.game;
    auto& ui = w.create<GameUI>(0, 0);
    auto& mainMenu = w.create<MainMenu>(0, 0);  // a Menu child: its own type is not kept
    auto& button = w.create<MobileButton>(0, 0);
    Player* p = FirstPlayer(w);
    const engine::Handle ph = p->handle();
    PauseGame(w);
    EXPECT_TRUE(G(w).pause);
    EXPECT_TRUE(w.exists(ph));  // still awake until the frame ends
    t->step(1);
    EXPECT_FALSE(w.exists(ph));
    EXPECT_EQ(FirstPlayer(w), nullptr);  // a suspended fighter is absent from queries
    EXPECT_TRUE(mainMenu.suspended());
    EXPECT_FALSE(ui.suspended());
    EXPECT_FALSE(button.suspended());
    EXPECT_TRUE(FindConfig(w) && FindCamera(w) && FindGameControl(w));
    EXPECT_EQ(w.count<PauseMenu>(), 1);
    EXPECT_TRUE(w.log().contains("Pausing here"));
    PauseGame(w);  // resuming acts at once
    EXPECT_TRUE(w.exists(ph));
    EXPECT_EQ(w.count<PauseMenu>(), 0);
    EXPECT_FALSE(w.getAny(button.handle()));  // items not kept alive go (destroyed off touch editions)
}

TEST(Pause, AskedForAndCancelledInOneFrameLeavesNothingSuspended) {
    TestGame t(AtTitle());
    EnterFight(t);
    engine::World& w = *t.game;
    // P and a pad's Start in the same frame.
    PauseGame(w);
    PauseGame(w);
    t->step(1);
    EXPECT_FALSE(G(w).pause);
    EXPECT_TRUE(PlayerAlive(w));
    EXPECT_EQ(w.count<PauseMenu>(), 0);
}

TEST(Pause, TheKeysPauseAndResumeOnlyWithALivingFighter) {
    TestGame t(AtTitle());
    EnterFight(t);
    engine::World& w = *t.game;
    w.input().injectKey('P', true);
    t->step(1);
    w.input().injectKey('P', false);
    t->step(1);
    EXPECT_TRUE(G(w).pause);
    w.input().injectKey('P', true);
    t->step(1);
    w.input().injectKey('P', false);
    EXPECT_FALSE(G(w).pause);
    FirstPlayer(w)->dead = true;
    w.input().injectKey('P', true);
    t->step(1);
    EXPECT_FALSE(G(w).pause);
}

TEST(Back, RunningFightPausesPausedResumesOverGoesToTheTitle) {
    TestGame t(AtTitle());
    EnterFight(t);
    engine::World& w = *t.game;
    GameControl& gc = *FindGameControl(w);
    GameGoBack(w);
    EXPECT_TRUE(G(w).pause);
    t->step(1);
    GameGoBack(w);
    EXPECT_FALSE(G(w).pause);
    gc.state = GameState::Over;
    gc.lastMenu = engine::TypeOf<GameSelect>();
    GameGoBack(w);
    EXPECT_EQ(gc.lastMenu, engine::TypeOf<MainMenu>());
    t->step(1);
    EXPECT_EQ(w.roomName(), "RoomStart");
    EXPECT_EQ(gc.state, GameState::None);
    t->step(5);  // the first menu five frames into the title room
    EXPECT_EQ(w.count<MainMenu>(), 1);
}

TEST(Back, ABackKeyOnTheVolleyballRoomCannotRecurse) {
    TestGame t("steam");
    t->step(1);
    engine::World& w = *t.game;
    w.gotoRoom(RoomIndex(Room::VolleyBall));
    t->step(1);
    // A menu that is none of the volleyball screens: Back hands over to MenuGoBack, which
    // in the volleyball room comes back to GameGoBack.
    w.create<SettingsMenu>(0, 0);
    GameGoBack(w);
    EXPECT_EQ(w.roomName(), "RoomVolleyBall");
}

TEST(RoomEnd, KillsOfALiveFightAreAddedOnceAndSaved) {
    struct Case {
        const char* how;
        bool pauseFirst, dieFirst, overFirst;
        int session;  // kills since the start or the last revive
        int added;
    };
    for (const Case& c : {Case{"left while running", false, false, false, 7, 7},
                          Case{"left after a revive", false, false, false, 2, 2},
                          Case{"from the pause", true, false, false, 7, 0},
                          Case{"after death", false, true, false, 7, 0},
                          Case{"after the fight ended", false, false, true, 7, 0}}) {
        TestGame t(AtTitle());
        EnterFight(t);
        SCOPED_TRACE(c.how);
        {
            engine::World& w = *t.game;
            G(w).totalKills = 3;
            IniSaveData(w);  // the total as the save holds it before the fight
            G(w).kills = 7;
            G(w).killsSession = c.session;
            if (c.pauseFirst) PauseGame(w);
            if (c.dieFirst) FirstPlayer(w)->dead = true;
            if (c.overFirst) GameStateSet(w, GameState::Over);
            w.gotoRoom(RoomIndex(Room::Start));
            t->step(1);
            EXPECT_EQ(G(w).totalKills, 3 + c.added);
            // Once: neither the title's frames nor its room end at the close fold the fight again.
            t->step(30);
            t->endGame();
            t->step(1);
            ASSERT_TRUE(t->ended());
            EXPECT_EQ(G(w).totalKills, 3 + c.added);
        }
        // Saved: the next start reads it back.
        t.restart("steam");
        EXPECT_EQ(G(*t.game).totalKills, 3 + c.added);
    }
}

TEST(GameExitRoad, LeavesThroughTheExitRoomOrAtOnceOnTheConsole) {
    {
        TestGame t("steam");
        t->step(1);
        GameExit(*t.game);
        t->step(1);
        EXPECT_EQ(t->roomName(), "RoomExit");
        EXPECT_FALSE(t->ended());
    }
    {
        TestGame t("morrowmill");
        t->step(1);
        GameExit(*t.game);
        t->step(1);
        EXPECT_TRUE(t->ended());
    }
}

TEST(RoomEnd, ClosingTheWindowMidFightKeepsTheKills) {
    TestGame t(AtTitle());
    EnterFight(t);
    G(*t.game).killsSession = G(*t.game).kills = 4;
    t->endGame();  // what the window's close button does
    t->step(1);
    ASSERT_TRUE(t->ended());
    t.restart("steam");
    t->step(1);
    EXPECT_EQ(G(*t.game).totalKills, 4);
}
