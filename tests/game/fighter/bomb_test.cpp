// The bomb: caught from its carrier with a fuse of 120 frames, going off in the hand or
// thrown in time; its bounces and the fuse that follows the second; kicks and uppercuts;
// the blast that spares a pig who sent it; a carried bomb shot down; a room that ends first.
#include <gtest/gtest.h>

#include "game/base/Boom.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/hits.h"
#include "game/fighter/ProjectileBomb.h"
#include "items_fixture.h"

using namespace game;
using fighter_test::ItemsTest;

namespace {

// Each test builds its bomb by hand in the state it needs, as carried, falling or struck, instead
// of waiting for play to bring it about. carriedBomb and release are used in that order: the first
// ties the bomb to an enemy and holds it still, the second undoes those ties so that it falls and
// can be caught.
class BombTest : public ItemsTest {
protected:
    // A stand-in parrot: an enemy carrying a bomb high above the pig's right.
    Enemy& carrier(double x) { return w().create<Enemy>(x, ground() - 260); }
    // Places the bomb 40 px below its carrier, so 220 px above the ground. Owner and lastOwner
    // both name the carrier, but release clears just the first: the bomb still knows who had it
    // last.
    ProjectileBomb& carriedBomb(Enemy& parrot) {
        auto& b = w().create<ProjectileBomb>(parrot.x, parrot.y + 40);
        b.owner = b.lastOwner = parrot.handle();
        b.ignoreFor = 60;
        b.setSpeed(0);
        return b;
    }
    // The carrier lets go: the bomb falls on its own.
    void release(ProjectileBomb& b) {
        // Ownership and the 60 frames of ignoreFor are cleared together. The tests let go after a
        // few frames, when most of that count would still be running while the bomb falls to the
        // pig.
        b.owner = engine::noone;
        b.dropped = true;
        b.catchable = true;
        b.grav = 0.22;
        b.ignoreFor = 0;
        b.setDirection(270);  // straight down: an exactly level travel would not fall
    }
    // The flag alone would also be true for some other item in the hand, so the handle has to
    // match as well.
    bool held(const ProjectileBomb& b) { return pig->hasProjectile && pig->projectile == b.handle(); }
};

}  // namespace

TEST_F(BombTest, ACaughtBombGoesOffInTheHandAfter120FramesUnlessThrownInTime) {
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown back in time" : "kept in the hand");
        // Both rounds use the same pig, and the first one costs it a hit point. Without this reset
        // the second round would start from 9 and its check for 10 would fail.
        pig->hp = 10;
        pig->canBeDamaged = true;
        pig->dir = 1;
        Enemy& parrot = carrier(pig->x + 70);
        ProjectileBomb& bomb = carriedBomb(parrot);
        // The bomb is destroyed in both rounds, after which the reference must not be used. The
        // handle can still be asked about through exists.
        const engine::Handle b = bomb.handle();
        t->step(3);
        release(bomb);
        // It falls in front of the pig; a strike toward it catches it.
        ASSERT_TRUE(stepUntil([&] { return bomb.y > pig->y - 60; }, 120, "the bomb falling to the pig's hand"));
        // Checked before the key press so that a pig unable to catch is reported with its state,
        // rather than as a timeout of the catch below.
        ASSERT_TRUE(PlayerCanCatch(*pig, 1)) << "pose " << pig->pose() << " air " << pig->inAir() << " items " << w().count<ProjectileAxe>() << " has " << pig->hasProjectile << " ctl " << pig->controllable;
        press(39);
        ASSERT_TRUE(stepUntil([&] { return held(bomb); }, 8, "the catch"));
        EXPECT_EQ(pig->pose(), pose::kHold);
        // One frame of the fuse has already burned when the catch is first seen: 119 of 120 are
        // left. The wait of 130 frames below therefore covers the whole fuse with a little to
        // spare.
        EXPECT_EQ(bomb.destroyIn, ProjectileBomb::kFuse - 1);
        // Sounds are counted over the whole test, so the second round needs its own starting
        // count; the first round has already added a blast.
        const int booms = played("snd_explode");
        if (!thrown) {
            ASSERT_TRUE(stepUntil([&] { return !w().exists(b); }, 130, "the bomb going off"));
            EXPECT_EQ(pig->hp, 9);
            EXPECT_FALSE(pig->hasProjectile);
            EXPECT_EQ(played("snd_explode"), booms + 1);
        } else {
            t->step(60);
            press(39);
            EXPECT_FALSE(w().exists(b)) << "the held bomb is removed by the throw";
            EXPECT_EQ(played("snd_explode"), booms) << "a throw does not set it off";
            // The throw replaces the held bomb with a new one, which has to be looked up. The old
            // one was just shown to be gone, so it cannot be the one found here.
            ProjectileBomb* flying = w().first<ProjectileBomb>();
            ASSERT_NE(flying, nullptr);
            EXPECT_TRUE(flying->damageEnemy && flying->safe);
            EXPECT_DOUBLE_EQ(flying->direction(), 0);
            const engine::Handle f = flying->handle();
            ASSERT_TRUE(stepUntil([&] { return !w().exists(f); }, 300, "the thrown bomb leaving"));
            // The count was taken before the throw, so exactly one more means that the throw and
            // the flight together gave a single blast.
            EXPECT_EQ(played("snd_explode"), booms + 1);
            EXPECT_EQ(pig->hp, 10);
        }
        // The carrier is not touched by either outcome. Left alive, it would still be in the world
        // beside the next round's carrier.
        parrot.destroy();
        t->step(30);
    }
}

