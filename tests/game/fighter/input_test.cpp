// The fighter's input road: swipes on touch editions, the network copy of the presses,
// and the taunt of a long-held direction.
#include "fighter_fixture.h"
#include "game/fighter/input_translation.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

class TouchFighterTest : public FighterTest {
protected:
    TouchFighterTest() : FighterTest("mobile") {}
    // A finger at a room point (the touch reads room coordinates through the view).
    void touch(double rx, double ry, bool down) {
        const engine::View& v = w().view();
        w().input().injectTouch(0, v.toScreenX(rx), v.toScreenY(ry), down);
    }
};

}  // namespace

TEST_F(TouchFighterTest, ASwipeUpPastTheThresholdJumpsOnceAndLessIsATap) {
    for (double moved : {18.0, 19.0}) {
        SCOPED_TRACE(moved);
        ASSERT_TRUE(stepUntilLanded());
        t->step(20);
        const double x = 900, y = 500;
        touch(x, y, true);
        t->step(1);
        // The touch strikes toward its side first.
        EXPECT_EQ(pig->lastStrikeStep, pig->step);
        EXPECT_EQ(pig->dir, 1);
        touch(x, y - moved, true);
        t->step(1);
        EXPECT_EQ(pig->midAir, moved > kSwipeThreshold);
        if (moved > kSwipeThreshold) {
            touch(x, y - moved - 80, true);  // further up: still the one swipe, no second jump
            t->step(1);
            EXPECT_FALSE(pig->flip);
            EXPECT_FALSE(pig->secondJumpUsed);
        }
        touch(x, y - (moved > kSwipeThreshold ? moved + 80 : moved), false);
        t->step(1);
        EXPECT_EQ(pig->midAir, moved > kSwipeThreshold);  // nor does the release add one
        EXPECT_FALSE(pig->flip);
    }
}

TEST_F(TouchFighterTest, TouchEditionsNeverTaunt) {
    t->step(30);
    holdFor(engine::key::Right, 40);
    t->step(1);
    EXPECT_FALSE(pig->taunt);
    EXPECT_EQ(pig->holdOf(KeyRight), 0);
}

TEST_F(FighterTest, PressesAreCopiedForThePeer) {
    key(engine::key::Left, true);
    t->step(1);
    EXPECT_TRUE(pig->mpInput(KeyLeft));
    EXPECT_FALSE(pig->mpInput(KeyRight));
    key(engine::key::Left, false);
    t->step(1);
    EXPECT_FALSE(pig->mpInput(KeyLeft));
    t->step(20);
    key('W', true);  // every key set acts in the fight room
    t->step(1);
    key('W', false);
    EXPECT_TRUE(pig->mpInput(KeyUp));
    EXPECT_TRUE(pig->midAir);
}

TEST_F(FighterTest, HoldingTheFacingDirectionMoreThanHalfASecondTaunts) {
    for (int frames : {30, 31}) {
        SCOPED_TRACE(frames);
        t->step(30);
        holdFor(engine::key::Right, frames);
        EXPECT_EQ(pig->dir, 1);
        t->step(1);  // the taunt starts in the draw of a rest frame
        EXPECT_EQ(pig->taunt, frames > 30);
        if (pig->taunt) {
            EXPECT_EQ(pig->holdOf(KeyRight), 0);
        }
        // A taunt runs its strip twice over and ends.
        t->step(120);
        EXPECT_FALSE(pig->taunt);
    }
}

TEST_F(FighterTest, APressBeforeTheFirstThirtyFramesIsIgnored) {
    t.restart();
    ASSERT_EQ(w().roomName(), "RoomGame");
    Player* fresh = w().first<Player>();
    ASSERT_NE(fresh, nullptr);
    tap(engine::key::Up);
    EXPECT_FALSE(fresh->midAir);
    EXPECT_EQ(fresh->pose(), pose::kStand);
}
