// Rocket riders: the warning, two high passes and the low sweep, the spin when the rider is
// knocked off, the explosions and what they hit, the engine's loudness.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/base/PowAlert.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/Firework.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/enemies/hits.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

// Flies a rocket and its rider as two linked instances: the rocket finds the rider through its
// buddy handle, and the rider's hookTo is 1 while it rides and -1 once thrown off. The tests
// either let the flight run or force a state by hand, with hadCollision standing for the spin and
// destruct for the explosion. Many set the rocket's speed to 0 so that contact depends on
// placement alone. Rockets and riders can vanish during a step, so waits that outlast them go by
// handle.
class RocketTest : public EnemyTest {
protected:
    Firework& rocket(double x = -128) { return spawn<Firework>("rocketRider", x); }
    FireworkBuddy& rider(Firework& r) {
        auto* b = w().get<FireworkBuddy>(r.buddy);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // Counts matching lines in the whole log, which keeps growing through a test. A test with
    // several cases therefore has to compare against a count taken beforehand.
    int achieved(const std::string& id) {
        int n = 0;
        for (const std::string& l : w().log().lines()) n += l.find("Achieve: " + id) != std::string::npos;
        return n;
    }
    // A sprite wolf flying in knockback where the rocket is.
    EnemyWolf& flyingWolfAt(const Firework& r) {
        auto& wolf = spawn("basicWolf", 1500);
        wolf.x = r.x;
        wolf.y = r.y;
        // The flag is what makes the wolf count as flying, and the zero vertical speed starts it
        // level with the rocket so that the two overlap on the next step.
        wolf.knockBack = true;
        wolf.vSpeed = 0;
        return wolf;
    }
};

}  // namespace

TEST_F(RocketTest, ItWarnsFliesTwoHighPassesThenSweepsLowTurningAtEachEnd) {
    pig->destroy();  // nothing to meet on the way
    Firework& r = rocket(-128);
    EXPECT_EQ(w().count<PowAlert>(), 1);
    EXPECT_LT(r.x, w().view().x);
    EXPECT_EQ(r.direction(), 0);
    EXPECT_EQ(rider(r).hookTo, 1);
    const double high = G(w()).ground - 256;
    const engine::Handle h = r.handle();
    ASSERT_TRUE(stepUntil(
        [&] {
            // Checked on every poll, not only at the end: the low attack must not begin before the
            // second turn, and the height must hold through both passes.
            EXPECT_FALSE(r.attackMode && r.dirChanges < 2);
            if (!r.attackMode) { EXPECT_NEAR(r.y, high, 16) << "the wobble keeps it near its height"; }
            return r.dirChanges == 2;
        },
        1200, "the rocket's second turn"));
    // The drop to the low sweep shows a frame after the second turn is counted.
    t->step(1);
    EXPECT_TRUE(r.attackMode);
    EXPECT_NEAR(r.y, G(w()).groundPos + 48, 1) << "down at the ground, give or take this frame's wobble";
    EXPECT_DOUBLE_EQ(r.speed(), 12);
    // Untouched it sweeps on for good, turning at each end.
    stepUntil([&] { return r.dirChanges == 4; }, 1200, "two more turns of the low sweep");
    EXPECT_TRUE(w().exists(h));
    EXPECT_FALSE(r.destruct);
}

TEST_F(RocketTest, KnockingTheRiderOffSetsTheRocketSpinningUntilItBlowsUpOutOfBounds) {
    Firework& r = rocket(-128);
    FireworkBuddy& b = rider(r);
    r.x = pig->x - 300;
    t->step(1);
    const int kills = G(w()).kills;
    strikeAt(b, 3);
    t->step(1);
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(b.hookTo, -1);
    EXPECT_EQ(G(w()).kills, kills + 1);
    EXPECT_TRUE(r.hadCollision);
    EXPECT_FALSE(r.destruct);
    EXPECT_DOUBLE_EQ(r.rotSpeed, 2);
    EXPECT_EQ(r.rotDir, -r.dir) << "in flight it turns against its travel";
    // With a rotSpeed of 2 a single frame is enough to change the heading.
    const double d0 = r.direction();
    t->step(1);
    EXPECT_NE(r.direction(), d0);
    const engine::Handle h = r.handle();
    // The pig is moved far off so that the rocket meets nobody and can only end by leaving the
    // bounds, above 0 or more than 64 px below groundPos. With no body hit, the achievement must
    // stay unearned.
    pig->x = 3000;
    stepUntil([&] { return r.destruct; }, 600, "the spinning rocket's own explosion");
    EXPECT_TRUE(r.y < 0 || r.y > G(w()).groundPos + 64);
    t->step(1);
    EXPECT_FALSE(w().exists(h));
    EXPECT_EQ(achieved("a_rocket_bender"), 0);
    // Its rider falls out of the room and counts once as a rocket wolf.
    const engine::Handle bh = b.handle();
    stepUntil([&] { return !w().exists(bh); }, 600, "the rider's fall out of the room");
    EXPECT_EQ(stat("stat_killed_rocket_wolves"), 1);
}

