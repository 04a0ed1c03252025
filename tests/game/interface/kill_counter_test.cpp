// The game-over kill counter: its drop-in, its count, the ring of bits round the pig's head,
// the pops of the main bits and the star of a best; and the best-score label of a menu item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/base/Config.h"
#include "game/base/fight_records.h"
#include "game/base/game.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/GameOverScore.h"
#include "game/interface/ScoreLabel.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/progress/stats.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::PlayCount;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// Checks the counter that shows a fight's kills when it is over, and the label that shows a best
// score beside a menu item. Three of the counter tests go through Counter: it starts a game in the
// fight room and picks the mode, make creates a counter above the view, settle runs frames until
// the number has arrived, and the test then reads the fields at rest. Two others let the game
// create the counter, once through the game-over menu and once by killing the player and reading
// pixels. The mode, the kills and the best are in place before the counter runs its first frame.
struct Counter {
    explicit Counter(Mode mode) : t(TestStart::Direct(Room::Game, "steam")) {
        t->step(1);
        Cfg(*t).choice.mode = mode;
    }
    // The mode must be chosen before this call: the race test reads countScore as false on a
    // counter that has not yet run a frame. The world holds the counter, so the reference is good
    // only as long as this Counter.
    GameOverScore& make(int kills, double best, bool bestTime = false) {
        GameOverScore& s = t->create<GameOverScore>(t->roomWidth() / 2.0, ViewOf(*t).top - 512);
        s.kills = kills;
        s.best = best;
        s.bestTime = bestTime;
        return s;
    }
    // Steps until the count is done and the head and pops have settled.
    ::testing::AssertionResult settle(GameOverScore& s) {
        ::testing::AssertionResult r =
            t.stepUntil([&] { return s.inPosition && s.displayScore == s.kills; }, 600, "the count reaching the kills");
        // With no kills displayScore equals kills from the start, so inPosition is what keeps the
        // wait from ending before the landing. The 40 extra frames matter because the tests
        // compare the scales, the bit angles and the head angle exactly.
        if (r) t->step(40);
        return r;
    }
    TestGame t;
};

}  // namespace

