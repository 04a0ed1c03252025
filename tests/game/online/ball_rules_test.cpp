// The ball's rules on a real volleyball court: bounces and points, the halves, strikes,
// weapons and rockets made by the test, the touch limit, two balls and the ceiling.
#include <cmath>
#include <string>

#include "court_fixture.h"
#include "engine/core/world.h"
#include "game/base/directions.h"
#include "engine/core/math.h"
#include "game/enemies/Firework.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/online/ScoreLine.h"

namespace {

using namespace court;
using game::Ball;
using game::BallMode;
using testing_support::PlayCount;

// A ball high over the middle of the court, after its first frame, with the speed cap at 25.
Ball& FlyingBall(TestGame& t) {
    // Set before the ball is made, so that its first frame already runs under this cap.
    Match(t).maxSpeed = 25;
    Ball& b = BallAt(t, 640, 250);
    t->step(1);
    return b;
}

TEST(BallRules, ARestingBallGivesTheOtherHalfAPointOnItsEleventhBounceAndTheMiddleIsRight) {
    struct Case {
        const char* what;
        double x;
        int side, p1, p2;
    };
    // The point goes to the side opposite the ball: on the left half side is -1, the owner is p1
    // and p2 scores. At x 640 the ball counts as right, so p1 scores.
    const Case cases[] = {
        {"left half: a point for slot 1", 120, -1, 0, 1},
        {"the exact middle counts right: a point for slot 0", 640, 1, 1, 0},
        {"right half: a point for slot 0", 1160, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(Start());
        ASSERT_TRUE(Enter(t));
        BallMode& m = Match(t);
        Ball& b = BallAt(t, c.x, Ground(t) - 32);
        // The handle can still be asked about after the ball is freed, when the reference b may no
        // longer be used.
        const engine::Handle h = b.handle();
        t->step(1);
        ASSERT_TRUE(t->exists(h));
        EXPECT_EQ(b.side, c.side);
        EXPECT_EQ(b.owner, c.side == 1 ? m.p2 : m.p1);
        const int maxBounces = b.maxBounces;  // the ball is freed once it has gone
        int lastBounces = 0;
        // The count is copied before each step because the ball can't be read after its last one.
        // It therefore holds the bounces at the start of the final frame, and equals maxBounces if
        // the very next bounce ended the rally. The limit of 600 frames turns a ball that never
        // scores into a failure instead of an endless loop.
        for (int frames = 0; frames < 600 && t->exists(h); ++frames) {
            lastBounces = b.bounces;
            t->step(1);
        }
        EXPECT_FALSE(t->exists(h)) << "the resting ball never gave its point";
        EXPECT_EQ(lastBounces, maxBounces) << "the 11th bounce ends the rally, not an earlier one";
        EXPECT_EQ(m.p1score, c.p1);
        EXPECT_EQ(m.p2score, c.p2);
        // The full wait is still there: the countdown to the next serve has not begun to run on
        // the frame of the point.
        EXPECT_EQ(m.respawn, m.spawnTime);
        EXPECT_EQ(PlayCount(*t, "snd_pop"), 1);
    }
}

TEST(BallRules, StrikesSendTheBallByTheirKind) {
    struct Case {
        const char* what;
        double dx, dy;  // the strike's place from the ball
        bool vertical;
        double speedBefore, speedAfter;
        double tolerance;
    };
    // In the second case 24 + 3 + 2 would be 29, so the cap of 25 decides. The tolerance is 1e-6
    // where the speed is set or capped outright, and wider where the result is only approximate.
    const Case cases[] = {
        {"clean: at least 12, then 2 forward", -30, 0, false, 0, 14, 0.6},
        {"clean on a fast ball: +3 +2, capped at maxSpeed", -30, 0, false, 24, 25, 1e-6},
        {"weak: at least 8, then 3 forward", -30, 50, false, 0, 10.6, 0.8},
        {"vertical on a slow ball: straight up at 5", 0, 20, true, 0, 5, 1e-6},
        {"vertical on a fast ball: 2 faster", 0, 20, true, 10, 12, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(Start());
        ASSERT_TRUE(Enter(t));
        Ball& b = FlyingBall(t);
        b.setMotion(0, c.speedBefore);
        // A count other than zero, so that the reset by the strike can be seen.
        b.bounces = 4;
        game::PlayerStrike& s = t->create<game::PlayerStrike>(b.x + c.dx, b.y + c.dy);
        s.dir = 1;
        if (c.vertical) {
            // A vertical strike is set up by both its sprite and its direction, where 90 points
            // straight up.
            s.sprite = t->sprites().find("sprite_strike_vertical");
            s.setDirection(90);
        }
        const engine::Handle strike = s.handle();
        t->step(1);
        EXPECT_NEAR(b.speed(), c.speedAfter, c.tolerance);
        EXPECT_EQ(b.bounces, 0);
        EXPECT_EQ(b.ignore, 10);
        EXPECT_FALSE(t->exists(strike)) << "the strike is used up on the ball";
        if (c.vertical) {
            EXPECT_NEAR(b.direction(), 90, 1e-6);
        } else {
            // Directions run from 0 to 360 with 0 pointing right, so the right-hand half wraps
            // around and needs two ranges.
            EXPECT_TRUE(b.direction() < 90 || b.direction() > 270) << "sent forward, got " << b.direction();
        }
    }
}

TEST(BallRules, AStrikeWithinTenFramesOfTheLastPassesThroughAndLivesOn) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    Ball& b = FlyingBall(t);
    // The value a strike leaves behind, so the ball behaves as if it had been hit just now.
    b.ignore = 10;
    const double before = b.speed();
    // The same offset as the clean strike in the test above, so only the ignore count can make
    // this one miss.
    game::PlayerStrike& s = t->create<game::PlayerStrike>(b.x - 30, b.y);
    const engine::Handle strike = s.handle();
    t->step(1);
    EXPECT_TRUE(t->exists(strike));
    // The two speeds simply add up because the ball is falling straight down, in line with
    // gravity.
    EXPECT_NEAR(b.speed(), before + Match(t).ballGrav, 1e-6) << "only gravity moved the ball";
}

TEST(BallRules, ADownwardSwingAddsNineUncappedWhileALevelOneAddsSix) {
    struct Case {
        int vdir;
        double gain;
    };
    // From a speed of 20, both gains pass the cap of 25: the downward swing reaches 29 and the
    // other two reach 26.
    for (const Case& c : {Case{1, 9}, Case{0, 6}, Case{-1, 6}}) {
        SCOPED_TRACE("vdir " + std::to_string(c.vdir));
        TestGame t(Start());
        ASSERT_TRUE(Enter(t));
        Ball& b = FlyingBall(t);
        b.setMotion(0, 20);
        game::PogoStick& stick = t->create<game::PogoStick>(b.x - 10, b.y);
        stick.damageEnemy = true;
        stick.vdir = c.vdir;
        // Called directly instead of through a frame, so gravity adds nothing and the results can
        // be compared exactly.
        game::BallHitByWeapon(b, stick);
        EXPECT_NEAR(b.speed(), 20 + c.gain, 1e-6) << "the weapon's push is not capped";
        // With 0 to the right and 90 up, 315 is down and forward, 25 a flat rise and 65 a steep
        // one.
        const double expected = c.vdir == 1 ? 315 : (c.vdir == 0 ? 25 : 65);
        EXPECT_NEAR(b.direction(), expected, 1e-6);
        EXPECT_EQ(b.ignore, 10);
        EXPECT_EQ(testing_support::LogCount(*t, "STRIKE VDIR: " + std::to_string(c.vdir)), 1);
        stick.damageEnemy = false;
        const double now = b.speed();
        game::BallHitByWeapon(b, stick);
        EXPECT_NEAR(b.speed(), now, 1e-9) << "a weapon that is not swinging leaves the ball";
    }
}

TEST(BallRules, ARocketThrowsTheBallAwayAtMaxSpeedAndGoesOff) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    m.maxSpeed = 25;
    Ball& b = BallAt(t, 640, 250);
    game::Firework& rocket = t->create<game::Firework>(600, 250);
    // Position and speed are set again after creation, so the rocket hangs still, level with the
    // ball and 40 pixels to its left.
    rocket.x = 600;
    rocket.y = 250;
    rocket.setSpeed(0);
    ASSERT_TRUE(t.stepUntil([&] { return rocket.hadCollision; }, 3, "the rocket meeting the ball"));
    // Allows for one frame of gravity, which can take at most ballGrav off the speed of a ball
    // thrown at the cap.
    EXPECT_GE(b.speed(), 25 - 1e-6 - m.ballGrav);
    EXPECT_TRUE(b.direction() < 90 || b.direction() > 270) << "away from the rocket, got " << b.direction();
    EXPECT_GE(PlayCount(*t, "snd_explosion"), 1);
}

TEST(BallRules, ARocketsRiderThrowsTheBallAtTwentyAndSpendsItsRocket) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    Match(t).maxSpeed = 25;
    game::Firework& rocket = t->create<game::Firework>(300, 0);
    rocket.x = 300;
    rocket.y = 120;
    rocket.setSpeed(0);
    t->step(1);
    // The rider is a separate object that the rocket refers to through buddy, so it is looked up
    // and checked before its position is used.
    auto* rider = t->get<game::FireworkBuddy>(rocket.buddy);
    ASSERT_NE(rider, nullptr);
    // The rocket must not have gone off yet, or the wait below would end at once without the rider
    // having met the ball.
    ASSERT_FALSE(rocket.hadCollision);
    // Just behind the rider, out of the rocket's reach.
    Ball& b = BallAt(t, rider->x + 20, rider->y + 20);
    ASSERT_TRUE(t.stepUntil([&] { return rocket.hadCollision; }, 2, "the rider meeting the ball"));
    EXPECT_GE(b.speed(), 20 - Match(t).ballGrav);
    // The cap of 25 is what separates the two blasts: a direct rocket hit would reach it, while
    // the rider's throw stays near 20.
    EXPECT_LT(b.speed(), 25) << "the rider's blast, not the rocket's";
    // The ball starts 20 right of and 20 below the rider, a direction of 315. Both may have moved
    // by now, hence the wide tolerance of 30 degrees.
    EXPECT_NEAR(b.direction(), engine::PointDirection(rider->x, rider->y, b.x, b.y), 30);
}

