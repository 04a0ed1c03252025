/*
 * Plays fights through the shared fixture and checks where the numbers of a run end up: in the
 * lifetime totals, in the statistics and save files and, in the steam edition, in the store. A
 * typical test enters a fight, fills the run's map or kills enemies, ends the run and compares
 * those copies, while counts of log lines show what was posted or unlocked. A restart in between
 * makes sure that a value comes from disk or from the store and not from memory. Store values are
 * preset before the title room is reached, because that room takes them over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/input.h"
#include "game/interface/PopMessage.h"
#include "game/interface/screens.h"
#include "game/progress/stats.h"
#include "progress_fixture.h"

using namespace progress_test;

namespace {

// Gives a reference into the live FightStats, so what a test writes here is what the next fold
// reads. A fight must be running: the pointer from first() is used without a check.
game::StatMap& RunMap(TestGame& t) { return t->first<game::FightStats>()->runStats; }

}  // namespace

TEST(StatsFold, OneFightAsATable) {
    // One row is one fight in a fresh game, so the totals start from 0. With die false the row
    // ends with the pig alive, and a save it wants has to be made inside its fight callback.
    struct Case {
        const char* what;
        std::function<void(TestGame&)> fight;  // in the fight room, before the game over
        bool die;
        std::function<void(TestGame&)> check;
    };
    const Case cases[] = {
        {"1.4 rounds to 1 and is added; 0.4 rounds to 0 and adds nothing",
         [](TestGame& t) {
             RunMap(t)["stat_total_hits"] = 1.4;
             RunMap(t)["stat_deflected"] = 0.4;
         },
         true,
         [](TestGame& t) {
             EXPECT_EQ(Total(t, "stat_total_hits"), 1);
             EXPECT_EQ(Total(t, "stat_deflected"), 0);
             EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_hits"), 1);
             // NaN stands for a key that is not in the file. The total above reads 0 either way;
             // this line adds that a statistic which rounds to nothing is not even written.
             EXPECT_TRUE(std::isnan(FileValue(t, game::kStatsFile, "total", "stat_deflected")));
         }},
        {"120000 is skipped while the other keys still fold",
         [](TestGame& t) {
             RunMap(t)["stat_total_strikes"] = 120000;
             // These two entries are there to show that one refused value costs its own key and
             // does not stop the fold.
             RunMap(t)["stat_things_grabbed"] = 3;
             Kill(t, 7);
         },
         true,
         [](TestGame& t) {
             EXPECT_EQ(Total(t, "stat_total_strikes"), 0);
             EXPECT_EQ(Total(t, "stat_things_grabbed"), 3);
             // The same 7 kills go into three totals: all kills, those of the level, and those of
             // finished fights.
             EXPECT_EQ(Total(t, "stat_total_kills"), 7);
             EXPECT_EQ(Total(t, "stat_levelForest_kills"), 7);
             EXPECT_EQ(Total(t, "stat_deaths"), 1);
             EXPECT_EQ(Total(t, "stat_total_kills_finished"), 7);
             // Not a lifetime total: never added to the map.
             EXPECT_FALSE(game::TotalStatValue(*t, "stat_kills"));
             EXPECT_FALSE(game::TotalStatValue(*t, "stat_baskethat"));
         }},
        {"combo 49 beats the lifetime best: saved and posted, unlocks nothing",
         [](TestGame& t) { RunMap(t)["stat_top_combo"] = 49; }, true,
         [](TestGame& t) {
             EXPECT_EQ(Total(t, "stat_top_combo"), 49);
             EXPECT_EQ(LogCount(t, "ScoreUpload: lead_combo 49"), 1);
             EXPECT_EQ(LogCount(t, "Achieve: 50combo"), 0);
         }},
        {"combo 50 also unlocks 50combo", [](TestGame& t) { RunMap(t)["stat_top_combo"] = 50; }, true,
         [](TestGame& t) {
             EXPECT_EQ(Total(t, "stat_top_combo"), 50);
             EXPECT_EQ(LogCount(t, "Achieve: 50combo"), 1);
         }},
        {"a combo equal to the lifetime best changes nothing",
         [](TestGame& t) {
             // Put straight into the lifetime map to create a tie. The comparison is strict: 20
             // against 20 is no new best, so nothing is posted.
             t->first<game::StatsManager>()->total["stat_top_combo"] = 20;
             RunMap(t)["stat_top_combo"] = 20;
         },
         true,
         [](TestGame& t) {
             EXPECT_EQ(Total(t, "stat_top_combo"), 20);
             EXPECT_EQ(LogCount(t, "lead_combo"), 0);
         }},
        {"a pause quit with the pig alive: counted statistics, no death, no kills, no best",
         [](TestGame& t) {
             Kill(t, 12);
             RunMap(t)["stat_total_strikes"] = 30;
             game::SaveSteamStats(*t, false);  // as the pause menu's quit calls it
         },
         false,
         [](TestGame& t) {
             // Strikes and kills made so far are counted on a quit. Whatever belongs to a finished
             // fight stays at 0: the death, the finished kills, the kills of the run and the
             // bests.
             EXPECT_EQ(Total(t, "stat_total_strikes"), 30);
             EXPECT_EQ(Total(t, "stat_total_kills"), 12);
             EXPECT_EQ(Total(t, "stat_deaths"), 0);
             EXPECT_EQ(Total(t, "stat_total_kills_finished"), 0);
             EXPECT_EQ(game::RunStatValue(*t, "stat_kills"), 0);
             EXPECT_EQ(LogCount(t, "Achieve: a_fight"), 0);
             EXPECT_EQ(game::BestScore(*t), 0);
             EXPECT_EQ(t->g.best, 0);
         }},
        {"a revive at 30 kills and a death at 60: every total counts the fight once",
         [](TestGame& t) {
             Kill(t, 30);
             // The run's map goes on across the revive, so 40 and 70 are readings of one running
             // count and not two separate amounts.
             RunMap(t)["stat_total_strikes"] = 40;
             Die(t);
             game::PlayerRevive(*t->first<game::Player>());
             Kill(t, 30);
             RunMap(t)["stat_total_strikes"] = 70;
         },
         true,
         [](TestGame& t) {
             // Folding the whole run again at the second death would give 30 + 60 = 90 kills and
             // 40 + 70 = 110 strikes. The expected 60 and 70 mean that the second fold adds just
             // what came after the first. Deaths do add up, since there were two.
             EXPECT_EQ(Total(t, "stat_total_kills_finished"), 60);
             EXPECT_EQ(Total(t, "stat_total_kills"), 60);
             EXPECT_EQ(Total(t, "stat_levelForest_kills"), 60);
             EXPECT_EQ(Total(t, "stat_total_strikes"), 70);
             EXPECT_EQ(Total(t, "stat_deaths"), 2);
             EXPECT_EQ(game::RunStatValue(*t, "stat_kills"), 60);  // set, not added
             EXPECT_EQ(t->g.totalKills, 60);
             EXPECT_EQ(t->g.totalDeaths, 2);
             EXPECT_EQ(t->g.best, 60);
             EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_kills_finished"), 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("default");
        EnterFight(t);
        c.fight(t);
        if (c.die) Die(t);
        c.check(t);
    }
}

TEST(StatsFold, TotalsOutliveTheRunAndAnotherFightAddsToThem) {
    TestGame t("default");
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 5);
    RunMap(t)["stat_fight_time"] = 61;
    Die(t);
    // Starts again from the files, so the 9 further down is the 5 read back from disk plus the 4
    // of the second fight, not a sum kept in memory.
    t.restart("default");
    EXPECT_EQ(Total(t, "stat_levelCity_kills"), 5);
    EXPECT_EQ(Total(t, "stat_fight_time"), 61);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 4);
    Die(t);
    EXPECT_EQ(Total(t, "stat_levelCity_kills"), 9);
    EXPECT_EQ(Total(t, "stat_deaths"), 2);
    EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_levelCity_kills"), 9);
}

TEST(StatsFold, NothingWithoutAFightAndALocalFoldWhileTheStoreIsNotReady) {
    TestGame t("default");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    // With no fight there is nothing to fold: both calls report false, and neither leaves an empty
    // statistics file behind.
    EXPECT_FALSE(game::SaveNonSteamStats(*t, true));
    EXPECT_FALSE(game::SaveSteamStats(*t, true));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / game::kStatsFile));

    TestGame store("steam");
    StoreOf(store).setInitialised(false);  // the store's client never comes up
    EnterFight(store);
    Kill(store, 3);
    // True means that the fold took place, although the store is down: the totals and the local
    // file get the 3 kills, and the store receives no call at all.
    EXPECT_TRUE(game::SaveSteamStats(*store, true));
    EXPECT_EQ(Total(store, "stat_total_kills"), 3);
    EXPECT_EQ(FileValue(store, game::kStatsFile, "total", "stat_total_kills"), 3);
    EXPECT_TRUE(StoreOf(store).calls().empty());
}

TEST(StatsFold, TheStoreIsTheMasterCopyAndTheFileFollowsIt) {
    TestGame t("steam");
    StoreReady(t);
    // Set before EnterFight passes through the title room, which is where the store's numbers
    // replace the local ones. Later values would not be part of that load.
    StoreOf(t).setStat("stat_total_kills", 100);
    StoreOf(t).setStat("stat_total_strikes", 10);
    StoreOf(t).setStat("stat_top_combo", 8);
    StoreOf(t).setStat("stat_max_kills", 5000000);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    // The title room took the store's statistics.
    EXPECT_TRUE(t->first<game::StatsManager>()->statsLoaded);
    EXPECT_EQ(Total(t, "stat_total_kills"), 100);
    EXPECT_EQ(LogCount(t, "LoadSteamStats"), 1);
    EXPECT_EQ(StoreOf(t).stats().at("stat_max_kills"), 0);  // the buggy best is reset

    Kill(t, 12);
    RunMap(t)["stat_total_strikes"] = 5;
    RunMap(t)["stat_top_combo"] = 9;
    Die(t);
    // Three copies have to agree for each key: the total in memory, the store and the file. The
    // store's value is the one the others are measured against.
    for (const char* key : {"stat_total_kills", "stat_total_strikes", "stat_top_combo", "stat_levelCity_kills",
                            "stat_deaths", "stat_total_kills_finished"}) {
        SCOPED_TRACE(key);
        const double store = static_cast<double>(StoreOf(t).statInt(key));
        EXPECT_EQ(Total(t, key), store);
        EXPECT_EQ(FileValue(t, game::kStatsFile, "total", key), store);
    }
    // Counts are added to what the store held: 100 + 12 = 112 and 10 + 5 = 15. The combo is a
    // best, so 9 replaces 8 and the two are not summed.
    EXPECT_EQ(Total(t, "stat_total_kills"), 112);
    EXPECT_EQ(Total(t, "stat_total_strikes"), 15);
    EXPECT_EQ(Total(t, "stat_top_combo"), 9);
    EXPECT_EQ(StoreOf(t).statInt("stat_kills_city_201609"), 12);
    EXPECT_EQ(LogCount(t, "ScoreUpload: lead_total_kills 112"), 1);
    EXPECT_EQ(LogCount(t, "ScoreUpload: lead_city_201901 12"), 2);  // the store's board and the local one
    EXPECT_EQ(LogCount(t, "Publish: stat_total_strikes: 15"), 1);
    EXPECT_TRUE(t->first<game::StatsManager>()->scoreSent);
}

TEST(StatsFold, LoadingTheStoreResetsBuggyOldBestsWithAMessage) {
    TestGame t("steam");
    StoreReady(t);
    // The two values sit on both sides of the limit: 1000000 is reset to 0, while 999999 is the
    // largest that stays.
    StoreOf(t).setStat("stat_max_kills", 1000000);
    StoreOf(t).setStat("stat_max_1hp_kills", 999999);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(3);
    EXPECT_EQ(StoreOf(t).statInt("stat_max_kills"), 0);
    EXPECT_EQ(StoreOf(t).statInt("stat_max_1hp_kills"), 999999);
    EXPECT_GE(t->count<game::PopMessage>(), 1);
}

TEST(StatsFold, StatsFileFieldsThatAreNotNumbersReadAsZero) {
    TestGame t("default");
    WriteFile(t.dir.path() / game::kStatsFile,
              "[total]\nstat_total_kills=12\nstat_total_hits=-4\nstat_deaths=lots\nstat_fight_time=1e300\n"
              "stat_things_grabbed=nan\n[achievements]\na_bloons=1\na_fight_50=7\n");
    t.restart("default");
    // The good key comes first and four bad ones follow: a negative number, a word, a number far
    // too large and a nan. Each of them reads as 0 without harming the others.
    EXPECT_EQ(Total(t, "stat_total_kills"), 12);
    for (const char* key : {"stat_total_hits", "stat_deaths", "stat_fight_time", "stat_things_grabbed"})
        EXPECT_EQ(Total(t, key), 0) << key;
    const game::StatsManager& s = *t->first<game::StatsManager>();
    EXPECT_EQ(s.achieves.at("a_bloons"), 1);
    // An achievement record is a flag, so the 7 in the file does not count as unlocked and reads
    // as 0.
    EXPECT_EQ(s.achieves.at("a_fight_50"), 0);
    EXPECT_EQ(s.translates.at("a_wolf_skewer"), "Wofl Skeewer");
    // The file names two achievements, so the other entries of the map come from the game itself.
    // A record missing from the file still has its place here.
    EXPECT_EQ(s.achieves.size(), 16u);
}

// A total read back above 1e12 would count as a broken file and read as 0: a fold that would
// pass it stops at it, on both roads.
TEST(StatsFold, ATotalStopsAtTheLargestNumberTheFileReadsBack) {
    for (const char* edition : {"default", "steam"}) {
        SCOPED_TRACE(edition);
        TestGame t(edition, 1, false);
        // Two below the limit, so that a small fight crosses it: 999999999998 + 5 would be
        // 1000000000003. Whole numbers of this size are exact in a double, which is why the
        // comparisons can be exact too.
        WriteFile(t.dir.path() / game::kStatsFile, "[total]\nstat_total_kills=999999999998\nstat_deaths=4\n");
        t.restart();
        ASSERT_EQ(Total(t, "stat_total_kills"), 999999999998);
        EnterFight(t);
        Kill(t, 5);
        Die(t);
        EXPECT_EQ(Total(t, "stat_total_kills"), 1e12);
        EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_kills"), 1e12);
        // 4 + 1: a total that has reached its limit does not keep the others from being folded.
        EXPECT_EQ(Total(t, "stat_deaths"), 5);
        t.restart();
        // The limit itself must still be readable. If the reader refused 1e12 as well, the capped
        // total would come back as 0 here.
        EXPECT_EQ(Total(t, "stat_total_kills"), 1e12);
    }
}

TEST(BestScores, TheKeyTables) {
    TestGame t("default");
    game::Cfg(*t).choice.mode = game::Mode::OneHp;
    // What the caller leaves out is taken from the current choice, here the forest level and the
    // mode set above.
    EXPECT_EQ(game::BestScoreKey(*t), "best_levelForest_1hp");
    EXPECT_EQ(game::BestScoreKey(*t, game::Level::City), "best_levelCity_1hp");
    // The race against a hundred has one best for all levels, so City does not show up in its key.
    EXPECT_EQ(game::BestScoreKey(*t, game::Level::City, game::Mode::PigVs100Beta), "best_pigvs100beta_easy");
    // A difficulty passed for a classic fight leaves no trace in the key, so hard and easy share
    // one best.
    EXPECT_EQ(game::BestScoreKey(*t, game::Level::City, game::Mode::Classic, game::Difficulty::Hard),
              "best_levelCity_classic");
    EXPECT_EQ(game::LevelStatKey(game::Level::City, "kills"), "stat_levelCity_kills");

    using game::Level;
    using game::Mode;
    struct Row {
        Mode mode;
        Level level;
        const char* stat;
    };
    // The level makes no difference for the hundred-enemy mode, as its first two rows show. "NONE"
    // is the answer for a mode that has no best in the store.
    for (const Row& r : {Row{Mode::PigVs100Beta, Level::Forest, "stat_top_pig_vs_100_201901"},
                         Row{Mode::PigVs100Beta, Level::PirateShip, "stat_top_pig_vs_100_201901"},
                         Row{Mode::Classic, Level::City, "stat_kills_city_201609"},
                         Row{Mode::Classic, Level::PirateShip, "stat_top_pirates_201911"},
                         Row{Mode::Classic, Level::Forest, "stat_kills_forest_201609"},
                         Row{Mode::OneHp, Level::City, "stat_kills_city_1hp_201609"},
                         Row{Mode::OneHp, Level::PirateShip, "stat_top_pirates_1hp_201911"},
                         Row{Mode::OneHp, Level::Forest, "stat_kills_forest_1hp_201609"},
                         Row{Mode::TimeAttack, Level::City, "NONE"}, Row{Mode::WolfBall, Level::Forest, "NONE"}})
        EXPECT_EQ(game::SteamBestStatKey(r.level, r.mode), r.stat) << game::KindText(r.mode);

    // 61010 milliseconds are 1 minute (60000), 1 second (1000) and 10 milliseconds. The same
    // function prints a kill count as a plain number, so the mode decides the format.
    EXPECT_EQ(game::BestScoreString(61010, game::Mode::PigVs100Beta), "01:01.010");
    EXPECT_EQ(game::BestScoreString(42, game::Mode::Classic), "42");
}

TEST(BestScores, TheHundredEnemyTime) {
    for (const char* edition : {"default", "steam"}) {
        SCOPED_TRACE(edition);
        TestGame t(edition);
        const bool store = std::string(edition) == "steam";
        if (store) StoreReady(t);
        // Plays one race to 100 kills with a chosen time. With die false the run ends as finished,
        // through the director; with die true the pig falls instead.
        auto run = [&](double ms, bool die) {
            EnterFight(t, game::Mode::PigVs100Beta);
            // The Spawner's clock, held at the time the run should show.
            game::Timer& clock = *t->first<game::Timer>();
            // Stopped before the time is set. A clock still running would move on during the
            // kills, and the stored time would no longer be the exact number the checks look for.
            game::TimerStop(clock);
            clock.time = ms;
            Kill(t, 100);
            if (die)
                Die(t);
            else
                GameOverAsDirector(t);
        };
        run(90000, false);  // the first finished run is stored though the best is 0
        // Lower is better here, and 90000 is not lower than 0. A best of 0 therefore has to be
        // taken as no time yet, or no first run could ever be stored.
        EXPECT_EQ(game::BestScore(*t), 90000);
        EXPECT_EQ(LogCount(t, "ScoreUpload: lead_pigvs100_201902 90000"), 1);
        if (store) {
            EXPECT_EQ(StoreOf(t).statInt("stat_top_pig_vs_100_201901"), 90000);
        }
        EXPECT_EQ(FileValue(t, game::kSaveFile, "stats", "best_pigvs100beta_easy"), 90000);

        run(95000, false);  // slower: the best stays
        EXPECT_EQ(game::BestScore(*t), 90000);
        EXPECT_EQ(LogCount(t, "lead_pigvs100_201902 95000"), 1);  // posted, the board keeps the best

        // 50000 would beat the 90000 on record, so if deaths counted, the best would change here.
        run(50000, true);  // a death stores and posts nothing
        EXPECT_EQ(game::BestScore(*t), 90000);
        EXPECT_EQ(LogCount(t, "50000"), 0);
        // Nor does leaving the paused race by the pause menu's retreat, with the pig standing and
        // the clock running, though leaving saves the run.
        EnterFight(t, game::Mode::PigVs100Beta);
        t->first<game::Timer>()->time = 40000;
        // Earlier runs may have logged this line already, so the check below looks at the increase
        // and not at the total.
        const int leaves = LogCount(t, "FightLeave: the run is saved");
        testing_support::TapKey(t, engine::key::Escape);
        ASSERT_TRUE(t.stepUntil([&] { return t->first<game::PauseMenu>() != nullptr; }, 10, "the pause menu"));
        t->step(40);  // its items come and take input
        testing_support::TapKey(t, engine::key::Up);  // round from the first row to the last
        testing_support::TapKey(t, engine::key::Enter);
        ASSERT_TRUE(t.stepUntilRoom("RoomStart", 30));
        EXPECT_EQ(LogCount(t, "FightLeave: the run is saved"), leaves + 1);
        EXPECT_EQ(LogCount(t, "40000"), 0);
        // Kills never go to the time board.
        EXPECT_EQ(LogCount(t, "lead_pigvs100_201902 100"), 0);

        run(80000, false);
        EXPECT_EQ(game::BestScore(*t), 80000);
        // A second save of the same finished run posts nothing more.
        game::SaveSteamStats(*t, false);
        // Covers both saves, the one that ended the run and the repeated one: together they must
        // have posted the time once.
        EXPECT_EQ(LogCount(t, "lead_pigvs100_201902 80000"), 1);
    }
}

TEST(BestScores, KillBestsPerLevelAndModeAndTheGlobalBestNeverGoesDown) {
    TestGame t("default");
    EnterFight(t, game::Mode::Classic, game::Level::Forest);
    Kill(t, 50);
    Die(t);
    EXPECT_EQ(t->g.best, 50);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 20);
    Die(t);
    EXPECT_EQ(game::BestScore(*t, "best_levelCity_classic"), 20);
    // The global best is the highest over all levels, so the 20 in the city leaves the forest's 50
    // in place, while the city has its own best of 20.
    EXPECT_EQ(t->g.best, 50);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 10);
    Die(t);
    // 10 kills do not replace the 20 from the fight before.
    EXPECT_EQ(game::BestScore(*t, "best_levelCity_classic"), 20);

    // Read back at the next start, one key at a time; a key never set reads 0 and is not written.
    t.restart("default");
    EXPECT_EQ(t->g.best, 50);
    EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelForest_classic"), 50);
    EXPECT_EQ(game::BestScore(*t, "best_levelCity_classic"), 20);
    EXPECT_EQ(game::BestScore(*t, "best_levelForest_1hp"), 0);
    game::IniSaveData(*t);
    // Asking for a best that does not exist gave 0 above. The key must still be absent after a
    // save, so the question itself did not create it.
    EXPECT_TRUE(std::isnan(FileValue(t, game::kSaveFile, "stats", "best_levelForest_1hp")));
    EXPECT_EQ(FileValue(t, game::kSaveFile, "stats", "best_levelCity_classic"), 20);
}

TEST(BestScores, StoreModeCardsReadTheirOwnLevelAndMode) {
    TestGame t("steam");
    StoreReady(t);
    // Three different numbers, so an answer taken from the wrong level or mode shows at once.
    StoreOf(t).setStat("stat_kills_forest_201609", 31);
    StoreOf(t).setStat("stat_kills_forest_1hp_201609", 7);
    StoreOf(t).setStat("stat_kills_city_201609", 12);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(31);
    ASSERT_TRUE(game::Cfg(*t).services.steam);
    game::Cfg(*t).choice.mode = game::Mode::Classic;
    // Asks for the one-hit-point best while classic is the current mode. The 7 has to follow from
    // the key that is passed and not from the current choice, which would give 31.
    EXPECT_EQ(game::BestScore(*t, game::BestScoreKey(*t, game::Level::Forest, game::Mode::OneHp)), 7);
    EXPECT_EQ(game::BestScore(*t, game::BestScoreKey(*t, game::Level::Forest, game::Mode::Classic)), 31);
    EXPECT_EQ(game::BestScore(*t, game::BestScoreKey(*t, game::Level::City, game::Mode::Classic)), 12);
    // Without a key the current level and mode decide: forest and classic, so 31.
    EXPECT_EQ(game::BestScore(*t), 31);
}

TEST(BestScores, EachRoomStartShowsTheBestOfTheCurrentLevelAndMode) {
    TestGame t("default");
    // The save chooses the city and the hundred-enemy mode. That mode's key has no level in it, so
    // the time is found whatever level is current.
    WriteFile(t.dir.path() / game::kSaveFile,
              "[settings]\nlevel=levelCity\ncfgLastMode=pigvs100beta\n[stats]\nbest_pigvs100beta_easy=61010\n");
    t.restart("default");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    const game::StatsManager& s = *t->first<game::StatsManager>();
    EXPECT_EQ(s.bestCurrent, 61010);
    EXPECT_EQ(s.bestCurrentStr, "01:01.010");
}

TEST(StatsClear, TheButtonClearsStatisticsAndAchievementRecords) {
    TestGame t("steam");
    StoreReady(t);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 14);
    Die(t);
    ASSERT_EQ(Total(t, "stat_total_kills"), 14);
    ASSERT_EQ(game::BestScore(*t, "best_levelCity_classic"), 14);
    game::ClearSteamStats(*t, true);
    EXPECT_EQ(t->g.best, 0);
    EXPECT_EQ(Total(t, "stat_total_kills"), 0);
    EXPECT_EQ(Total(t, "stat_levelCity_kills"), 0);
    // Two ways of clearing: totals and the global best are written as 0, while the bests per level
    // and mode are removed, which reads as NaN.
    EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_kills"), 0);
    EXPECT_EQ(FileValue(t, game::kSaveFile, "stats", "bestFight"), 0);
    EXPECT_TRUE(std::isnan(FileValue(t, game::kSaveFile, "stats", "best_levelCity_classic")));
    EXPECT_EQ(StoreOf(t).calls().back(), "reset achievements");
    // The store must be zeroed as well. It is the master copy, so a 14 left there would return to
    // the totals at the next load.
    EXPECT_EQ(StoreOf(t).statInt("stat_total_kills"), 0);
    EXPECT_EQ(LogCount(t, "AchievementsClear"), 1);
    t.restart("steam");
    EXPECT_EQ(Total(t, "stat_total_kills"), 0);
    EXPECT_EQ(t->g.best, 0);
    // The removed bests stay removed: the backup does not give them back.
    EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelCity_classic"), 0);
}

// A clear made while the save file is damaged (so its backup is not refreshed) still takes the
// removed bests out of the backup, or the next open would fill them in again.
TEST(StatsClear, ARemovedBestDoesNotComeBackFromTheBackupOfADamagedFile) {
    TestGame t("default");
    EnterFight(t, game::Mode::Classic, game::Level::City);
    Kill(t, 14);
    Die(t);
    const auto save = t.dir.path() / game::kSaveFile;
    std::string text = ReadFile(save);
    const auto at = text.find("totalKills = ");
    ASSERT_NE(at, std::string::npos);
    // "totalKills = " is 13 characters long, so this overwrites the 1 of 14. The value can no
    // longer be read and the file counts as damaged.
    text[at + 13] = '\xff';
    WriteFile(save, text);
    t.restart("default");
    // These two assertions set the scene: the kills were filled in from the backup, and the best
    // is there to be cleared. Without them the zeros at the end could pass for the wrong reason.
    ASSERT_EQ(t->g.totalKills, 14);  // from the backup
    ASSERT_EQ(game::BestScoreFromIni(*t, "best_levelCity_classic"), 14);
    game::ClearSteamStats(*t, false);
    // This is the open at which an old backup would hand the 14 back. A clear that changed just
    // the main file would fail the check that follows.
    t.restart("default");
    EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelCity_classic"), 0);
    EXPECT_EQ(t->g.best, 0);
}
