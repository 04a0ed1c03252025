/*
 * Checks the angle and side helpers against tables of inputs and expected results. Angles are in
 * degrees, with 0 to the right and 90 up, and sides come back as 1 for right and -1 for left. The
 * helpers differ in how they treat angles outside 0 to 360, so several rows lie below 0 or above
 * 360. The failing input is streamed into the message in the looped checks, which tells the rows
 * apart.
 */
#include "game/base/directions.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"

namespace {

TEST(Directions, DirFacesRightOnlyWhenTheSecondPositionIsFurtherRight) {
    struct Case {
        double x1, x2;
        int dir;
    };
    // The comparison is strict, so a tie counts as left: 5 and 5 give -1.
    for (const Case c : {Case{0, 10, 1}, Case{10, 0, -1}, Case{5, 5, -1}, Case{-3.5, -3.25, 1}}) {
        EXPECT_EQ(game::Dir(c.x1, c.x2), c.dir) << c.x1 << " " << c.x2;
        EXPECT_EQ(game::DirFromDistance(c.x1, c.x2), c.dir) << c.x1 << " " << c.x2;
    }
    EXPECT_DOUBLE_EQ(game::Dist(3, -4.5), 7.5);
    EXPECT_DOUBLE_EQ(game::Dist(-4.5, 3), 7.5);
}

TEST(Directions, NormalizedAngleKeepsFractionsAndLandsInRange) {
    struct Case {
        double in, out;
    };
    for (const Case c : {Case{-30, 330}, Case{725, 5}, Case{-720, 0}, Case{360, 0}, Case{359.5, 359.5},
                         Case{-0.25, 359.75}}) {
        const double n = game::NormalizedAngle(c.in);
        EXPECT_NEAR(n, c.out, 1e-9) << c.in;
        EXPECT_GE(n, 0) << c.in;
        EXPECT_LT(n, 360) << c.in;
    }
    EXPECT_LT(game::NormalizedAngle(-1e-15), 360);  // would round up to 360 itself
    // NaN compares unequal to everything, itself included, so this fails if a NaN gets through
    // instead of becoming 0.
    EXPECT_EQ(game::NormalizedAngle(std::nan("")), 0);
}

TEST(Directions, HalfPlaneTestsLeaveTheBoundaryOut) {
    struct Case {
        double a;
        int dir;
        bool up, down, left, right;
    };
    // At 90 and 270 neither left nor right holds, yet DirFromAngle still has to pick a side and
    // gives 1.
    const Case cases[] = {
        {0, 1, false, false, false, true},   {45, 1, true, false, false, true},
        {90, 1, true, false, false, false},  {135, -1, true, false, true, false},
        {180, -1, false, false, true, false}, {225, -1, false, true, true, false},
        {270, 1, false, true, false, false}, {315, 1, false, true, false, true},
        {-90, 1, false, true, false, false}, {-180, -1, false, false, true, false},
        {450, 1, true, false, false, false}, {-45, 1, false, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::DirFromAngle(c.a), c.dir) << c.a;
        EXPECT_EQ(game::DirectionUp(c.a), c.up) << c.a;
        EXPECT_EQ(game::DirectionDown(c.a), c.down) << c.a;
        EXPECT_EQ(game::DirectionLeft(c.a), c.left) << c.a;
        EXPECT_EQ(game::DirectionRight(c.a), c.right) << c.a;
    }
}

TEST(Directions, AngleDirectionTurnsTheShortWayWithoutNormalising) {
    struct Case {
        double from, to;
        int sense;
    };
    // A gap of exactly 180 turns positive from either end: 10 to 190 and 190 to 10 both give 1.
    // From 10 to 200 is 190 one way and 170 the other, hence -1.
    const Case cases[] = {
        {10, 190, 1},  {10, 200, -1}, {350, 10, 1},  {10, 350, -1}, {10, 20, 1},   {20, 10, -1},
        {190, 10, 1},  {30, 30, 1},   {200, 10, 1},  {-10, 10, 1},  {0, 400, -1},  // 400 is not taken as 40
    };
    for (const Case& c : cases) EXPECT_EQ(game::AngleDirection(c.from, c.to), c.sense) << c.from << " -> " << c.to;
}

TEST(Directions, BounceOffAngleReflectsAboutTheNormalUnnormalised) {
    // The results fit 2 * normal - angle - 180: here 180 - 30 - 180 = -30, which is left negative
    // and not brought up to 330.
    EXPECT_DOUBLE_EQ(game::BounceOffAngle(30, 90), -30);
    EXPECT_DOUBLE_EQ(game::BounceOffAngle(270, 90), -270);  // falling straight down bounces straight up
    EXPECT_DOUBLE_EQ(game::BounceOffAngle(0, 180), 180);    // a wall on the right sends it back left
}

TEST(Directions, ImageAngleMirrorsUnlessTheScaleIsExactlyOne) {
    engine::Instance self;
    self.imageAngle = 30;
    EXPECT_DOUBLE_EQ(game::ImageAngle(self), 30);
    EXPECT_DOUBLE_EQ(game::ImageAngle(self, 10), 10);
    self.imageXscale = -1;
    // Mirroring takes the angle from 180, so 30 becomes 150 and the explicit 10 below becomes 170.
    EXPECT_DOUBLE_EQ(game::ImageAngle(self), 150);
    EXPECT_DOUBLE_EQ(game::ImageAngle(self, 10), 170);
    self.imageXscale = 2;  // not mirrored, but not 1 either
    EXPECT_DOUBLE_EQ(game::ImageAngle(self), 150);
}

}  // namespace