TEST_F(RocketTest, ASpinningRocketEarnsTheAchievementOnABodyNotOnARigsHead) {
    struct Case {
        const char* what;
        bool head;
        int achievements;
    };
    for (const Case& c : {Case{"a sprite wolf's body", false, 1}, Case{"a rig's head", true, 0}}) {
        SCOPED_TRACE(c.what);
        const int before = achieved("a_rocket_bender");
        Firework& r = rocket(-128);
        // Puts the rocket in its spinning state without a blow, while no turning and no speed keep
        // it exactly where each case places it.
        r.hadCollision = true;  // spinning
        r.rotDir = 0;
        r.setSpeed(0);
        engine::Handle hit;
        if (c.head) {
            auto& rig = spawn<BodyCore>("policeWolf", 1500);
            // Without an act script the rig does not walk out from under the rocket; the long wait
            // given to the sprite wolf below serves the same end.
            rig.actScript = "none";
            rig.x = 900;
            t->step(2);
            // Just over the body: only the head's box meets the rocket's.
            r.x = rig.x;
            r.y = rig.y - 85;
            hit = rig.handle();
        } else {
            auto& wolf = spawn("basicWolf", 1500);
            wolf.waiting = 1000;
            wolf.x = r.x = 300;
            r.y = wolf.y;
            hit = wolf.handle();
        }
        auto* e = w().get<Enemy>(hit);
        const int hp = e->hp;
        stepUntil([&] { return r.destruct; }, 3, "the rocket's blow");
        // Health must drop in both cases, so the rig's head does take the blow and only the
        // achievement differs.
        EXPECT_LT(e->hp, hp);
        EXPECT_EQ(achieved("a_rocket_bender") - before, c.achievements);
        t->step(2);
    }
}

TEST_F(RocketTest, ItNeverHitsItsOwnRiderAndBlowsUpOnAWolfFlyingIntoIt) {
    Firework& r = rocket(-128);
    FireworkBuddy& b = rider(r);
    r.x = 900;  // clear of the level's props
    r.setSpeed(0);
    t->step(1);
    // The rider gets the same flying state that sets the rocket off when another wolf has it, so a
    // quiet frame here shows that the rocket passes over its own rider.
    b.knockBack = true;  // its own rider, flying, right on it
    b.vSpeed = 0;
    const int riderHp = b.hp;
    t->step(1);
    EXPECT_FALSE(r.hadCollision);
    EXPECT_EQ(b.hp, riderHp);
    b.knockBack = false;
    // Hooked on again, so that the -1 at the end can only come from the blast.
    b.hookTo = 1;

    EnemyWolf& wolf = flyingWolfAt(r);
    const int hp = wolf.hp;
    stepUntil([&] { return r.destruct; }, 3, "the blow on the flying wolf");
    EXPECT_LT(wolf.hp, hp);
    EXPECT_EQ(achieved("a_rocket_bender"), 0) << "the rocket was not spinning";
    EXPECT_EQ(b.hookTo, -1) << "the blast throws its rider off";
}

TEST_F(RocketTest, OnceItGoesOffNoOtherContactHitsOrReArmsIt) {
    Firework& r = rocket(-128);
    r.x = 900;  // clear of the level's props
    r.setSpeed(0);
    t->step(1);
    EnemyWolf& first = flyingWolfAt(r);
    EnemyWolf& second = flyingWolfAt(r);
    // Plenty of health lets both wolves outlive a blow, so their losses can be compared. Each
    // comparison adds 0 or 1, and a sum of exactly 1 means one wolf was hit and the other spared.
    first.hp = second.hp = 50;
    t->step(1);
    EXPECT_TRUE(r.destruct);
    EXPECT_EQ((first.hp < 50) + (second.hp < 50), 1) << "one blow, however many it touches";
    EXPECT_EQ(played("snd_explode"), 1);
}

TEST_F(RocketTest, TheEngineIsNeverLouderThanCloseBy) {
    const struct {
        double distance, gain;
    } rows[] = {{0, 0.12}, {1, 0.12}, {255.9, 0.12}, {256, 0.12}, {512, 0.07}};
    for (const auto& r : rows) EXPECT_NEAR(RocketEngineGain(r.distance), r.gain, 1e-9) << r.distance;
    // Sweeps the range in half-pixel steps, 1024 in all, to catch a peak between the rows above,
    // and stops at the first one found.
    for (double d = 0; d < 512; d += 0.5) ASSERT_LE(RocketEngineGain(d), 0.12 + 1e-12) << d;
}

// The kill is reported twice and the rider then destroyed, yet the statistic must read 1.
TEST_F(RocketTest, AWolfCountsItsKindOnceHoweverItsEndIsReported) {
    Firework& r = rocket(-128);
    FireworkBuddy& b = rider(r);
    EnemyWasKilled(b);
    EnemyWasKilled(b);
    b.destroy();
    EXPECT_EQ(stat("stat_killed_rocket_wolves"), 1);
}
