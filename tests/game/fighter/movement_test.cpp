// The pig's jumps, slams, landings, the top of the view and the resting dead body.
#include <algorithm>

#include "engine/audio/mixer.h"
#include "fighter_fixture.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

// Plays of `name` recorded since the mixer's log was last cleared.
std::vector<engine::PlayRecord> PlaysOf(engine::World& w, const std::string& name) {
    // The records are copied out, so the list stays usable after a later ClearPlays. A mixer that
    // does not record gives an empty list, which reads the same as no plays.
    std::vector<engine::PlayRecord> out;
    auto* rec = dynamic_cast<engine::RecordingMixer*>(&w.mixer());
    if (!rec) return out;
    for (const auto& p : rec->plays())
        if (p.name == name) out.push_back(p);
    return out;
}

// Called right before the steps under test, so that PlaysOf counts just the sounds made from there
// on. With a mixer that does not record it does nothing.
void ClearPlays(engine::World& w) {
    if (auto* rec = dynamic_cast<engine::RecordingMixer*>(&w.mixer())) rec->clearPlays();
}

}  // namespace

TEST_F(FighterTest, AJumpRisesAndLandsOnTheGroundLine) {
    key(engine::key::Up, true);
    t->step(1);
    key(engine::key::Up, false);
    EXPECT_TRUE(pig->midAir);
    EXPECT_FALSE(pig->canJump);
    // y grows downward, so the highest point is the smallest y. The press frame has already moved
    // the pig, so the search starts from there.
    double top = pig->y;
    int frames = 0;
    while (pig->midAir && frames < 200) {
        t->step(1);
        ++frames;
        top = std::min(top, pig->y);
    }
    // 14 px up, 0.55 less each frame: the peak is 26 rising frames up, the landing the 51st frame after.
    EXPECT_NEAR(ground() - top, 185.25, 1e-6);
    // Counted from the frame after the press. After 51 frames in all the pig is still 14 * 51 -
    // 0.55 * 1275 = 12.75 px up; the 52nd would carry it 1.3 px below the line, so it lands there
    // and y is set to the ground exactly.
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(pig->y, ground());
    EXPECT_TRUE(pig->canJump);
    EXPECT_EQ(pig->alarm[Player::kStanceAlarm], 5);
}

TEST_F(FighterTest, TheSecondJumpFlipsOnceAndAThirdPressDoesNothing) {
    tap(engine::key::Up);
    t->step(8);
    key(engine::key::Up, true);
    t->step(1);
    key(engine::key::Up, false);
    EXPECT_TRUE(pig->flip);
    EXPECT_TRUE(pig->secondJumpUsed);
    EXPECT_NEAR(pig->flipAngle, 360.0 / 14, 1e-9);
    // Every flip frame, the press's own first, spins and strikes with the flip spin.
    for (int i = 0; i < 13; ++i) {
        // The press frame was stepped above, so the first pass checks without stepping. The last
        // pass sees 13 * 360 / 14, about 334 degrees; the 14th frame, after the loop, ends the
        // flip with the angle at 0 rather than 360.
        if (i > 0) t->step(1);
        SCOPED_TRACE(i);
        EXPECT_NEAR(pig->imageAngle, pig->dir * (i + 1) * 360.0 / 14, 1e-6);
        EXPECT_EQ(pig->pose(), pose::kFlip);
        EXPECT_EQ(pig->lastStrike, pose::kFlip);
        EXPECT_EQ(pig->lastStrikeStep, pig->step);
    }
    t->step(1);
    EXPECT_FALSE(pig->flip);
    EXPECT_EQ(pig->imageAngle, 0);
    // A jump would raise vSpeed while gravity lowers it, so the value before the tap tells the two
    // apart.
    const double v = pig->vSpeed;
    tap(engine::key::Up);
    EXPECT_LT(pig->vSpeed, v);  // still falling: no third jump
}

TEST_F(FighterTest, ASlamFallsAtDoubleGravityAndLandsWithAStrike) {
    cfg().audio.soundLevel = 0.1;  // keeps the two landing gains apart under the mixer's clamp
    tap(engine::key::Up);
    t->step(20);
    key(engine::key::Down, true);
    t->step(1);
    key(engine::key::Down, false);
    ASSERT_TRUE(pig->slam);
    EXPECT_EQ(pig->pose(), pose::kSlamDive);
    const double v0 = pig->vSpeed;
    t->step(1);
    // Twice the ordinary 0.55 a frame.
    EXPECT_NEAR(pig->vSpeed - v0, -1.1, 1e-9);
    ClearPlays(w());
    // Strikes are counted from here, so whatever the pig struck earlier in the jump is left out
    // and the landing must add exactly one.
    const std::uint64_t before = lastSerial();
    ASSERT_TRUE(stepUntil([&] { return !pig->slam; }, 120, "the slam landing"));
    EXPECT_EQ(pig->pose(), pose::kSlamLand);
    EXPECT_TRUE(pig->duck);
    EXPECT_EQ(pig->y, ground());
    EXPECT_NEAR(camera().shake, 15, 1);
    const auto lands = PlaysOf(w(), "snd_land");
    ASSERT_EQ(lands.size(), 1u);
    // 0.15, against 0.1 for the plain landing: a slam has the factor 0.3 where a plain one has
    // 0.2.
    EXPECT_NEAR(lands[0].gain, 0.3 * 0.1 * 5, 1e-6);
    const auto strikes = strikesSince(before);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0]->idx, pose::kSlamLand);
}

