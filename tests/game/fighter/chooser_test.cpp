// The strike chooser over its cases, the gap rule and the turning chain on real presses.
#include <cmath>
#include <limits>

#include "fighter_fixture.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

// NaN can't be mistaken for a real speed such as 0 or 6, but it also compares unequal to itself,
// so a check has to ask isnan before comparing.
constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();

// One expected strike. Screen y grows downward, so a negative dy lies above the pig's origin: {74,
// -10, 1} is 74 px to the right and 10 px up.
struct Made {
    double dx, dy;  // from the pig
    int dir;
};

// Rows are filled by position, so a new field must go into each row at the same place; two swapped
// ints would still compile. Row h reads: resting pose 1, facing left, no turns yet, strike to the
// right; it expects pose 27, one strike at (88, 8) and the stance alarm at 15.
struct ChooserRow {
    const char* name;
    // The pig before the call.
    int frame;
    bool duck, midAir, slam, flip;
    // A strike is a turn when dir differs from strikeDir. On the ground turnsInRow then picks the
    // pose: 0 gives 27, 1 gives 3, 2 gives 5 and 3 gives 33.
    int lastStrike, dir, turnsInRow;
    // Positive is upward, against the sense of screen y: the rising air kick has 3 and the falling
    // one -2.
    double vSpeed;
    bool secondJumpUsed;
    // The call.
    int strikeDir, vertDir;
    // What follows.
    int wantFrame;
    // Compared index by index, so the order of making counts: in the double strikes the one on the
    // pressed side comes first. An empty list means that the call makes no strike.
    std::vector<Made> made;
    double wantVSpeed;  // kKeep: unchanged
    int wantAlarm;      // stance reset; -1: not armed
};

// An air pig sits well above the ground so no row lands.
const ChooserRow kRows[] = {
    {"d: turned duck right after a slam", 12, true, false, false, false, 19, -1, 0, 0, false, 1, 0, 29,
     {{108, 40, 1}, {88, 30, 1}}, kKeep, 15},
    {"e: turned duck after 15", 12, true, false, false, false, 15, -1, 0, 0, false, 1, 0, 14, {{88, 40, 1}}, kKeep, 15},
    {"f: turned duck", 12, true, false, false, false, 3, -1, 0, 0, false, 1, 0, 15, {{88, 40, 1}}, kKeep, 15},
    {"g: fourth turn", 1, false, false, false, false, 0, -1, 3, 0, false, 1, 0, 33, {{88, 8, 1}}, kKeep, 15},
    {"h: first turn", 1, false, false, false, false, 0, -1, 0, 0, false, 1, 0, 27, {{88, 8, 1}}, kKeep, 15},
    {"i: second turn", 1, false, false, false, false, 0, 1, 1, 0, false, -1, 0, 3, {{-74, -10, -1}}, kKeep, 15},
    {"j: third turn", 1, false, false, false, false, 0, -1, 2, 0, false, 1, 0, 5, {{82, -24, 1}}, kKeep, 15},
    {"k: flip spin", 34, false, true, false, true, 34, 1, 0, 6, true, 1, -1, 34, {{90 * 0.8660254037844387, 45, 1}},
     6, 15},
    {"l: upward in the air", 8, false, true, false, false, 0, 1, 0, -2, false, 1, -1, 16, {{68, -32, 1}}, kKeep, 15},
    {"m: turned air double kick, second jump left", 8, false, true, false, false, 0, -1, 0, -2, false, 1, 0, 28,
     {{90, 10, 1}, {-90, 10, -1}}, 6, 15},
    {"m: turned air double kick, second jump used", 8, false, true, false, false, 0, -1, 0, -2, true, 1, 0, 28,
     {{90, 32, 1}, {-90, 32, -1}}, kKeep, 15},
    {"n: air kick falling", 8, false, true, false, false, 0, 1, 0, -2, false, 1, 0, 13, {{108, 20, 1}}, kKeep, 10},
    {"n: air kick rising", 6, false, true, false, false, 0, 1, 0, 3, false, 1, 0, 13, {{108, -8, 1}}, kKeep, 10},
    {"o: air kick again", 13, false, true, false, false, 13, 1, 0, -2, false, 1, 0, 13, {{108, 20, 1}}, kKeep, 15},
    {"p: turn on the air double kick", 28, false, true, false, false, 28, -1, 0, -2, false, 1, 0, 28, {}, kKeep, -1},
    {"q: air double kick again", 28, false, true, false, false, 28, 1, 0, -2, false, 1, 0, 28, {{68, -16, 1}}, kKeep,
     15},
    {"r: slam", 18, false, true, true, false, 0, 1, 0, -14, false, 1, 1, 19, {{88, 40, 1}}, kKeep, 15},
    {"s: duck strike after 14", 12, true, false, false, false, 14, 1, 0, 0, false, 1, 1, 15, {{88, 40, 1}}, kKeep, 15},
    {"t: duck strike", 12, true, false, false, false, 0, 1, 0, 0, false, 1, 1, 14, {{88, 40, 1}}, kKeep, 15},
    {"u: down during a duck strike", 14, true, false, false, false, 14, 1, 0, 0, false, 1, 1, 14, {}, kKeep, -1},
    {"v: 3 to 2", 3, false, false, false, false, 3, 1, 0, 0, false, 1, 0, 2, {{68, -16, 1}}, kKeep, 15},
    {"w: 2 to 4", 2, false, false, false, false, 2, 1, 0, 0, false, 1, 0, 4, {{62, -24, 1}}, kKeep, 15},
    {"x: 4 to 27", 4, false, false, false, false, 4, 1, 0, 0, false, 1, 0, 27, {{88, 8, 1}}, kKeep, 15},
    {"y: 27 to 33", 27, false, false, false, false, 27, -1, 0, 0, false, -1, 0, 33, {{-88, 8, -1}}, kKeep, 15},
    {"z: 33 to 16", 33, false, false, false, false, 33, 1, 0, 0, false, 1, 0, 16, {{78, -16, 1}}, kKeep, 15},
    {"aa: 5 to 27", 5, false, false, false, false, 5, 1, 0, 0, false, 1, 0, 27, {{88, 8, 1}}, kKeep, 15},
    {"bb: duck after a slam", 19, true, false, false, false, 19, 1, 0, 0, false, 1, 0, 15, {{88, 40, 1}}, kKeep, 15},
    {"cc: uppercut out of a duck", 12, true, false, false, false, 0, 1, 0, 0, false, 1, 0, 10, {{78, -16, 1}}, 6, 15},
    {"dd: from the rest", 1, false, false, false, false, 0, 1, 0, 0, false, 1, 0, 3, {{74, -10, 1}}, kKeep, 15},
};

}  // namespace

