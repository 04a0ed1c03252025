// The desktop-store edition, as scripts/play builds it: its store runs from the start, the
// run's totals reach "stats.ini" whatever the store does, and the store's load keeps the
// larger of each total and best.
#include <gtest/gtest.h>

#include <string>

#include "game/base/release.h"
#include "game/interface/menus.h"
#include "game/progress/stats.h"
#include "progress_fixture.h"

using namespace progress_test;

// The totals are checked twice: in the file straight after the death, then after a restart on the
// same folder in memory, in the store and as the best score.
TEST(StoreEdition, AFightToDeathIsInTheStatsFileAndShownAtTheNextStart) {
    TestGame t("steam");  // the store as the game starts it, nothing scripted
    EnterFight(t, game::Mode::Classic, game::Level::City);
    ASSERT_TRUE(game::Steam(*t));
    Kill(t, 6);
    // Written straight into the run's statistics, and before Die, because the death is what adds
    // the run to the totals in the file.
    t->first<game::FightStats>()->runStats["stat_total_strikes"] = 9;
    Die(t);
    for (const char* key : {"stat_total_kills", "stat_levelCity_kills", "stat_deaths", "stat_total_strikes"}) {
        SCOPED_TRACE(key);
        const double want = std::string(key) == "stat_deaths" ? 1 : std::string(key) == "stat_total_strikes" ? 9 : 6;
        EXPECT_EQ(FileValue(t, game::kStatsFile, "total", key), want);
    }

    // The next process starts with a store whose statistics are all 0: the file's totals stand.
    t.restart();
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(3);  // the title room's look at the store
    // Until this flag is set the totals are the file's alone, and the checks below would show
    // nothing about the merge.
    ASSERT_TRUE(t->first<game::StatsManager>()->statsLoaded);
    EXPECT_EQ(Total(t, "stat_total_kills"), 6);
    EXPECT_EQ(Total(t, "stat_levelCity_kills"), 6);
    EXPECT_EQ(StoreOf(t).statInt("stat_levelCity_kills"), 6);
    EXPECT_EQ(game::BestScore(*t, game::BestScoreKey(*t, game::Level::City, game::Mode::Classic)), 6);
}

TEST(StoreEdition, TheStoresLoadKeepsTheLargerTotalAndTheBetterBest) {
    struct Case {
        const char* what;
        int file, store, want;
    };
    // With 20 in the file and 50 in the store both sides must end at 50; the second case swaps
    // them, so neither side can win just by being read last.
    const Case cases[] = {{"store ahead", 20, 50, 50}, {"local ahead", 50, 20, 50}, {"equal", 30, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("steam", 1, false);
        const std::string n = std::to_string(c.file);
        // The totals go into the stats file and the best into the save file, both before the
        // restart, so that the new run starts from them.
        WriteFile(t.dir.path() / game::kStatsFile, "[total]\nstat_total_kills=" + n + "\nstat_top_combo=" + n + "\n");
        WriteFile(t.dir.path() / game::kSaveFile, "[stats]\nbest_levelForest_classic=" + n + "\n");
        t.restart();
        // The store's values are set after the restart but before the title room is reached, so
        // the load that follows finds them in place.
        StoreOf(t).setStat("stat_total_kills", c.store);
        StoreOf(t).setStat("stat_top_combo", c.store);
        StoreOf(t).setStat("stat_kills_forest_201609", c.store);
        ASSERT_EQ(Total(t, "stat_total_kills"), c.file);  // the file, until the store's load
        ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
        t->step(3);
        for (const char* key : {"stat_total_kills", "stat_top_combo"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(Total(t, key), c.want);
            EXPECT_EQ(StoreOf(t).statInt(key), c.want);
        }
        // The store keeps the forest best under this name; it is merged with
        // best_levelForest_classic from the save file.
        EXPECT_EQ(StoreOf(t).statInt("stat_kills_forest_201609"), c.want);
        EXPECT_EQ(game::BestScore(*t), c.want);

        // A fight on top adds to the larger total, in the store and in the file.
        EnterFight(t);
        Kill(t, 2);
        Die(t);
        // In the "store ahead" case this is 50 + 2 = 52; a fight added to the file's old 20 would
        // give 22.
        EXPECT_EQ(Total(t, "stat_total_kills"), c.want + 2);
        EXPECT_EQ(StoreOf(t).statInt("stat_total_kills"), c.want + 2);
        EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_kills"), c.want + 2);
    }
}

TEST(StoreEdition, ABestTimeIsTheShorterOneAndNoTimeIsNone) {
    struct Case {
        const char* what;
        int file, store, want;
    };
    // A smaller time is better, but 0 means no time at all: for 60000 against 0 a plain minimum
    // would give 0, and the wanted result is 60000.
    const Case cases[] = {{"store faster", 70000, 60000, 60000},
                          {"local faster", 60000, 70000, 60000},
                          {"store has none", 60000, 0, 60000},
                          {"file has none", 0, 60000, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("steam", 1, false);
        // A file time of 0 leaves the key out of the save, so that case tests an absent entry and
        // not a stored zero.
        if (c.file > 0)
            WriteFile(t.dir.path() / game::kSaveFile, "[stats]\nbest_pigvs100beta_easy=" + std::to_string(c.file) + "\n");
        t.restart();
        StoreOf(t).setStat("stat_top_pig_vs_100_201901", c.store);
        ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
        t->step(3);
        EXPECT_EQ(StoreOf(t).statInt("stat_top_pig_vs_100_201901"), c.want);
        EXPECT_EQ(game::BestScore(*t, "best_pigvs100beta_easy"), c.want);
    }
}

TEST(StoreEdition, AFightLeftFromThePauseGivesTheStoreAndTheHudItsBest) {
    TestGame t("steam");
    EnterFight(t);
    Kill(t, 7);
    game::PauseGame(*t);
    t->step(4);
    game::PauseMenu* pause = t->first<game::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    // The item is built by hand and toggled directly, so leaving the fight depends on no key press
    // or menu position. The player never dies here: the best of 7 has to be saved by the quit
    // itself.
    game::MenuItem& quit = game::MenuItemAdd(*pause, "quit", "quit");
    quit.active = true;
    game::MenuToggletItem(*t, pause, quit);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 5));
    EXPECT_EQ(game::BestScore(*t), 7);
    EXPECT_EQ(StoreOf(t).statInt("stat_kills_forest_201609"), 7);
    EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelForest_classic"), 7);
    EnterFight(t);
    // Read in a second fight, which has to pick up the best that the first one left.
    EXPECT_EQ(t->first<game::StatsManager>()->bestCurrent, 7);
}
