#include <gtest/gtest.h>

#include "game/game.h"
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
