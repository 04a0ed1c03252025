// The store edition over two runs on one data folder: what the store kept in its database
// is there at the next start, and its totals are those of "stats.ini".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/base/release.h"
#include "game/progress/stats.h"
#include "platform/store_db.h"
#include "progress_fixture.h"

using namespace progress_test;

TEST(StoreDatabase, AScorePostedInOneRunRanksInTheNextAndTheTotalsMatchTheStatsFile) {
    TestGame t("steam");
    EnterFight(t, game::Mode::Classic, game::Level::City);
    ASSERT_TRUE(game::Steam(*t));
    Kill(t, 7);
    Die(t);
    const std::uint64_t me = StoreOf(t).userId();
    ASSERT_NE(me, 0u);
    ASSERT_TRUE(StoreOf(t).uploadScore("lead_city_201901", 7));
    StoreOf(t).settle();
    EXPECT_EQ(StoreOf(t).failedWrites(), 0);

    t.restart();
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(3);
    EnterFight(t, game::Mode::Classic, game::Level::Forest);
    Kill(t, 4);
    Die(t);
    StoreOf(t).settle();
    t.restart();  // the totals below are what the database gave this run
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(3);
    ASSERT_TRUE(t->first<game::StatsManager>()->statsLoaded);
    platform::LocalStore& store = StoreOf(t);
    EXPECT_EQ(store.userId(), me);
    EXPECT_TRUE(std::filesystem::exists(t.dir.path() / platform::StoreDb::kFile));

    const int id = store.downloadScores("lead_city_201901", platform::BoardFilter::AroundUser);
    ASSERT_GT(id, 0);
    nlohmann::json rows;
    store.settle();  // the answer is queued; the game would take it at its next frame
    for (const auto& e : t->async().drain())
        if (e.data.value("event_type", "") == "leaderboard_downloaded" && e.data.value("id", 0) == id)
            rows = nlohmann::json::parse(e.data.at("entries").get<std::string>()).at("entries");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("rank"), 1);
    EXPECT_EQ(rows[0].at("score"), 7);
    EXPECT_EQ(rows[0].at("steamid"), std::to_string(me));

    EXPECT_EQ(store.statInt("stat_total_kills"), 11);
    for (const game::Level level : {game::Level::Forest, game::Level::City, game::Level::PirateShip})
        for (const game::Mode mode : {game::Mode::Classic, game::Mode::OneHp, game::Mode::PigVs100Beta})
            if (const std::string stat = game::SteamBestStatKey(level, mode); stat != "NONE")
                EXPECT_TRUE(store.hasStat(stat)) << stat;
    for (const auto& [key, value] : t->first<game::StatsManager>()->total) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.hasStat(key));  // the store's configuration names every total
        const double file = FileValue(t, game::kStatsFile, "total", key.c_str());
        EXPECT_EQ(static_cast<double>(store.statInt(key)), std::isnan(file) ? 0 : file);
    }
}
