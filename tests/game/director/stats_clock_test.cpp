// The fight's combo and seconds, the run clock on the virtual clock, and the HUD's faces
// and best-score star.
#include <cmath>

#include "director_fixture.h"
#include "game/progress/stats.h"

namespace director_test {
namespace {

// Runs each test in a fresh game room and keeps a pointer to the FightStats that the room made.
// The lookup sits in SetUp, not in the constructor, because a failed ASSERT there also skips the
// test body, which uses the pointer unchecked.
class FightStatsTest : public ::testing::Test {
protected:
    FightStatsTest() : t(TestStart::Direct(game::Room::Game, "default")) {}
    void SetUp() override {
        stats = t->first<game::FightStats>();
        ASSERT_NE(stats, nullptr);
    }
    engine::World& w() { return *t; }
    double run(const char* key) { return game::RunStatValue(w(), key); }
    // All n hits land in the same frame, so a combo of any length can be built without its time
    // running.
    void hits(int n) {
        for (int i = 0; i < n; ++i) game::ComboAddHit(w());
    }
    TestGame t;
    game::FightStats* stats = nullptr;
};

TEST_F(FightStatsTest, TheRunMapStartsWithEveryKeyAndOneKillKeyPerLevel) {
    for (std::string_view key : game::kRunStatKeys) EXPECT_EQ(stats->runStats.count(key), 1u) << key;
    for (game::Level l : game::LevelsOfTable(w()))
        EXPECT_EQ(stats->runStats.count(game::LevelStatKey(l, "kills")), 1u) << game::KindText(l);
    // Walks the whole map, so a key outside both lists above must start at zero too.
    for (const auto& [key, value] : stats->runStats) EXPECT_EQ(value, 0) << key;
}

TEST_F(FightStatsTest, AComboLivesNinetyFramesAfterItsLastHit) {
    hits(1);
    t->step(1);
    EXPECT_TRUE(stats->comboStr.empty());  // one hit shows no text
    // With the step above this is 89 frames since the hit. The second hit then restarts the full
    // ninety, which is why the combo is still 2 after another 1 + 88 frames and ends on the next
    // one.
    t->step(88);
    hits(1);  // 89 frames after the last: kept
    EXPECT_EQ(stats->comboMeter, 2);
    t->step(1);
    EXPECT_FALSE(stats->comboStr.empty());
    t->step(88);
    EXPECT_EQ(stats->comboMeter, 2);
    t->step(1);  // 90 frames without a hit
    EXPECT_EQ(stats->comboMeter, 0);
    EXPECT_EQ(run("stat_top_combo"), 2);
    EXPECT_EQ(run("stat_total_hits"), 2);
    // A combo of one that is the fight's longest still counts.
    TestGame fresh(TestStart::Direct(game::Room::Game, "default"));
    // A separate game is needed because the best here is already 2, and a combo of one could not
    // change it.
    game::ComboAddHit(*fresh);
    fresh->step(90);
    EXPECT_EQ(game::RunStatValue(*fresh, "stat_top_combo"), 1);
}

TEST_F(FightStatsTest, DamageEndsTheComboAndTheNextHitStartsAgain) {
    hits(12);
    game::ResetCombo(w());
    EXPECT_EQ(run("stat_top_combo"), 12);
    // The second combo starts from zero: had the first reset left the meter at 12, these hits
    // would make 17 and raise the best.
    hits(5);
    game::ResetCombo(w());
    EXPECT_EQ(run("stat_top_combo"), 12);  // shorter: the best stays
    hits(1);
    EXPECT_EQ(stats->comboMeter, 1);
    // The alarm left running ends an empty combo later: nothing changes.
    game::ResetCombo(w());
    // 95 frames are enough for the ninety-frame alarm of the last hit to go off while the meter is
    // already 0.
    t->step(95);
    EXPECT_EQ(run("stat_top_combo"), 12);
}

TEST_F(FightStatsTest, TheComboTextGrowsTurnsRedAndShakes) {
    hits(19);
    // The colour turns between 19 and 20 hits: red rises from 0x80 to full, and green is 0 from
    // there.
    EXPECT_EQ(game::ComboTextColour(stats->comboMeter).r, 0x80);
    hits(1);
    EXPECT_EQ(game::ComboTextColour(stats->comboMeter).r, 255);
    EXPECT_EQ(game::ComboTextColour(stats->comboMeter).g, 0);
    hits(8);  // 28: the base has grown for the last time
    // 28 hits give fourteen growth steps of 0.05, a base of 1.7; hits 29 and 30 must add nothing.
    EXPECT_NEAR(stats->comboTextScaleBase, 1 + 14 * 0.05, 1e-9);
    EXPECT_EQ(stats->shake, 38);
    hits(2);  // 30
    EXPECT_NEAR(stats->comboTextScaleBase, 1 + 14 * 0.05, 1e-9);
    EXPECT_EQ(stats->shake, 40);
    hits(7);
    // At 28 and 30 hits the shake was ten above the count. At 37 it is still 40 and not 47, so it
    // is capped, and each frame then takes one off.
    EXPECT_EQ(stats->shake, 40);
    EXPECT_LE(stats->comboTextScale, 3.0);
    t->step(1);
    EXPECT_GE(stats->shakeValue, 0);
    EXPECT_LT(stats->shakeValue, 20);
    EXPECT_EQ(stats->shake, 39);
}

TEST_F(FightStatsTest, FightSecondsCountOnlyUnpausedFrames) {
    t->step(60 - (60 - stats->second));  // to the end of the current second
    const double before = run("stat_fight_time");
    t->step(120);
    // The fight runs at 60 frames a second, so 120 frames add two seconds, while the 600 paused
    // frames below would add ten if they counted.
    EXPECT_EQ(run("stat_fight_time"), before + 2);
    game::G(w()).pause = true;
    t->step(600);
    EXPECT_EQ(run("stat_fight_time"), before + 2);
    game::G(w()).pause = false;
}

// ---- run clock ----

TEST_F(FightStatsTest, TheClockCountsOnlyUnpausedTimeFromItsStart) {
    t->step(300);  // five seconds before the clock exists count nothing
    game::Timer& clock = w().create<game::Timer>(0, 0);
    game::TimerStop(clock);
    EXPECT_EQ(clock.time, 0);

    // 180 unpaused frames around a pause: the pause's length changes nothing.
    auto timed = [](int pauseFrames) {
        // Each call has a game of its own, so the two measurements share neither a clock nor a
        // pause.
        TestGame g(TestStart::Direct(game::Room::Game, "default"));
        game::Timer& c = g->create<game::Timer>(0, 0);
        game::TimerStart(c, 0, 0);
        g->step(120);
        game::G(*g).pause = true;
        g->step(pauseFrames);
        game::G(*g).pause = false;
        g->step(60);
        game::TimerStop(c);
        return c.time;
    };
    const double shortPause = timed(6), longPause = timed(600);
    EXPECT_NEAR(longPause, shortPause, 2);  // each refresh rounds up to a whole millisecond
    // 120 + 60 frames at 60 a second are 3000 ms. The margin of 40 ms is a little over two frames
    // of about 17 ms.
    EXPECT_NEAR(longPause, 3000, 40);       // 180 frames and the resume frame

    game::Timer& run = w().create<game::Timer>(0, 0);
    game::TimerStart(run, 0, 0);
    t->step(60);
    game::TimerStop(run);
    const double stopped = run.time;
    game::TimerAdd(w(), 2);  // a stopped clock gains nothing
    EXPECT_EQ(run.time, stopped);
    t->step(60);
    EXPECT_EQ(run.time, stopped);
    // Two clocks exist now, one at 0 and one stopped near 1000 ms, so the result shows which of
    // them TimerGetTime reads.
    EXPECT_EQ(game::TimerGetTime(w()), clock.time);  // the first clock
}

TEST_F(FightStatsTest, TimerAddCountsOnlyForClocksCountingUp) {
    game::Timer& up = w().create<game::Timer>(0, 0);
    game::TimerStart(up, 0, 0);
    game::Timer& down = w().create<game::Timer>(0, 0);
    game::TimerStart(down, 30, 0);
    game::TimerAdd(w(), 2);
    // TimerAdd takes seconds and the clock holds milliseconds, so 2 becomes 2000. No frame is
    // stepped in between, so nothing else moves either clock.
    EXPECT_NEAR(up.time, 2000, 1);
    EXPECT_NEAR(down.time, 30000, 1);
    EXPECT_EQ(LogCount(w(), "TimerAdd"), 0);
}

TEST(RunClock, WithoutAClockNothingHappens) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    // Clears out any clock the room may have made itself, so that the calls below find none.
    for (game::Timer* c : t->all<game::Timer>()) c->destroy();
    t->step(1);
    EXPECT_EQ(game::TimerGetTime(*t), 0);
    game::TimerAdd(*t, 2);
    t->step(1);
    EXPECT_FALSE(t->exists(engine::TypeOf<game::PopMessage>()));
}

TEST(RunClock, ALimitEndsTheFightWhereItStands) {
    struct Case {
        const char* what;
        double start, end, stopsAt;
    };
    // The order of start and end sets the direction, and both are in seconds while stopsAt is in
    // milliseconds. The longest case runs two seconds, 120 frames, well inside the 200 allowed
    // below.
    const Case cases[] = {
        {"counting up to a limit of 1 s", 0, 1, 1000},
        {"counting down from 3 s to 1 s stops at 1 s, not at 0", 3, 1, 1000},
        {"counting down to 0", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        game::Timer& clock = t->create<game::Timer>(0, 0);
        game::TimerStart(clock, c.start, c.end);
        game::Player* pig = t->first<game::Player>();
        ASSERT_TRUE(t.stepUntil([&] { return pig->dead; }, 200, "the clock's end killing the pig"));
        // The comparison is exact: the time is set to the limit itself, not to wherever the last
        // frame carried it. A direction of 0 means the clock stands still.
        EXPECT_EQ(clock.time, c.stopsAt);
        EXPECT_EQ(clock.dir, 0);
        EXPECT_TRUE(game::GameStateIs(*t, game::GameState::Over));
    }
}

// ---- HUD ----

TEST(Hud, FaceByHealth) {
    const int want[] = {5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0};  // hp 0 .. 10
    // Face 0 is full health and 5 is none. The third argument spreads the possible health values
    // over six faces: 0 to 10 are eleven values, so 11 / 6, and a maximum of 1 has two, so 2 / 6.
    for (int hp = 0; hp <= 10; ++hp) EXPECT_EQ(game::HudFaceFrame(hp, 10, 11.0 / 6.0), want[hp]) << hp;
    // With a single point of health even a full bar shows face 4, not 0.
    EXPECT_EQ(game::HudFaceFrame(1, 1, 2.0 / 6.0), 4);  // one hit
    EXPECT_EQ(game::HudFaceFrame(0, 1, 2.0 / 6.0), 5);

    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    game::GameUI* ui = t->first<game::GameUI>();
    game::Player* pig = t->first<game::Player>();
    ASSERT_TRUE(ui && pig);
    for (int hp = 10; hp >= 1; --hp) {
        game::SetHp(*pig, hp);
        // The HUD picks its face in its own step, so the new health needs frames to show.
        t->step(2);
        EXPECT_EQ(ui->dmgIdx, want[hp]) << hp;
    }
}

TEST(Hud, AKillPulsesTheWolfHeadAndAHitFlashesTheFace) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    game::GameUI* ui = t->first<game::GameUI>();
    ASSERT_NE(ui, nullptr);
    game::AddKill(*t);
    EXPECT_EQ(ui->wolfScale, 1.3);
    t->step(1);
    EXPECT_EQ(ui->scoreString, "1");
    ASSERT_TRUE(t.stepUntil([&] { return ui->wolfScale == 1; }, 10, "the wolf head back at its size"));
    // An alarm of 1 goes off in the next step, which starts the flash without hurting the pig.
    ui->alarm[game::GameUI::kHealthAlarm] = 1;
    t->step(1);
    EXPECT_TRUE(ui->gotDmg);
    ASSERT_TRUE(t.stepUntil([&] { return !ui->gotDmg; }, 12, "the damage flash ending"));
    EXPECT_EQ(ui->alpha, 0.3);
    EXPECT_EQ(ui->scale, 1);
}

TEST(Hud, TheBestScoreIsReachedOnceWithOneFanfare) {
    struct Case {
        const char* what;
        game::Mode mode;
        double best;
        bool reached;
    };
    const Case cases[] = {
        {"classic with a best of 5", game::Mode::Classic, 5, true},
        {"no best yet", game::Mode::Classic, 0, false},
        {"the hundred-enemy mode compares no kills", game::Mode::PigVs100Beta, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        if (c.mode != game::Mode::Classic) Refight(t, c.mode);
        // Looked up after Refight, so that the best score is set on the manager of the fight being
        // tested.
        game::StatsManager* s = t->first<game::StatsManager>();
        ASSERT_NE(s, nullptr);
        s->bestCurrent = c.best;
        s->bestCurrentStr = "5";
        game::GameUI* ui = t->first<game::GameUI>();
        // Four kills are one short of the best of 5 and the fifth equals it, which is enough. The
        // three after that check that the fanfare does not play again.
        Kills(*t, 4);
        t->step(2);
        EXPECT_FALSE(ui->scoreReached);
        Kills(*t, 1);
        t->step(2);
        Kills(*t, 3);
        t->step(5);
        EXPECT_EQ(ui->scoreReached, c.reached);
        EXPECT_EQ(Plays(*t, "snd_fanfar"), c.reached ? 1 : 0);
    }
}

}  // namespace
}  // namespace director_test