TEST(KillCounter, RingHeadPopsAndStarByKills) {
    struct Case {
        const char* what;
        Mode mode;
        int kills;
        double best;
        int lit;
        std::vector<int> popped;  // main bits k (from 2) that popped
        double head;
        bool star;
    };
    // The rows fit one rule: a bit lights for every 5 kills in Classic and every 2 in 1hp, up to
    // 35, and the head turns from 60 by 8 a bit. Sixty Classic kills light 60 / 5 = 12 bits and
    // leave the head at 60 - 96 = -36; 200 would light 40 but stop at 35. Main bit k pops at 5 *
    // (k - 1) lit bits, so 12 bits pop 2 and 3, while 4 would need 15.
    const Case cases[] = {
        {"no kills", Mode::Classic, 0, 0, 0, {}, 60, false},
        {"sixty in classic below the best", Mode::Classic, 60, 61, 12, {2, 3}, -36, false},
        {"sixty in classic, a new best", Mode::Classic, 60, 60, 12, {2, 3}, -36, true},
        {"ten in 1hp", Mode::OneHp, 10, 40, 5, {2}, 20, false},
        {"past the ring's end", Mode::Classic, 200, 300, 35, {2, 3, 4, 5, 6, 7, 8}, 60 - 35 * 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter k(c.mode);
        GameOverScore& s = k.make(c.kills, c.best);
        ASSERT_TRUE(k.settle(s));
        EXPECT_EQ(s.displayScore, c.kills);
        EXPECT_EQ(s.litBits(), c.lit);
        for (int slot = 2; slot <= 8; ++slot) {
            const bool popped = std::find(c.popped.begin(), c.popped.end(), slot) != c.popped.end();
            // A scale of 0 marks a slot that has not popped, so slots outside the list are checked
            // too and an extra pop fails the case.
            EXPECT_EQ(s.mainBitScales[static_cast<std::size_t>(slot)] != 0, popped) << "main bit " << slot;
            if (popped) {
                EXPECT_DOUBLE_EQ(s.mainBitScales[static_cast<std::size_t>(slot)], 1) << "settled after its pop";
                EXPECT_DOUBLE_EQ(s.mainBitAngles[static_cast<std::size_t>(slot)], 0);
            }
        }
        EXPECT_EQ(s.pops, static_cast<int>(c.popped.size()));
        EXPECT_EQ(PlayCount(*k.t, "snd_pop"), static_cast<int>(c.popped.size()));
        EXPECT_DOUBLE_EQ(s.headAngle, c.head);
        // Equalling the stored best is enough, as with 60 against 60, but no kills against a best
        // of 0 earn no star.
        EXPECT_EQ(s.star, c.star);
        EXPECT_EQ(PlayCount(*k.t, "snd_fanfar"), c.star ? 1 : 0);
    }
}

TEST(KillCounter, DropsInHoldsFiveFramesThenCountsFiveAFrameFromFourHundred) {
    Counter k(Mode::Classic);
    GameOverScore& s = k.make(400, 500);
    ASSERT_TRUE(k.t.stepUntil([&] { return s.inPosition; }, 120, "the counter landing"));
    // The counter reports its landing while it is still moving: it is past 230 here and comes to
    // rest near 280 below the top of the view.
    EXPECT_GT(s.yOffset, 230);
    EXPECT_EQ(s.freeze, 5);
    EXPECT_EQ(s.displayScore, 0);
    k.t->step(5);
    EXPECT_EQ(s.displayScore, 0) << "it holds still for five frames";
    k.t->step(1);
    EXPECT_EQ(s.displayScore, 5);
    k.t->step(1);
    // After the first step 395 kills are left, and 395 / 80 = 4.9 is cut down to 4, so 5 becomes
    // 9. The step has a floor of 1, without which the last 79 kills would not be counted.
    EXPECT_EQ(s.displayScore, 9) << "a step is an eightieth of what is left";
    ASSERT_TRUE(k.settle(s));
    EXPECT_EQ(s.displayScore, 400);
    EXPECT_EQ(s.countAdd, 1) << "the last steps are single kills";
    EXPECT_NEAR(s.yOffset, 280, 0.5);
    EXPECT_DOUBLE_EQ(s.y, ViewOf(*k.t).top + s.yOffset);
}

// In the hundred-wolf race `best` is a time: the star answers to a won race whose time is
// the stored best, never to the kills.
TEST(KillCounter, TheHundredWolfRaceStarsOnlyForABestTime) {
    struct Case {
        const char* what;
        int kills;
        double best;
        bool bestTime;
        bool star;
    };
    // The first three rows would be wrong if kills were compared with best: 5 kills beat a stored
    // 0, for one. The last two differ only in bestTime, so that flag alone decides the star.
    const Case cases[] = {
        {"no time stored yet, a few kills", 5, 0, false, false},
        {"a race lost after many kills", 80, 45000, false, false},
        {"a race won, slower than the best", 100, 45000, false, false},
        {"a race won in the best time", 100, 45000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter k(Mode::PigVs100Beta);
        GameOverScore& s = k.make(c.kills, c.best, c.bestTime);
        EXPECT_FALSE(s.countScore);
        ASSERT_TRUE(k.settle(s));
        EXPECT_EQ(s.displayScore, c.kills);
        EXPECT_EQ(s.pops, 0) << "no ring in the race";
        EXPECT_EQ(s.star, c.star);
    }
}

TEST(KillCounter, TheGameOverMenuTellsTheCounterWhetherTheRaceTimeIsTheBest) {
    struct Case {
        const char* what;
        double time, stored;
        bool dead;
        bool bestTime;
    };
    const Case cases[] = {
        {"won in the stored best", 45000, 45000, false, true},
        {"won, slower than the stored best", 46000, 45000, false, false},
        {"lost", 45000, 45000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Game, "steam"));
        engine::World& w = *t;
        t->step(Player::kInputDelay + 2);
        Cfg(w).choice.mode = Mode::PigVs100Beta;
        Cfg(w).rules.saveTimeScore = true;
        BestScoreSet(w, BestScoreKey(w), c.stored);
        // A timer already in the room is reused, so that the time is not set on a second one
        // beside it.
        Timer* timer = w.first<Timer>();
        if (!timer) timer = &w.create<Timer>(0, 0);
        timer->time = c.time;
        w.first<Player>()->dead = c.dead;
        // Mode, rule, stored time, timer and the player's fate are all set by now, because the new
        // counter is read straight after this line with no frame in between. The lost row has a
        // time equal to the best, so only dead turns its bestTime off.
        w.create<GameOverMenu>(0, 0);
        ASSERT_NE(w.first<GameOverScore>(), nullptr);
        EXPECT_EQ(w.first<GameOverScore>()->bestTime, c.bestTime);
        EXPECT_DOUBLE_EQ(w.first<GameOverScore>()->best, c.stored);
    }
}

TEST(ScoreLabel, FollowsItsItemsBestAndGoesWithIt) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    engine::World& w = *t;
    t->step(1);
    Cfg(w).choice.mode = Mode::Classic;
    BestScoreSet(w, BestScoreKey(w), 12);
    Menu& menu = w.create<Menu>(0, 0);
    MenuItem& item = MenuItemAdd(menu, "gameMode", "mode");
    item.options = {"classic", "1hp"};
    ScoreLabel& label = w.create<ScoreLabel>(0, 0);
    label.parent = item.handle();
    t->step(1);
    EXPECT_DOUBLE_EQ(label.scoreValue, 12);
    EXPECT_EQ(label.bestScore, BestScoreString(12, Mode::Classic));
    // A new best shows once the chosen option, mode or level changes.
    BestScoreSet(w, BestScoreKey(w), 20);
    t->step(1);
    EXPECT_DOUBLE_EQ(label.scoreValue, 12);
    // The 20 was stored under the key taken in Classic mode, and the label shows it although this
    // option reads "1hp": here the change of index only makes the label read the best again.
    item.actopt = 1;
    t->step(1);
    EXPECT_DOUBLE_EQ(label.scoreValue, 20);
    item.locked = true;
    t->step(1);
    EXPECT_DOUBLE_EQ(label.scoreValue, 0);
    t->step(6);
    EXPECT_DOUBLE_EQ(label.y, 0) << "nothing to show at 0: it does not follow";
    item.locked = false;
    item.actopt = 0;
    t->step(2);
    EXPECT_DOUBLE_EQ(label.y, item.y + 24);
    EXPECT_LT(label.depth, item.depth);
    // The label is not destroyed directly. Its parent item goes with the menu, and one frame later
    // the label has gone as well.
    menu.destroy();
    t->step(1);
    EXPECT_EQ(w.count<ScoreLabel>(), 0);
}

