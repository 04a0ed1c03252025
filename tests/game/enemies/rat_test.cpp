// The rat wolf: hops in, leaps onto the pig's front or back, is shaken off by turning or
// thrown, and its thrown body is a blow to the wolves it meets.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/fighter/strikes.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

class RatTest : public EnemyTest {
protected:
    // A rat from the left that reaches the pig; the pig faces `pigDir`.
    EnemyWolfRat& ratOnThePig(int pigDir) {
        pig->dir = pigDir;
        auto& rat = spawn<EnemyWolfRat>("humperWolf", -164);
        EXPECT_EQ(rat.dir, 1);
        EXPECT_DOUBLE_EQ(rat.y, groundPos() + 48);
        bool hopped = false, leapt = false;
        stepUntil(
            [&] {
                hopped = hopped || (rat.vSpeed == rat.baseJumpSpeed);
                leapt = leapt || rat.attack;
                return rat.hookedToPlayer;
            },
            400, "the rat clinging to the pig");
        EXPECT_TRUE(hopped);
        EXPECT_TRUE(leapt);
        return rat;
    }
    // A plain wolf that holds still where it stands.
    EnemyWolf& heldWolf(double x) {
        auto& wolf = spawn("basicWolf", 1500);
        wolf.x = x;
        wolf.waiting = 1000;
        return wolf;
    }
};

}  // namespace

TEST_F(RatTest, FacingThePigItClingsInFrontAndIsThrownIntoAWolf) {
    EnemyWolfRat& rat = ratOnThePig(-1);
    EXPECT_FALSE(rat.onBack);
    EXPECT_EQ(pig->hookedEnemy, rat.handle());
    EXPECT_EQ(stat("stat_hugs"), 1);
    t->step(1);
    EXPECT_DOUBLE_EQ(rat.x, pig->x - 24 * rat.dir);
    EXPECT_DOUBLE_EQ(rat.y, pig->y - 32);

    // Where the rat comes down again: a throw arcs over the wolves near the pig.
    EnemyWolf& wolf = heldWolf(pig->x + 380);
    const int hp = wolf.hp;
    PlayerDoStrike(*pig, 1, kStrikeLevel);
    EXPECT_TRUE(rat.thrown);
    EXPECT_TRUE(rat.knockBack);
    EXPECT_DOUBLE_EQ(rat.kbSpeed, 8);
    EXPECT_FALSE(pig->hookedEnemy);
    ASSERT_TRUE(stepUntil([&] { return wolf.hp < hp; }, 60, "the thrown rat hitting the wolf"));
    EXPECT_EQ(wolf.hp, hp - 1);  // a thrown rat's blow (600) costs one
    EXPECT_FALSE(rat.thrown);     // it bounces off
    EXPECT_DOUBLE_EQ(rat.vSpeed, 8);
    t->step(5);
    EXPECT_EQ(wolf.hp, hp - 1);
}

TEST_F(RatTest, OnTheBackTurnsStrikeTheWolvesBehindUntilTheThirdMovesItToTheFront) {
    EnemyWolfRat& rat = ratOnThePig(1);
    ASSERT_TRUE(rat.onBack);
    EXPECT_FALSE(pig->hookedEnemy);
    EXPECT_EQ(stat("stat_hugs"), 1);
    t->step(1);
    // A wolf that nothing has hit yet stands where the wiggle strike of the first turn lands.
    EnemyWolf& behind = heldWolf(pig->x + 104);
    const int hp = behind.hp;
    pig->dir = -1;
    t->step(1);
    EXPECT_EQ(rat.shakes, 1);
    EXPECT_TRUE(rat.wiggle);
    EXPECT_EQ(behind.hp, hp - 1);  // the strike of code 0 hits a wolf never hit before
    pig->dir = 1;
    t->step(1);
    EXPECT_EQ(rat.shakes, 2);
    EXPECT_TRUE(rat.onBack);
    pig->dir = -1;
    t->step(1);
    EXPECT_FALSE(rat.onBack);
    EXPECT_EQ(rat.shakes, 0);
    EXPECT_EQ(pig->hookedEnemy, rat.handle());
    EXPECT_EQ(rat.dir, 1);  // it faces the pig now
}

TEST_F(RatTest, AClingingRatTakesEnemyStrikesForThePig) {
    EnemyWolfRat& rat = ratOnThePig(-1);
    t->step(1);
    const int pigHp = pig->hp, ratHp = rat.hp;
    const engine::Handle box = w().create<EnemyStrike>(rat.x, rat.y).handle();
    t->step(1);
    EXPECT_FALSE(w().exists(box));
    EXPECT_EQ(pig->hp, pigHp);
    EXPECT_EQ(rat.hp, ratHp - 1);
    EXPECT_FALSE(rat.hookedToPlayer);  // the blow knocks it off
    EXPECT_FALSE(pig->hookedEnemy);
}
