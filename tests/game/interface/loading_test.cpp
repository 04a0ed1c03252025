// The loading screen of the splash room and the good-bye screen of the exit room.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/director/fight.h"
#include "game/base/game.h"
#include "game/base/sound.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/base/Config.h"
#include "game/shell/game_state.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;

TEST(LoadingScreen, LeavesOnceLoadedAnd120FramesAfterItAppeared) {
    struct Case {
        const char* edition;
        bool storeFails;
        int leavesAt;  // the frame after which the title room stands
    };
    // Loaded at frame 30: the 121st frame of its life; loaded at frame 270 (a store that never
    // comes up): at once.
    for (const Case& c : {Case{"mobile", false, 121}, Case{"steam", false, 121}, Case{"steam", true, 270}}) {
        SCOPED_TRACE(std::string(c.edition) + (c.storeFails ? ", store fails" : ""));
        TestGame t(c.edition);
        if (c.storeFails) static_cast<platform::LocalStore&>(*t->services.store).setInitialised(false);
        ASSERT_EQ(t->count<LoadingAxes>(), 1);
        t->step(c.leavesAt - 1);
        EXPECT_EQ(t->roomName(), "RoomSplash");
        t->step(1);
        EXPECT_EQ(t->roomName(), "RoomStart");
    }
}

TEST(LoadingScreen, AnInputSkipsTheWaitOnlyOnceLoaded) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&, bool)> press;
    };
    const Case cases[] = {
        {"a key", [](engine::Input& in, bool down) { in.injectKey('A', down); }},
        {"a tap", [](engine::Input& in, bool down) { in.injectMouseButton(1, down); }},
        {"pad A", [](engine::Input& in, bool down) { in.injectPadButton(0, engine::pad::Face1, down); }},
        {"a shoulder", [](engine::Input& in, bool down) { in.injectPadButton(0, engine::pad::ShoulderR, down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("mobile");  // loaded at frame 30
        engine::Input& in = t->input();
        in.injectPadConnected(0, true);
        t->step(10);
        c.press(in, true);
        t->step(1);
        c.press(in, false);
        t->step(1);
        EXPECT_EQ(t->roomName(), "RoomSplash");
        t->step(30);
        ASSERT_TRUE(Cfg(*t.game).services.loaded);
        EXPECT_EQ(t->first<LoadingAxes>()->text, _s(*t.game, "info_tap_anything"));
        c.press(in, true);
        t->step(1);
        EXPECT_EQ(t->roomName(), "RoomStart");
    }
}

// The store edition as it ships: its store answers at the first services alarm, so a key
// goes on from frame 30, not after the store's eight retries.
TEST(LoadingScreen, OnTheStoreEditionAKeyGoesOnOnceTheStoreAnswers) {
    TestGame t("steam");
    t->step(29);
    ASSERT_FALSE(Cfg(*t.game).services.loaded);
    t->step(1);
    ASSERT_TRUE(Cfg(*t.game).services.loaded);
    t->input().injectKey('A', true);
    t->step(1);
    EXPECT_EQ(t->roomName(), "RoomStart");
}

TEST(LoadingScreen, EscapeNeverSkips) {
    TestGame t("mobile");
    t->step(40);
    ASSERT_TRUE(Cfg(*t.game).services.loaded);
    t->input().injectKey(engine::key::Escape, true);
    t->step(1);
    t->input().injectKey(engine::key::Escape, false);
    t->step(1);
    EXPECT_EQ(t->roomName(), "RoomSplash");
    t->step(78);  // frame 120
    EXPECT_EQ(t->roomName(), "RoomSplash");
    t->step(1);
    EXPECT_EQ(t->roomName(), "RoomStart");
}

TEST(GoodbyeScreen, NoInputLeavesAndTheGameEnds120FramesIn) {
    TestGame t("steam");
    t->step(1);
    GameExit(*t.game);
    t->step(1);
    ASSERT_EQ(t->roomName(), "RoomExit");
    ASSERT_EQ(t->count<LoadingAxes>(), 1);
    EXPECT_TRUE(t->first<LoadingAxes>()->text.empty());
    engine::Input& in = t->input();
    in.injectKey('A', true);
    in.injectKey(engine::key::Escape, true);
    in.injectMouseButton(1, true);
    t->step(1);
    in.injectKey('A', false);
    in.injectKey(engine::key::Escape, false);
    in.injectMouseButton(1, false);
    t->step(118);
    EXPECT_EQ(t->roomName(), "RoomExit");
    EXPECT_FALSE(t->ended());
    t->step(1);
    EXPECT_TRUE(t->ended());
}

// The fight's art is rasterised and its sounds rendered during the loading screen and the
// title, so the fight's first frame makes neither; without the warming it would rasterise the
// fighter and its level, and render the fight's opening sound.
TEST(LoadingScreen, WarmsTheFightsArtAndSoundsSoItsFirstFrameMakesNothing) {
    for (bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "warmed" : "cold");
        testing_support::TestStart s;
        s.edition = "mobile";  // loaded at frame 30
        s.warmFight = warm;
        TestGame t(s);
        ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
        t->step(2);  // the title's own first frames
        const std::vector<int> art = FightArt(*t);
        ASSERT_FALSE(art.empty());
        int pending = 0;
        for (int i : art) pending += t->sprites().pending(i) ? 1 : 0;
        if (warm) { EXPECT_EQ(pending, 0); }
        const std::vector<std::string> sounds = EffectSounds(*t);
        ASSERT_FALSE(sounds.empty());
        auto soundsPending = [&] {
            int n = 0;
            for (const std::string& name : sounds) n += t->mixer().pending(name) ? 1 : 0;
            return n;
        };
        // The sounds come after the art, a few each frame, while the title waits.
        if (warm) {
            ASSERT_TRUE(t.stepUntil([&] { return soundsPending() == 0; }, 120, "every effect sound rendered"));
        }
        GameRoomShow(*t, Mode::Classic);
        ASSERT_TRUE(t.stepUntilRoom("RoomGame", 5));
        const int before = t->sprites().pendingCount();
        const int soundsBefore = soundsPending();
        t->step(1);  // the fight's first frame
        if (warm) {
            EXPECT_EQ(t->sprites().pendingCount(), before);
            EXPECT_EQ(soundsBefore, 0);
        } else {
            EXPECT_LT(t->sprites().pendingCount(), before);
            EXPECT_LT(soundsPending(), soundsBefore);  // its opening sound rendered as it played
        }
    }
}