// The counter drawn over a real fight's end: the ring, the head and the number show at rest
// where the Part puts them. Set BB_COUNTER_PNG to a file name prefix to look at the frames.
TEST(KillCounter, DrawnMidCountAndAtRest) {
    TestGame t(TestStart::Direct(Room::Game, "steam").atRoomSize());
    engine::World& w = *t;
    t->step(Player::kInputDelay + 2);
    // Kills and best are both 60 before the player dies, so the finished count equals the best and
    // earns the star checked below.
    G(w).kills = 60;
    BestScoreSet(w, BestScoreKey(w), 60);
    Player& pig = *w.first<Player>();
    PlayerDies(pig);
    ASSERT_TRUE(t.stepUntil([&] { return w.first<GameOverScore>() != nullptr; }, 120, "the counter"));
    GameOverScore& s = *w.first<GameOverScore>();
    ASSERT_TRUE(t.stepUntil([&] { return s.displayScore >= 30; }, 200, "the count halfway"));
    const char* out = std::getenv("BB_COUNTER_PNG");
    if (out) w.renderer().savePng(std::string(out) + "-mid.png");
    ASSERT_TRUE(t.stepUntil([&] { return s.displayScore == 60; }, 200, "the count done"));
    t->step(60);
    if (out) w.renderer().savePng(std::string(out) + "-rest.png");
    EXPECT_TRUE(s.star);
    // The plate is light where the number is not: a pale pixel beside the number, below the
    // counter's position; the head's pink at the ring's centre.
    const engine::View& v = w.view();
    const engine::Rgba plate = w.renderer().readPixel(static_cast<int>(v.toScreenX(s.x - 60)),
                                                      static_cast<int>(v.toScreenY(s.y + 20)));
    // The three channels add up to 765 at most, so a sum above 600 means an average above 200 in
    // each.
    EXPECT_GT(plate.r + plate.g + plate.b, 600) << "the plate under the number";
    const engine::Rgba head = w.renderer().readPixel(static_cast<int>(v.toScreenX(s.x)),
                                                     static_cast<int>(v.toScreenY(s.y - GameOverScore::kRingRise)));
    EXPECT_GT(head.r, head.g + 40) << "the pig's pink head at the ring's centre";
}
