/*
 * Checks the counters of a fight, which need a FightStats object in the world: without one a raise
 * is ignored and a read gives 0.
 */
#include <gtest/gtest.h>

#include "game/director/fight.h"
#include "game/progress/progress.h"
#include "support/game_fixture.h"

using namespace game;

TEST(RunStats, KeptByFightStatsAndQuietWithoutIt) {
    testing_support::TestGame t("steam");
    engine::World& w = *t.game;
    RunStatIncrease(w, "stat_total_strikes");  // no FightStats: nothing happens
    EXPECT_EQ(RunStatValue(w, "stat_total_strikes"), 0);
    EXPECT_FALSE(w.log().contains("UNDEFINED"));
    w.create<FightStats>(0, 0);
    RunStatIncrease(w, "stat_total_strikes");
    // The raise above adds 1 by default, so the total is 1 + 2 = 3.
    RunStatIncrease(w, "stat_total_strikes", 2);
    EXPECT_EQ(RunStatValue(w, "stat_total_strikes"), 3);
    RunStatSet(w, "stat_total_strikes", 10);
    EXPECT_EQ(RunStatValue(w, "stat_total_strikes"), 10);
    EXPECT_EQ(RunStatValue(w, "stat_missing"), 0);
    EXPECT_TRUE(w.log().contains("UNDEFINED: stat_missing"));
}