TEST(BallRules, TheFifthTouchOnAHalfKillsItsFighterAndPopsTheBallOnce) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    // Has to come before the ball's first frame, after which the ball holds this many touches for
    // its half. The count runs down: four touches leave 1, and the fifth ends the rally.
    m.maxHits = 5;
    Ball& b = BallAt(t, 300, 250);
    t->create<game::ScoreLine>(640, Ground(t) + 12);
    t->step(1);
    ASSERT_EQ(b.side, -1);
    ASSERT_EQ(b.hits, 5);
    for (int i = 0; i < 4; ++i) game::BallAddHit(b);
    EXPECT_EQ(b.hits, 1);
    EXPECT_FALSE(Fighter(t, 0).dead);
    game::BallAddHit(b);
    EXPECT_TRUE(Fighter(t, 0).dead);
    // No frame is stepped after the fatal touch, so the destroyed ball can still be read here.
    EXPECT_TRUE(b.destroyed());
    EXPECT_EQ(m.p2score, 1);
    EXPECT_EQ(PlayCount(*t, "snd_pop"), 1) << "the rally's end popped it; the touch must not pop it again";
    EXPECT_EQ(m.respawn, m.spawnTime);
}

TEST(BallRules, TwoBallsEndTogetherAndTheNextServeBringsOneBeforeEachFighter) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    m.balls = 2;
    game::StartWolfieBall(*t);
    ASSERT_EQ(t->count<Ball>(), 2);
    // Counts the balls standing exactly 96 pixels to either side of a fighter. The exact
    // comparison works because the balls are checked right after the serve, before they drift
    // sideways.
    auto before = [&](int slot) {
        const double fx = Fighter(t, slot).x;
        int n = 0;
        for (Ball* b : t->all<Ball>()) n += std::abs(b->x - fx) == 96;
        return n;
    };
    EXPECT_EQ(before(0), 1);
    EXPECT_EQ(before(1), 1);
    std::vector<Ball*> balls = t->all<Ball>();
    EXPECT_EQ(balls[0]->index, 0);
    EXPECT_EQ(balls[1]->index, 1);
    t->step(1);  // each ball takes its half
    // Only the first ball is brought to its limit. The second has done nothing to end the rally,
    // so its removal shows that one point clears the court.
    balls[0]->bounces = balls[0]->maxBounces;
    balls[0]->y = Ground(t);  // one more bounce
    t->step(1);
    EXPECT_EQ(t->count<Ball>(), 0) << "a point ends the rally for both balls";
    // The sum is checked because two balls must not give a point each.
    EXPECT_EQ(m.p1score + m.p2score, 1);
    // Waits for the serve countdown with two frames to spare, and stops on the first frame that
    // has a ball, while the distances are still exact.
    ASSERT_TRUE(t.stepUntil([&] { return t->count<Ball>() > 0; }, m.spawnTime + 2, "the next serve"));
    EXPECT_EQ(t->count<Ball>(), 2);
    EXPECT_EQ(before(0), 1);
    EXPECT_EQ(before(1), 1);
}

