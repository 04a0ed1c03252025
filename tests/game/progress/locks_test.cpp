/*
 * Drives kill and hit totals against the locks of levels and outfits, then checks that the labels
 * over locked cards report the same numbers. Totals are either written straight into
 * StatsManager's map or earned in a staged fight. A changed total does not open a record by
 * itself: the `locked` flags follow at GameCheckUnlocks or at the next title room, so each test
 * puts that step between the change and the check. The label tests work on live objects, whose
 * fields settle only after some stepped frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/director/levels.h"
#include "game/progress/locks.h"
#include "game/progress/skins.h"
#include "progress_fixture.h"

using namespace progress_test;

namespace {

// The result points into the config's own list, so the loop has to bind by reference; the address
// of a copy would dangle. Null means the edition has no ship. Only the table test expects that,
// and the other tests dereference the result directly because they run on "steam".
const game::LevelRecord* Ship(TestGame& t) {
    for (const game::LevelRecord& l : game::Cfg(*t).choice.levelList)
        if (l.level == game::Level::PirateShip) return &l;
    return nullptr;
}

// The row starts locked, so an unlock check has something to open. Tests that need another kind of
// outfit change `access` or drop the lock afterwards.
game::SkinRecord Outfit(const std::string& id, const std::string& stat, double value, int icon = 2) {
    game::SkinRecord s;
    s.id = id;
    s.access = "unlockable";
    s.lock = game::StatsLock(stat, value, icon);
    s.locked = true;
    return s;
}

}  // namespace

TEST(Locks, TheLevelTablePerEdition) {
    struct Case {
        const char* edition;
        bool ship, locked;
    };
    // There are three outcomes: the ship is there and locked, there and open, or absent. For an
    // absent ship the `locked` column is not looked at.
    for (const Case& c : {Case{"steam", true, true}, Case{"mobile", true, false}, Case{"quab", true, false},
                          Case{"vistra", true, false}, Case{"lumbrix", false, false}, Case{"default", false, false},
                          Case{"morrowmill", false, false}}) {
        SCOPED_TRACE(c.edition);
        TestGame t(c.edition);
        t->step(1);
        // This has to be an ASSERT: the check of `locked` below dereferences the ship, and a
        // missing one must end the test first.
        ASSERT_EQ(Ship(t) != nullptr, c.ship);
        if (c.ship) {
            EXPECT_EQ(Ship(t)->locked, c.locked);
        }
        // Every level of the table has its kill total.
        for (const game::LevelRecord& l : game::Cfg(*t).choice.levelList)
            EXPECT_TRUE(game::TotalStatValue(*t, game::LevelStatKey(l.level, "kills"))) << l.id;
        EXPECT_EQ(game::TotalStatValue(*t, "stat_levelPirateShip_kills").has_value(), c.ship);
    }
}

// Each of the four rows opens or stays shut for a different reason, so one call of
// GameCheckUnlocks covers them all.
TEST(Locks, ATotalEqualToTheThresholdPassesAndTheRecordsFollowAtTheTitleRoom) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    game::StatsManager& s = *t->first<game::StatsManager>();
    game::Config& c = game::Cfg(*t);
    // The robot's threshold is 0 on purpose. If a missing total were read as 0, then 0 of 0 would
    // pass; the row must stay locked, which tells "no such total" from "a total of zero".
    c.choice.skinList = {Outfit("ninja", "stat_total_kills", 50), Outfit("santa", "stat_total_hits", 1000),
                         Outfit("robot", "stat_no_such_total", 0)};
    // This row has no lock at all and still starts locked, so only its access word can open it.
    game::SkinRecord free;
    free.id = "pack";
    free.access = "dlc";
    free.locked = true;
    c.choice.skinList.push_back(free);
    // No hits are scored in this test, so santa's threshold of 1000 is never met and only this
    // remembered unlock can open the row.
    game::SkinSetUnocked(*t, "santa", true);  // a rewarded video opened it

    // 99 is one short of the ship's 100, while 50 exactly meets the ninja's threshold, so a single
    // call shows both sides of the limit.
    s.total["stat_levelCity_kills"] = 99;
    s.total["stat_total_kills"] = 50;
    game::GameCheckUnlocks(*t);
    EXPECT_TRUE(Ship(t)->locked);
    EXPECT_FALSE(c.choice.skinList[0].locked);  // 50 of 50
    EXPECT_FALSE(c.choice.skinList[1].locked);  // remembered
    EXPECT_TRUE(c.choice.skinList[2].locked);   // a total the map lacks never passes
    EXPECT_FALSE(c.choice.skinList[3].locked);  // "dlc" outfits are open

    s.total["stat_levelCity_kills"] = 100;
    game::GameCheckUnlocks(*t);
    EXPECT_FALSE(Ship(t)->locked);
    EXPECT_EQ(Ship(t)->lock->value, 100);
}

// The threshold is 0, which a fresh total already meets. The first refusal therefore comes from
// the absent StatsManager and not from a count that is too low.
TEST(Locks, NotPassedBeforeStatsManagerExists) {
    TestGame t("steam", 1, false);
    game::ContentLock lock = game::StatsLock("stat_total_kills", 0);
    EXPECT_FALSE(game::StatLockPassed(*t, lock));
    game::ContentLock other = lock;
    // Same stat and same threshold, but with another type the lock is refused even though its
    // total would pass.
    other.type = "bought";
    TestGame started("steam");
    started->step(1);
    EXPECT_TRUE(game::StatLockPassed(*started, lock));
    EXPECT_FALSE(game::StatLockPassed(*started, other));
    // The threshold in use comes back from the one the lock was made with.
    lock.value = 1e9;
    EXPECT_TRUE(game::StatLockPassed(*started, lock));
    // The check writes to the lock it is given: the 1e9 set above is replaced by the original 0,
    // and that is why it passed.
    EXPECT_EQ(lock.value, 0);
}

TEST(Locks, TheShipOpensAtTheNextTitleRoomNotDuringTheFight) {
    TestGame t("steam");
    StoreReady(t);
    // Has to come before the fight is entered, because the total is expected to hold the store's
    // 90 by then. 90 and ten kills make exactly 100; without the store's share the fight would end
    // at 10.
    StoreOf(t).setStat("stat_levelCity_kills", 90);
    EnterFight(t, game::Mode::Classic, game::Level::City);
    ASSERT_EQ(Total(t, "stat_levelCity_kills"), 90);  // the store's count
    Kill(t, 10);
    Die(t);
    EXPECT_EQ(Total(t, "stat_levelCity_kills"), 100);
    t->step(10);
    // The total has been 100 for ten frames, yet the record has not moved: reaching the threshold
    // is not enough outside the title room.
    EXPECT_TRUE(Ship(t)->locked);
    t->gotoRoom(game::RoomIndex(game::Room::Start));
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    EXPECT_FALSE(Ship(t)->locked);
    // And it stays open at the next start, from the file's totals.
    t.restart("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    EXPECT_FALSE(Ship(t)->locked);
}

// The conditions read the current choice of mode and level, so setting the config is enough and no
// fight has to be started.
TEST(Locks, TheConditionsOfTheAchievementTable) {
    TestGame t("default");
    game::Config& c = game::Cfg(*t);
    c.choice.mode = game::Mode::OneHp;
    c.choice.level = game::Level::City;
    EXPECT_TRUE(game::Cond1HpMode(*t));
    EXPECT_TRUE(game::CondCityLevel(*t));
    EXPECT_FALSE(game::CondForestLevel(*t));
    EXPECT_FALSE(game::CondPirateLevel(*t));
    c.choice.mode = game::Mode::Classic;
    c.choice.level = game::Level::PirateShip;
    EXPECT_FALSE(game::Cond1HpMode(*t));
    EXPECT_TRUE(game::CondPirateLevel(*t));
}

namespace {

// A card of the game-select screen as the lock label sees one.
class TestCard : public engine::Instance, public game::ShowsRecord {
    BB_OBJECT(TestCard, engine::Instance)
};

}  // namespace

TEST(LockLabels, ProgressTextIconAndWord) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    game::StatsManager& s = *t->first<game::StatsManager>();
    s.total["stat_total_kills"] = 37;
    s.total["stat_deaths"] = 3;
    s.total["stat_heads_knocked"] = 4;
    struct Case {
        const char* stat;
        bool carousel;
        const char* text;
        const char* word;
    };
    // Totals that were not set above show as 0 and still give a text. An empty word means the stat
    // has no caption there; heads knocked has one in the carousel but none on a card.
    for (const Case& c : {Case{"stat_total_kills", false, "37/100", "lock_total_kills"},
                          Case{"stat_things_grabbed", false, "0/100", "lock_items_caught"},
                          Case{"stat_top_combo", true, "0/100", "lock_best_combo"},
                          Case{"stat_total_hits", false, "0/100", "lock_total_hits"},
                          Case{"stat_deaths", false, "3/100", ""},
                          Case{"stat_heads_knocked", false, "4/100", ""},
                          Case{"stat_heads_knocked", true, "4/100", "stat_heads_off"}}) {
        SCOPED_TRACE(std::string(c.stat) + (c.carousel ? " carousel" : " card"));
        const auto p = game::LockProgressOf(*t, Outfit("x", c.stat, 100, 3), c.carousel);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->text, c.text);
        EXPECT_EQ(p->wordKey, c.word);
        EXPECT_EQ(p->icon, 3);
    }
    game::SkinRecord open = Outfit("y", "stat_total_kills", 10);
    open.locked = false;
    // An open outfit has no progress to show, even though its lock is still attached.
    EXPECT_FALSE(game::LockProgressOf(*t, open, false));
    game::SkinRecord bought = Outfit("z", "stat_total_kills", 10);
    // This one is still locked, but its access is not "unlockable", so its stat lock is not
    // reported.
    bought.access = "video";
    EXPECT_FALSE(game::LockProgressOf(*t, bought, false));
}

TEST(LockLabels, TheCardLabelFollowsItsCardAndGoesWithIt) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->first<game::StatsManager>()->total["stat_levelCity_kills"] = 37;
    game::GameCheckUnlocks(*t);
    TestCard& card = t->create<TestCard>(400, 300);
    card.content = "levelSelect";
    // Index 2 of the level cards is the ship here: the label's "37/100" below is the City total
    // against the ship's threshold.
    card.index = 2;
    card.depth = -9999;
    game::LockInfo& label = t->create<game::LockInfo>(0, 0);
    label.parent = card.handle();
    t->step(2);
    EXPECT_TRUE(label.locked);
    EXPECT_EQ(label.progress, "37/100");
    EXPECT_EQ(label.icon, 1);
    // The label takes the card's position from the frame before, hence `xprevious`. Two steps
    // after the card moves to 500 both have caught up, and 500 - 60 gives 440.
    EXPECT_EQ(label.x, card.xprevious - 60);
    EXPECT_EQ(label.depth, card.depth - 1);
    card.x = 500;
    t->step(2);
    EXPECT_EQ(label.x, 440);
    // The handle is taken while the label is alive. The label goes with its card, so the reference
    // must not be used after that, but a handle can still be asked about.
    const engine::Handle h = label.handle();
    t->destroy(card);
    t->step(2);
    EXPECT_FALSE(t->exists(h));
}

TEST(LockLabels, TheCarouselLabelShowsOnlyForTheCentreSlot) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->first<game::StatsManager>()->total["stat_total_kills"] = 37;
    game::Cfg(*t).choice.skinList = {Outfit("ninja", "stat_total_kills", 100, 0), Outfit("pirate", "stat_total_hits", 5)};
    game::Cfg(*t).choice.skinList[1].lock.reset();  // an outfit without a lock
    game::Cfg(*t).choice.skinList[1].locked = false;
    game::Player& pig = t->create<game::Player>(300, 300);
    // Position 3 is beside the centre and 4 is the centre slot. Text and word are filled in at
    // either place; only `shown`, `alpha` and `offset` depend on it.
    pig.position = 3;
    pig.skinIndex = 0;
    game::PlayerLockInfo& label = t->create<game::PlayerLockInfo>(0, 0);
    label.parent = pig.handle();
    t->step(10);
    EXPECT_FALSE(label.shown);
    EXPECT_EQ(label.alpha, 0);
    EXPECT_LT(label.offset, -400);
    EXPECT_EQ(label.progress, "37/100");
    EXPECT_EQ(label.word, "TOTAL KILLS") << "the word, upper-cased, comes 5 frames later";
    pig.position = 4;
    // The label fades and slides in over several frames, so the final alpha and offset can be
    // checked only after enough steps.
    t->step(30);
    EXPECT_TRUE(label.shown);
    EXPECT_DOUBLE_EQ(label.alpha, 1);
    EXPECT_NEAR(label.offset, -200, 1);
    // A language change asks for the word again a frame later.
    label.word = "";
    // The word was emptied by hand, so if it comes back, this call brought it back.
    game::PlayerLockInfoLanguageChanged(*t);
    t->step(2);
    EXPECT_EQ(label.word, "TOTAL KILLS");
    pig.skinIndex = 1;  // an open outfit: no label
    t->step(1);
    EXPECT_FALSE(label.locked);
}

TEST(LockLabels, DrawnOnTheTitleScreen) {
    TestGame t("steam");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(10);
    t->first<game::StatsManager>()->total["stat_levelCity_kills"] = 37;
    t->first<game::StatsManager>()->total["stat_total_kills"] = 12;
    game::GameCheckUnlocks(*t);
    game::Cfg(*t).choice.skinList = {Outfit("ninja", "stat_total_kills", 50, 0)};
    // The objects are placed relative to the view, because the pixels read below are screen
    // positions.
    const engine::View& v = t->view();
    TestCard& card = t->create<TestCard>(v.x + 300, v.y + 200);
    card.content = "levelSelect";
    card.index = 2;
    game::LockInfo& label = t->create<game::LockInfo>(0, 0);
    label.parent = card.handle();
    game::Player& pig = t->create<game::Player>(v.x + v.w / 2, game::G(*t).groundPos);
    pig.position = 4;
    pig.skinIndex = 0;
    game::PlayerLockInfo& over = t->create<game::PlayerLockInfo>(0, 0);
    over.parent = pig.handle();
    // The icons' round backdrop is the one thing of that red on the title screen.
    auto backdropPixels = [&] {
        int n = 0;
        // Every second pixel both ways is sampled, 640 by 360 points, and a point counts when each
        // channel is within 5 of the red. The results are therefore sample counts, about a quarter
        // of the real area.
        for (int py = 0; py < 720; py += 2)
            for (int px = 0; px < 1280; px += 2) {
                const engine::Rgba p = t->renderer().readPixel(px, py);
                n += std::abs(p.r - 0xad) < 6 && std::abs(p.g - 0x43) < 6 && std::abs(p.b - 0x43) < 6;
            }
        return n;
    };
    t->step(3);
    EXPECT_EQ(backdropPixels(), 0) << "nothing is drawn for the first 5 frames";
    t->step(40);
    const int both = backdropPixels();
    EXPECT_GT(both, 100);
    // Set BB_LOCKS_PNG to a file name to look at the frame.
    if (const char* out = std::getenv("BB_LOCKS_PNG")) t->renderer().savePng(out);
    pig.position = 2;  // off the centre: the carousel label fades out
    t->step(15);
    const int cardOnly = backdropPixels();
    EXPECT_GT(cardOnly, 10);
    // The drop proves that the carousel label was part of the first count; the lower limit above
    // proves that the card's label is still drawn.
    EXPECT_LT(cardOnly, both - 50);
}