TEST_F(FighterTest, TheChooserPicksEachCasesPoseAndStrikes) {
    for (const ChooserRow& r : kRows) {
        SCOPED_TRACE(r.name);
        // Only the slam's duck double strike needs a short gap.
        poseBefore({r.frame, r.duck, r.midAir, r.slam, r.flip, r.lastStrike, r.dir, r.turnsInRow, r.vSpeed,
                    r.secondJumpUsed, r.wantFrame == pose::kDuckDouble ? 10 : 100});
        Player& p = *pig;
        // Disarmed first, so that a row expecting -1 proves the call left the alarm alone, and a
        // 15 set for an earlier row can't pass as this row's.
        p.alarm[Player::kStanceAlarm] = -1;
        // Strikes are picked out by serial number, so those left over from earlier rows are not
        // counted.
        const std::uint64_t before = lastSerial();

        // True in rows p and u as well, which make no strike. The return value therefore does not
        // say that one was made.
        EXPECT_TRUE(PlayerDoStrike(p, r.strikeDir, r.vertDir));

        EXPECT_EQ(p.pose(), r.wantFrame);
        EXPECT_EQ(p.alarm[Player::kStanceAlarm], r.wantAlarm);
        EXPECT_EQ(p.vSpeed, std::isnan(r.wantVSpeed) ? r.vSpeed : r.wantVSpeed);
        // Rows p and u are left out. In row p the pig faces left and the press is to the right,
        // and the test makes no claim about its facing afterwards.
        if (!r.made.empty()) {
            EXPECT_EQ(p.dir, r.strikeDir);
        }
        const auto made = strikesSince(before);
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists and could read past the end of the shorter one.
        ASSERT_EQ(made.size(), r.made.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            // The tolerance is for row k, whose strike lies 90 px out at 30 degrees: 90 times the
            // cosine is about 77.94 px across, and 90 times the sine is 45 px down.
            EXPECT_NEAR(made[i]->x - p.x, r.made[i].dx, 1e-6);
            EXPECT_NEAR(made[i]->y - p.y, r.made[i].dy, 1e-6);
            EXPECT_EQ(made[i]->dir, r.made[i].dir);
            EXPECT_EQ(made[i]->imageXscale, r.made[i].dir);
            EXPECT_EQ(made[i]->idx, r.wantFrame);
            EXPECT_EQ(made[i]->player, p.handle());
            // Poses 16 and 10 strike upward: another sprite, and direction 90 whichever way the
            // pig faces. The rest point to 0 or 180 by the strike's own dir, so the two halves of
            // a double strike point apart.
            const bool vertical = r.wantFrame == pose::kUpStrike || r.wantFrame == pose::kUppercut;
            EXPECT_EQ(made[i]->sprite, w().sprites().find(vertical ? "sprite_strike_vertical" : "sprite_strike"));
            EXPECT_EQ(made[i]->direction(), vertical ? 90 : (r.made[i].dir == 1 ? 0 : 180));
        }
        if (!made.empty()) {
            EXPECT_EQ(p.lastStrike, r.wantFrame);
        }
    }
}