TEST(BallRules, TheCeilingIsTheViewsTopOnEveryWindowShape) {
    struct Case {
        const char* what;
        int w, h;
    };
    // The shapes are compared with 16:9 by cross-multiplying: 840 x 9 = 7560 is more than 360 x 16
    // = 5760, so the view is wide and its top lies below 0 on the y axis. For 640 x 480 it is 5760
    // against 7680, so the top is above it. 320 x 180 is equal and takes neither branch.
    for (const Case& c : {Case{"21:9", 840, 360}, Case{"4:3", 640, 480}, Case{"16:9", 320, 180}}) {
        SCOPED_TRACE(c.what);
        TestGame t(Start("steam", c.w, c.h));
        ASSERT_TRUE(Enter(t));
        t->step(2);
        const double top = t->view().top();
        // The view stands on the room's floor: its top moves with the window's shape.
        if (c.w * 9 > c.h * 16) {
            EXPECT_GT(top, 0);
        } else if (c.w * 9 < c.h * 16) {
            EXPECT_LT(top, 0);
        }
        Ball& b = BallAt(t, 640, top + 20);
        // Almost straight up at 20 per frame from 20 below the top, so the ball meets the ceiling
        // within one frame.
        b.setMotion(80, 20);
        t->step(1);
        EXPECT_EQ(b.bounces, 1);
        EXPECT_TRUE(game::DirectionDown(b.direction())) << "turned back down, got " << b.direction();
        // The ball is first set to touch the ceiling from below, then moved on by its new downward
        // speed in the same frame.
        EXPECT_NEAR(b.y, top + b.halfSize + b.vspeed(), 1e-6) << "put back under the view's top";
        // A ball caught at the ceiling would bounce on every frame, and twelve more frames are
        // enough to use up its bounces and remove it.
        for (int i = 0; i < 12; ++i) t->step(1);
        EXPECT_TRUE(t->exists(b.handle())) << "it stuck at the ceiling and bounced out its point";
        EXPECT_GT(b.y, top + b.halfSize);
    }
}

}  // namespace
