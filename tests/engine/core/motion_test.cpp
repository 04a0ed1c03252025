/*
 * Checks the built-in motion and animation of instances against values worked out by hand, along
 * with the direction and length functions. The tests set speeds, gravity, friction or an image
 * index on a bare instance, step a headless world a known number of frames and read the result.
 * Angles are in degrees, counter-clockwise from the right, while y grows downwards, so up is 90
 * and has a negative vspeed.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
class Mover : public Instance {
    BB_OBJECT(Mover, Instance)
};
}  // namespace

TEST(Motion, SpeedAndDirectionRules) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    auto& m = w.create<Mover>(0, 0);
    m.setDirection(450);
    EXPECT_DOUBLE_EQ(m.direction(), 90);
    m.setDirection(-90);
    EXPECT_DOUBLE_EQ(m.direction(), 270);
    m.setMotion(90, 2);  // 90 is up on a y-down screen
    EXPECT_DOUBLE_EQ(m.hspeed(), 0);
    EXPECT_DOUBLE_EQ(m.vspeed(), -2);
    m.setMotion(0, -3);  // a negative speed keeps its direction
    EXPECT_DOUBLE_EQ(m.direction(), 0);
    EXPECT_DOUBLE_EQ(m.speed(), -3);
    EXPECT_DOUBLE_EQ(m.hspeed(), -3);
    w.step(1);
    EXPECT_DOUBLE_EQ(m.x, -3);
    EXPECT_DOUBLE_EQ(m.xprevious, 0);
    m.setHspeed(0);
    m.setVspeed(4);
    EXPECT_DOUBLE_EQ(m.direction(), 270);
    // Adds 3 to the right to the 4 already pointing down: a 3-4-5 triangle, so speed 5.
    m.motionAdd(0, 3);
    EXPECT_DOUBLE_EQ(m.speed(), 5);
}

TEST(Motion, GravityAndFriction) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    auto& m = w.create<Mover>(0, 0);
    m.gravity = 0.5;  // pulls down (270) by default
    // Gravity is added before the move: vspeed 0.5 then 1.0, so y is 0.5 then 1.5.
    w.step(2);
    EXPECT_DOUBLE_EQ(m.vspeed(), 1.0);
    EXPECT_DOUBLE_EQ(m.y, 1.5);
    auto& f = w.create<Mover>(0, 0);
    f.setHspeed(1);
    f.friction = 0.4;
    // Speed goes 0.6, 0.2, then stops at 0 instead of -0.2.
    w.step(3);
    EXPECT_DOUBLE_EQ(f.speed(), 0);  // never reversed by friction
    EXPECT_NEAR(f.x, 0.6 + 0.2, 1e-9);
}

namespace {
class Anim : public Instance {
    BB_OBJECT(Anim, Instance)
    int ends = 0;
    void onAnimationEnd() override { ++ends; }
};
}  // namespace

TEST(Motion, AnimationWrapsAndTheDrawnFrameIsTheFloor) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    SpriteInfo info;
    info.name = "strip";
    info.frames = 4;
    info.width = info.height = 8;
    const int s = w.sprites().addSolid(info, kWhite);
    auto& a = w.create<Anim>(0, 0);
    a.sprite = s;
    a.imageSpeed = 0.5;
    w.step(3);
    EXPECT_DOUBLE_EQ(a.imageIndex, 1.5);
    EXPECT_EQ(a.frame(), 1);
    w.step(5);  // 4.0 wraps to 0
    EXPECT_EQ(a.ends, 1);
    EXPECT_EQ(a.frame(), 0);
    // Floor 6, modulo 4 frames, is 2; below, -0.5 floors to -1 and wraps to 3.
    a.imageIndex = 6.7;
    EXPECT_EQ(a.frame(), 2);
    a.imageIndex = -0.5;
    EXPECT_EQ(a.frame(), 3);
}

TEST(Math, DirectionsAndLengths) {
    EXPECT_DOUBLE_EQ(PointDirection(0, 0, 10, 0), 0);
    EXPECT_DOUBLE_EQ(PointDirection(0, 0, 0, -10), 90);
    EXPECT_DOUBLE_EQ(PointDirection(0, 0, -10, 0), 180);
    EXPECT_DOUBLE_EQ(PointDirection(0, 0, 0, 10), 270);
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_NEAR(LengthdirX(10, 60), 5, 1e-9);
    EXPECT_NEAR(LengthdirY(10, 90), -10, 1e-9);
}