TEST_F(FighterTest, ASlowSlamLandsWithoutSoundOrShake) {
    // From 3 px up at 1 px a frame, double gravity moves the pig 1 px and then 2.1, so three
    // frames are enough to land while the fall is still slow.
    pig->y = ground() - 3;
    pig->midAir = true;
    pig->slam = true;
    pig->vSpeed = -1;
    camera().shake = 0;
    ClearPlays(w());
    t->step(3);
    EXPECT_FALSE(pig->slam);
    EXPECT_EQ(pig->pose(), pose::kSlamLand);
    EXPECT_TRUE(PlaysOf(w(), "snd_land").empty());
    EXPECT_EQ(camera().shake, 0);
}

TEST_F(FighterTest, APlainHardLandingThuds) {
    cfg().audio.soundLevel = 0.1;
    pig->y = ground() - 3;
    pig->midAir = true;
    // 7 px in one frame covers the 3 px left, so a single step lands the pig.
    pig->vSpeed = -7;
    ClearPlays(w());
    t->step(1);
    const auto lands = PlaysOf(w(), "snd_land");
    ASSERT_EQ(lands.size(), 1u);
    EXPECT_NEAR(lands[0].gain, 0.2 * 0.1 * 5, 1e-6);
}

TEST_F(FighterTest, AJumpPressedJustBeforeLandingIsAGroundJump) {
    // The first row ends its frame 21 px up and gets the jump back. The second ends 22 px up, also
    // within 24, but falls one unit slower and does not, so nearness alone is not enough. The
    // third is still 31 px up.
    struct Row {
        double height, vSpeed;
        bool rearmed;
    } rows[] = {{30, -9, true}, {30, -8, false}, {40, -9, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.height);
        pig->y = ground() - r.height;
        pig->vSpeed = r.vSpeed;
        pig->midAir = true;
        pig->canJump = false;
        // Both jumps count as spent, so the press below can jump only if the fall has given the
        // jump back.
        pig->secondJumpUsed = true;
        pig->flip = false;
        t->step(1);  // falls to within 24 px (or not) of the ground
        EXPECT_EQ(pig->canJump, r.rearmed);
        if (!r.rearmed) {
            ASSERT_TRUE(stepUntil([&] { return !pig->midAir; }, 200, "the pig landing"));
            continue;
        }
        key(engine::key::Up, true);
        t->step(1);
        key(engine::key::Up, false);
        EXPECT_FALSE(pig->flip);  // a full jump, not the flip of a second one
        // The press frame moves the pig first and takes gravity off afterwards: 14 - 0.55 = 13.45.
        EXPECT_NEAR(pig->vSpeed, pig->jumpSpeed - pig->grav, 1e-9);
        ASSERT_TRUE(stepUntil([&] { return !pig->midAir; }, 200, "the pig landing"));
    }
}

TEST_F(FighterTest, TheTopOfTheViewPushesThePigBackDown) {
    const double top = camera().vTop;
    pig->y = top - 5;
    pig->midAir = true;
    pig->vSpeed = 12;
    t->step(1);
    EXPECT_EQ(pig->y, top - 5 + 10);
    // The upward 12 is replaced by 10 downward before the move, so y grows by 10 in the same frame
    // and gravity then makes the speed -10.55.
    EXPECT_NEAR(pig->vSpeed, -10 - pig->grav, 1e-9);
}

TEST_F(FighterTest, TheDeadBodyRestsUnderTheGroundLine) {
    PlayerDies(*pig);
    EXPECT_TRUE(pig->dead);
    EXPECT_EQ(pig->hp, 0);
    EXPECT_EQ(pig->imageAngle, -90 * pig->dir);
    EXPECT_EQ(pig->vSpeed, 8);
    // Death throws the body upward, so it has to rise and fall before it rests. The limit of 200
    // frames makes a body that never settles fail here instead of looping forever.
    ASSERT_TRUE(stepUntil([&] { return pig->reallyDead; }, 200, "the body coming to rest"));
    EXPECT_EQ(pig->y, ground() + 32);
    t->step(10);
    EXPECT_EQ(pig->y, ground() + 32);
    EXPECT_EQ(pig->vSpeed, 0);
    EXPECT_EQ(pig->imageAngle, 0);  // righted as it fell
}