TEST_F(BombTest, TheFuseStartsAtTheSecondBounceAndTheBlastSparesAPigThatSentIt) {
    struct Case {
        const char* what;
        // Distance to the right of the pig. The rows put the edge of the blast's reach somewhere
        // between 100 and 200 px.
        double dx;
        // Goes into damageEnemy, the one difference between the two near rows, so the hit point
        // lost or kept hangs on that flag.
        bool sentByPig;
        int hpLost;
    };
    for (const Case c : {Case{"near, dropped by a parrot", 100, false, 1}, Case{"near, sent by the pig", 100, true, 0},
                         Case{"out of reach", 200, false, 0}}) {
        SCOPED_TRACE(c.what);
        pig->hp = 10;
        pig->canBeDamaged = true;
        auto& bomb = w().create<ProjectileBomb>(pig->x + c.dx, ground() - 60);
        bomb.setDirection(270);
        bomb.setSpeed(0.5);
        bomb.grav = 0.22;
        bomb.dropped = true;
        bomb.damageEnemy = c.sentByPig;
        const engine::Handle b = bomb.handle();
        ASSERT_TRUE(stepUntil([&] { return bomb.bounces == 1; }, 200, "the first bounce"));
        // Zero means that no fuse is burning: the first bounce leaves it unlit, and the second
        // sets it to 120.
        EXPECT_EQ(bomb.destroyIn, 0);
        // Screen y grows downward, so a negative vspeed is a climb.
        EXPECT_LT(bomb.vspeed(), 0) << "it goes back up off the ground line";
        ASSERT_TRUE(stepUntil([&] { return bomb.bounces == 2; }, 200, "the second bounce"));
        EXPECT_EQ(bomb.destroyIn, ProjectileBomb::kFuse);
        int frames = 0;
        double lastY = 0;
        // Existence is tested before each read of bomb.y, since the reference is good just as long
        // as the bomb lives. The step in which it goes off is counted too, giving exactly 120; the
        // cap of 200 ends the loop if the fuse fails.
        while (w().exists(b) && frames < 200) {
            lastY = bomb.y;
            t->step(1);
            ++frames;
        }
        EXPECT_EQ(frames, ProjectileBomb::kFuse);
        EXPECT_EQ(pig->hp, 10 - c.hpLost) << "went off at y " << lastY << ", the pig at " << pig->y << " can " << pig->canBeDamaged;
        t->step(30);
    }
}

