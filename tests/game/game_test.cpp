#include <gtest/gtest.h>

#include "game/base/game.h"
#include "game/base/Config.h"
#include "support/tempdir.h"

TEST(GameStart, TwoGamesRunSideBySideInTheirOwnFolders) {
    testing_support::TempDir a, b;
    game::GameOptions oa, ob;
    oa.seed = ob.seed = 7;
    oa.dataDir = a.path();
    ob.dataDir = b.path();
    game::Game ga(oa), gb(ob);
    EXPECT_EQ(ga.roomName(), "RoomSplash");
    ga.step(30);
    gb.step(30);
    EXPECT_EQ(ga.frame(), 30);
    EXPECT_EQ(ga.random().next(), gb.random().next());  // same seed, same stream, no shared state
    EXPECT_EQ(ga.dataDir(), a.path());
    EXPECT_FALSE(ga.buildEdition().empty());
}

TEST(GameStart, SettingsAskedForBeforeTheyExistAreAFaultNotACrash) {
    testing_support::TempDir dir;
    game::GameOptions o;
    o.dataDir = dir.path();
    o.autoStart = false;  // no GameControl, so no Config
    game::Game g(o);
    EXPECT_EQ(game::FindConfig(g), nullptr);
    // A debug build stops with a message naming the fault; a release build logs it and
    // answers the defaults.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(game::Cfg(g).audio.musicLevel, 0.5);
            EXPECT_TRUE(g.log().contains("Config asked for before it exists"));
        },
        "Config asked for before it exists");
}