TEST_F(FighterTest, FourTurnsInARowGiveTheRaisedChainAndAStraightStrikeResetsIt) {
    // The pig starts facing left: right, left, right, left are four turns.
    const int keys[] = {engine::key::Right, engine::key::Left, engine::key::Right, engine::key::Left};
    // The same poses as rows h, i, j and g of the table, reached here by real key presses, with
    // the count carried from one press to the next.
    const int want[] = {27, 3, 5, 33};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tap(keys[i]);
        EXPECT_EQ(pig->turnsInRow, i + 1);
        EXPECT_EQ(pig->pose(), want[i]);
        t->step(4);
    }
    // The fourth turn left the pig facing left, so this press is straight on and the count falls
    // from 4 to 0.
    tap(engine::key::Left);
    EXPECT_EQ(pig->turnsInRow, 0);
}

TEST_F(FighterTest, TheDuckDoubleStrikeHasNineteenFramesAfterASlamLanding) {
    for (int gap : {19, 20}) {
        SCOPED_TRACE(gap);
        pig->dir = 1;
        pig->duck = true;
        pig->midAir = false;
        pig->imageIndex = pose::kDuck;
        pig->lastStrike = pose::kSlamLand;
        // The last strike is dated back instead of waiting 19 or 20 frames, since real frames
        // would let other timers change the pose set up above.
        pig->lastStrikeStep = pig->step - gap;
        // Keeps the rule on strikes made too close together out of this test, which is about
        // another limit.
        pig->gapCheck = false;
        // The pig faces right and strikes left. A turn is needed: row bb, straight on after the
        // same slam, gives the plain duck strike.
        PlayerDoStrike(*pig, -1, kStrikeLevel);
        EXPECT_EQ(pig->pose(), gap == 19 ? pose::kDuckDouble : pose::kDuckStrike2);
    }
}

TEST_F(FighterTest, PressesThreeFramesApartKeepThePoseButMakeNoStrike) {
    for (int apart : {3, 4}) {
        SCOPED_TRACE(apart);
        t->step(30);  // back to the rest
        // Facing right makes both presses straight, so the poses run 1 to 3 to 2 as in rows dd and
        // v, with no turn involved.
        pig->dir = 1;
        tap(engine::key::Right);
        ASSERT_EQ(pig->pose(), 3);
        const long long first = pig->lastStrikeStep;
        // The tap has already run one frame past the first strike, and the second press takes
        // effect in the step below, so apart - 2 frames fill the rest: 1 for a distance of 3, 2
        // for 4.
        t->step(apart - 2);
        const std::uint64_t before = lastSerial();
        // Pressed and stepped by hand because tap would run a further frame, and lastStrikeStep
        // could then no longer be compared with the pig's current step.
        key(engine::key::Right, true);
        t->step(1);
        key(engine::key::Right, false);
        EXPECT_EQ(pig->pose(), 2);  // the pose changes either way
        EXPECT_EQ(pig->alarm[Player::kStanceAlarm], 15);
        EXPECT_EQ(strikesSince(before).size(), apart == 3 ? 0u : 1u);
        // A press that makes no strike leaves the step of the last one as it was, so the gap is
        // counted from the last strike made, not from the last press.
        EXPECT_EQ(pig->lastStrikeStep, apart == 3 ? first : pig->step);
        t->step(1);
    }
}