TEST_F(BombTest, AirKicksAndTheUppercutSendItOffWithoutRestartingItsFuse) {
    struct Case {
        int idx;
        double speed;
    };
    for (const Case c : {Case{pose::kAirKick, 16}, Case{pose::kAirDoubleKick, 16}, Case{pose::kFlip, 16},
                         Case{pose::kUppercut, 14}}) {
        SCOPED_TRACE(c.idx);
        auto& bomb = w().create<ProjectileBomb>(pig->x + 60, pig->y - 60);
        bomb.ignoreFor = 0;
        // A value that is neither 0 nor the full 120, so a strike that lit or restarted the fuse
        // would show in the check for 50 below.
        bomb.destroyIn = 50;
        auto& strike = w().create<PlayerStrike>(bomb.x, bomb.y);
        strike.idx = c.idx;
        strike.player = pig->handle();
        // Called directly, with no world step before the checks, so speed, gravity and ignoreFor
        // are read as the strike set them and not after a frame of flight.
        ASSERT_TRUE(PlayerHitsProjectile(pig, strike, bomb));
        EXPECT_DOUBLE_EQ(bomb.speed(), c.speed);
        EXPECT_DOUBLE_EQ(bomb.grav, 0.33);
        EXPECT_EQ(bomb.ignoreFor, 10);
        EXPECT_TRUE(bomb.damageEnemy);
        EXPECT_EQ(bomb.destroyIn, 50);
        EXPECT_FALSE(strike.live());
        // The uppercut sends it straight up wherever the pig stands. The other poses depend on the
        // geometry: 60 px right and 60 px up is 45 degrees, and 10 more gives 55.
        if (c.idx == pose::kUppercut) {
            EXPECT_DOUBLE_EQ(bomb.direction(), 90);
        } else {
            // Away from the pig, turned 10 degrees up: the pig is below-left of the bomb.
            EXPECT_NEAR(bomb.direction(), 45 + 10, 1e-9);
            EXPECT_EQ(bomb.dir, 1);
        }
        // A second strike in its first 10 frames leaves it alone.
        auto& again = w().create<PlayerStrike>(bomb.x, bomb.y);
        again.idx = c.idx;
        EXPECT_FALSE(PlayerHitsProjectile(pig, again, bomb));
        // Must be set before destroy, because destroying a bomb is itself what sets off its blast.
        bomb.throwDestroy = true;  // quietly away
        bomb.destroy();
        again.destroy();
        t->step(1);
    }
}

TEST_F(BombTest, ABombOnlyHurtsAWolfOnceThePigSentIt) {
    EnemyWolf& wolf = spawn("basicWolf", pig->x + 300);
    wolf.x = pig->x + 300;
    // Made right on top of the wolf, so the two already overlap and two steps are enough for the
    // touch. The direct checks come first, before a step can use the bomb up.
    auto& bomb = w().create<ProjectileBomb>(wolf.x, wolf.y);
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, bomb)) << "a bomb nobody sent";
    bomb.damageEnemy = true;
    EXPECT_TRUE(EnemyCanBeHitBy(wolf, bomb));
    // Thrown at it, the bomb's touch blows it apart.
    bomb.safe = true;
    // With safe and damageEnemy both true, the bomb carries the same flags as one thrown by the
    // pig in the first test.
    bomb.setDirection(0);
    bomb.setSpeed(10);
    const int hp = wolf.hp;
    t->step(2);
    EXPECT_LT(wolf.hp, hp);
    EXPECT_TRUE(wolf.dead);
    EXPECT_FALSE(wolf.visible) << "an explosive blow blows it apart";
    EXPECT_EQ(w().count<ProjectileBomb>(), 0);
}

