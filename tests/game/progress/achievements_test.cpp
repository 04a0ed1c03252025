// The twenty achievements: what a fight unlocks, what reaches the store, what the save file
// and the store's database give back at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/release.h"
#include "game/progress/achievements.h"
#include "game/progress/stats.h"
#include "progress_fixture.h"

using namespace progress_test;

namespace {

bool StoreHas(TestGame& t, const std::string& id) {
    bool achieved = false;
    return StoreOf(t).achievement(id, achieved) && achieved;
}

game::AchievementRecord& Record(TestGame& t, const char* id) {
    game::AchievementRecord* r = game::AchievementById(*t, id);
    EXPECT_NE(r, nullptr) << id;
    return *r;
}

}  // namespace

TEST(Achievements, AFightUnlocksItsRowsByTheCheckAndTheNextStartReadsThemBack) {
    struct Case {
        const char* what;
        game::Mode mode;
        game::Level level;
        int kills;
        std::vector<const char*> unlocked, locked;
    };
    const Case cases[] = {
        {"52 kills in the forest", game::Mode::Classic, game::Level::Forest, 52, {"a_fight_50"},
         {"a_fight_100", "a_city_kills_50", "a_1hp_25"}},
        {"52 City kills", game::Mode::Classic, game::Level::City, 52, {"a_fight_50", "a_city_kills_50"},
         {"a_city_kills_100"}},
        {"100 City kills", game::Mode::Classic, game::Level::City, 100,
         {"a_fight_50", "a_fight_100", "a_city_kills_50", "a_city_kills_100"}, {"a_fight_150"}},
        {"30 one-hit kills", game::Mode::OneHp, game::Level::Forest, 30, {"a_1hp_25"}, {"a_1hp_50", "a_fight_50"}},
        {"24 kills", game::Mode::Classic, game::Level::Forest, 24, {}, {"a_fight_50", "a_1hp_25"}},
    };
    // Off the store, the check comes before the fight's own unlocks: no star. On the store
    // edition the store's fold unlocks them first, and the store hears every one.
    for (const char* edition : {"default", "steam"})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(edition) + ": " + c.what);
        const bool store = std::string(edition) == "steam";
        TestGame t(edition);
        ASSERT_EQ(game::AchievementList(*t).size(), 20u);
        EnterFight(t, c.mode, c.level);
        Kill(t, c.kills);
        Die(t);
        for (const char* id : c.unlocked) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(Record(t, id).unlocked);
            EXPECT_EQ(Record(t, id).fresh, store);
            EXPECT_EQ(StoreHas(t, id), store);
        }
        for (const char* id : c.locked) EXPECT_FALSE(Record(t, id).unlocked) << id;
        StoreOf(t).settle();

        t.restart();
        for (const char* id : c.unlocked) {
            EXPECT_TRUE(Record(t, id).unlocked) << id;  // from the save file
            EXPECT_EQ(StoreHas(t, id), store) << id;    // from the database
            EXPECT_EQ(FileValue(t, game::kSaveFile, "achievements", id), 1);
        }
        for (const char* id : c.locked) EXPECT_FALSE(Record(t, id).unlocked) << id;
        for (std::string_view id : game::kStoreOnlyAchievements)
            EXPECT_TRUE(std::isnan(FileValue(t, game::kSaveFile, "achievements", std::string(id).c_str())));
    }
}

TEST(Achievements, TheThousandthLifetimeKillReachesTheStore) {
    TestGame t("steam", 1, false);
    WriteFile(t.dir.path() / game::kStatsFile, "[total]\nstat_total_kills=995\n");
    t.restart();
    EnterFight(t);
    Kill(t, 6);
    Die(t);
    ASSERT_EQ(Total(t, "stat_total_kills"), 1001);
    EXPECT_TRUE(Record(t, "1000total").unlocked);
    EXPECT_FALSE(Record(t, "1000total").fresh);
    EXPECT_EQ(Record(t, "1000total").count, 1001);
    EXPECT_TRUE(StoreHas(t, "1000total"));
}

TEST(Achievements, AchieveMarksAFirstUnlockFreshAndTellsTheStoreEveryTime) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    game::Achieve(*t, "a_kickwell");
    EXPECT_TRUE(Record(t, "a_kickwell").unlocked);
    EXPECT_TRUE(Record(t, "a_kickwell").fresh);
    Record(t, "a_kickwell").fresh = false;  // shown in a widget
    StoreOf(t).resetAllStats(true);         // the store forgot it; the save did not
    game::Achieve(*t, "a_kickwell");
    EXPECT_FALSE(Record(t, "a_kickwell").fresh);
    EXPECT_TRUE(StoreHas(t, "a_kickwell"));
    // A store-only id has no record but reaches the store; an unknown id reaches nothing.
    game::Achieve(*t, "a_bloons");
    EXPECT_EQ(game::AchievementById(*t, "a_bloons"), nullptr);
    EXPECT_TRUE(StoreHas(t, "a_bloons"));
    game::Achieve(*t, "a_no_such");
    EXPECT_FALSE(StoreHas(t, "a_no_such"));

    // A language load rebuilds the table with its flags; the save writes them as they were.
    game::AchievementsSetup(*t);
    EXPECT_TRUE(Record(t, "a_kickwell").unlocked);
    EXPECT_FALSE(Record(t, "a_fight_50").unlocked);
    EXPECT_FALSE(Record(t, "a_kickwell").title.empty());
    game::AchievementsSave(*t);
    EXPECT_EQ(FileValue(t, game::kSaveFile, "achievements", "a_kickwell"), 1);
    EXPECT_EQ(FileValue(t, game::kSaveFile, "achievements", "a_fight_50"), 0);
    EXPECT_TRUE(std::isnan(FileValue(t, game::kSaveFile, "achievements", "a_bloons")));
}

TEST(Achievements, TheMobileEditionUnlocksByTheMobileIds) {
    TestGame t("mobile");
    auto& mobile = dynamic_cast<platform::LocalGameServices&>(*t->services.gameServices);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    game::Achieve(*t, "a_wolf_skewer");
    game::Achieve(*t, "a_kickwell");  // no mobile id
    game::Achieve(*t, "a_bloons");
    EXPECT_EQ(mobile.calls().back(), "unlock BBach08bloons");
    EXPECT_EQ(std::count(mobile.calls().begin(), mobile.calls().end(), "unlock BBach01skewer"), 1);
    EXPECT_EQ(std::count_if(mobile.calls().begin(), mobile.calls().end(),
                            [](const std::string& c) { return c.rfind("unlock", 0) == 0; }),
              2);
}