// The pose changes in each row; what differs is whether a strike comes with it. The three air kick
// rows and the flip spin still make theirs one frame after the last, while the upward strike and
// the ground chain do not.
TEST_F(FighterTest, TheGapRuleSparesAirKicksCatchesAndFlips) {
    struct Row {
        const char* name;
        int frame;
        bool midAir, flip;
        int dir, strikeDir;
        int wantFrame;
        bool made;
    } rows[] = {
        {"air kick", 8, true, false, 1, 1, 13, true},
        {"air kick again", 13, true, false, 1, 1, 13, true},
        {"air double kick", 28, true, false, 1, 1, 28, true},
        {"flip spin", 34, true, true, 1, 1, 34, true},
        {"upward strike", 8, true, false, 1, 1, 16, false},
        {"ground chain", 3, false, false, 1, 1, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        pig->y = r.midAir ? ground() - 200 : ground();
        pig->midAir = r.midAir;
        pig->flip = r.flip;
        pig->slam = pig->duck = false;
        pig->imageIndex = r.frame;
        pig->dir = r.dir;
        pig->lastStrike = 0;
        pig->gapCheck = true;
        // One frame ago, well inside the gap, so with gapCheck on each row meets the rule.
        pig->lastStrikeStep = pig->step - 1;
        const std::uint64_t before = lastSerial();
        // When the gap rule holds a strike back the call returns false, though the pose has
        // already changed. A caller can't take false to mean that nothing happened.
        const bool made = PlayerDoStrike(*pig, r.strikeDir, r.wantFrame == 16 ? kStrikeUp : kStrikeLevel);
        EXPECT_EQ(made, r.made);
        EXPECT_EQ(pig->pose(), r.wantFrame);
        EXPECT_EQ(strikesSince(before).size(), r.made ? 1u : 0u);
    }
}

TEST_F(FighterTest, AHeldRatIsThrownAndThePigTurnsAtTheStanceReset) {
    Character& rat = w().create<Character>(pig->x - 40, pig->y);
    pig->hookedEnemy = rat.handle();
    // The pig faces the rat on its left, so the press to the right below is a turn away from it,
    // which throws the rat over instead of striking.
    pig->dir = -1;
    const double ratX = rat.x, ratY = rat.y;
    const std::uint64_t before = lastSerial();
    tap(engine::key::Right);
    EXPECT_TRUE(strikesSince(before).empty());
    EXPECT_FALSE(pig->hookedEnemy);
    EXPECT_EQ(pig->pose(), pose::kThrowBack);
    // The throw moves the rat at once, 16 px to the right and 32 px up, and gives it an upward
    // speed of 10.
    EXPECT_EQ(rat.x, ratX + 16);
    EXPECT_EQ(rat.y, ratY - 32);
    EXPECT_EQ(rat.vSpeed, 10);
    // The pig keeps facing left while the throw pose lasts. Its turn is put off to the stance
    // reset, which falls within the two frames stepped between the last two checks.
    EXPECT_EQ(pig->dir, -1);
    t->step(12);
    EXPECT_EQ(pig->dir, -1);
    t->step(2);
    EXPECT_EQ(pig->dir, 1);
}

TEST_F(FighterTest, AStrikeGoesSoonAfterItsMakingAndTheNextHasANewerId) {
    const std::uint64_t before = lastSerial();
    tap(engine::key::Left);
    auto made = strikesSince(before);
    ASSERT_EQ(made.size(), 1u);
    const engine::Handle h = made[0]->handle();
    // Copied now, because the strike is gone before the ids are compared and its pointer must not
    // be read then.
    const long long id = made[0]->strikeid;
    EXPECT_GT(id, 0);
    // Alarm 0 fires the frame after its making and arms alarm 1 with `duration` in that
    // same alarm pass, so the strike goes in the fifth frame after it was made.
    t->step(3);
    // The tap already ran one frame after the making, so three more make four and the strike still
    // lives; the next step is the fifth, and it is gone.
    EXPECT_TRUE(w().exists(h));
    t->step(1);
    EXPECT_FALSE(w().exists(h));
    t->step(10);
    tap(engine::key::Left);
    made = strikesSince(before);
    ASSERT_FALSE(made.empty());
    // The mark is still the one from before the first strike, so the newest is taken from the back
    // of the list.
    EXPECT_GT(made.back()->strikeid, id);
}