TEST_F(BombTest, AThrownItemShootsDownACarriedBombAndItsCarrier) {
    Enemy& parrot = carrier(pig->x + 300);
    ProjectileBomb& bomb = carriedBomb(parrot);
    const engine::Handle p = parrot.handle(), b = bomb.handle();
    // Starts 40 px left of the bomb at 10 px a frame, so it arrives after about four frames, well
    // inside the limit of 20.
    auto& cleaver = w().create<ProjectileAxe>(bomb.x - 40, bomb.y);
    cleaver.setDirection(0);
    cleaver.setSpeed(10);
    cleaver.safe = cleaver.passedPlayer = cleaver.damageEnemy = true;
    cleaver.thrower = pig->handle();
    const int booms = played("snd_explode");
    ASSERT_TRUE(stepUntil([&] { return !w().exists(b); }, 20, "the carried bomb going off"));
    EXPECT_FALSE(w().exists(p));
    // At least one, not exactly one: the carrier goes down as well, and the test does not fix how
    // many blasts are heard.
    EXPECT_GE(played("snd_explode"), booms + 1);
    EXPECT_EQ(pig->hp, 10) << "the pig stood far away";
}

TEST_F(BombTest, NoBlastWithoutAPigAndNoneAfterItsRoomEnded) {
    // A blast with no pig hurts nobody and still sounds.
    auto& lone = w().create<ProjectileBomb>(300, ground() - 100);
    pig->destroy();
    t->step(1);
    const int booms = played("snd_explode");
    // Destroyed by hand, and the sound is checked with no step between: the blast is made inside
    // destroy, not on a later frame.
    lone.destroy();
    EXPECT_EQ(played("snd_explode"), booms + 1);
    // A burning fuse when the room goes: the blast never comes.
    auto& bomb = w().create<ProjectileBomb>(300, ground() - 100);
    // Short enough to run out within the 30 frames stepped below, so silence there means that
    // leaving the room removed the bomb without a blast. Zero gravity and speed keep bounces out
    // of it.
    bomb.destroyIn = 5;
    bomb.grav = 0;
    bomb.setSpeed(0);
    const int before = played("snd_explode");
    w().gotoRoom(RoomIndex(Room::Start));
    t->step(30);
    EXPECT_NE(w().roomName(), "RoomGame");
    EXPECT_EQ(played("snd_explode"), before);
    EXPECT_EQ(w().count<Boom>(), 0);
}

TEST_F(BombTest, ABombFromARealParrotIsCaughtAndThrownBackInTime) {
    const engine::View& v = w().view();
    auto& parrot = w().create<VehicleParrot>(v.x + v.w - 40, 0);
    parrot.dir = -1;
    // Let go a little nearer than its own 96 px, so the bomb falls within the pig's reach.
    parrot.dropDistance = 72;
    ParrotGrabBomb(parrot);
    auto* bomb = w().get<ProjectileBomb>(parrot.bomb);
    ASSERT_NE(bomb, nullptr);
    const engine::Handle b = bomb->handle();
    ASSERT_TRUE(stepUntil([&] { return bomb->dropped; }, 300, "the parrot letting the bomb go over the pig"));
    ASSERT_TRUE(stepUntil([&] { return bomb->y > pig->y - 70; }, 120, "the bomb falling to the pig's height"));
    // The side on which the bomb comes down is not fixed by the test, so the catching key is
    // picked from its position. A bomb exactly level with the pig counts as right.
    const int side = bomb->x < pig->x ? -1 : 1;
    ASSERT_TRUE(PlayerCanCatch(*pig, side)) << "the bomb at " << bomb->x - pig->x << " px from the pig";
    press(side < 0 ? 37 : 39);
    ASSERT_TRUE(stepUntil([&] { return pig->projectile == b; }, 8, "the catch"));
    EXPECT_EQ(bomb->destroyIn, ProjectileBomb::kFuse - 1);
    t->step(30);
    press(side < 0 ? 39 : 37);  // thrown the other way, toward nobody
    EXPECT_FALSE(w().exists(b));
    // As with any throw here, a new bomb flies off and the caught one is gone, so its pointer must
    // not be used from this point.
    ProjectileBomb* thrown = w().first<ProjectileBomb>();
    ASSERT_NE(thrown, nullptr);
    const engine::Handle th = thrown->handle();
    ASSERT_TRUE(stepUntil([&] { return !w().exists(th); }, 200, "the thrown bomb going off"));
    EXPECT_EQ(pig->hp, 10);
}
