// Weapons that dying rigs let fall: they pop up, fall and lie on the ground, and the pig
// picks one up with a strike toward it and holds it; with no pig they fall at the rig.
#include <gtest/gtest.h>

#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/hits.h"
#include "game/fighter/PogoStick.h"
#include "items_fixture.h"

using namespace game;
using fighter_test::ItemsTest;

namespace {

class DropWeaponTest : public ItemsTest {
protected:
    // A rig with a weapon in its second hand, dead at `dx` from the pig.
    BodyCore& deadRig(double dx) {
        BodyCore& rig = spawn<BodyCore>("woodCutter", pig->x + dx);
        rig.x = pig->x + dx;
        t->step(3);
        rig.hp = 0;
        rig.dead = true;
        return rig;
    }
    // A pig's strike toward `dir` standing in for the killing blow.
    PlayerStrike& blow(int dir) {
        auto& s = w().create<PlayerStrike>(pig->x + 60 * dir, pig->y);
        s.dir = dir;
        s.player = pig->handle();
        return s;
    }
};

}  // namespace

TEST_F(DropWeaponTest, ADroppedWeaponFallsLiesAndIsPickedUpByAStrikeTowardIt) {
    BodyCore& rig = deadRig(120);
    BodyHands* hands = RigHands(rig);
    ASSERT_NE(hands, nullptr);
    auto* weapon = w().get<RigWeapon>(hands->weapon2);
    ASSERT_NE(weapon, nullptr);
    const int weaponSprite = weapon->sprite;
    const engine::Handle weaponHandle = weapon->handle();
    DropWeapon(rig, blow(1));
    EXPECT_FALSE(rig.hasWeapon);
    EXPECT_FALSE(w().exists(weaponHandle)) << "the rig's own weapon goes";
    PogoStick* stick = w().first<PogoStick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->sprite, weaponSprite);
    EXPECT_DOUBLE_EQ(stick->x, pig->x + 80) << "80 px from the pig along the blow";
    EXPECT_DOUBLE_EQ(stick->direction(), 90);
    EXPECT_DOUBLE_EQ(stick->speed(), 12);
    EXPECT_FALSE(stick->inHand);
    // Up, down, and at rest on the ground, where it stays.
    ASSERT_TRUE(stepUntil([&] { return stick->lying; }, 200, "the weapon coming to rest"));
    EXPECT_DOUBLE_EQ(stick->y, G(w()).ground - PogoStick::kRestAbove);
    const double restY = stick->y;
    t->step(60);
    ASSERT_TRUE(w().exists(stick->handle()));
    EXPECT_DOUBLE_EQ(stick->y, restY);
    EXPECT_TRUE(stick->catchable);
    // The pig faces away from it; a strike toward it is the catch.
    pig->dir = -1;
    ASSERT_TRUE(PlayerCanCatch(*pig, 1));
    press(39);
    ASSERT_TRUE(stepUntil([&] { return pig->hasProjectile; }, 8, "the pick-up"));
    EXPECT_EQ(pig->projectile, stick->handle());
    EXPECT_TRUE(stick->inHand);
    EXPECT_FALSE(stick->lying);
    EXPECT_EQ(stick->owner, pig->handle());
    EXPECT_EQ(stick->dmg, 5) << "a held weapon's damage to rigs";
    // It stays in the hand, and the next strike swings it.
    t->step(20);
    press(39);
    EXPECT_EQ(pig->pose(), pose::kSwingLevel);
    EXPECT_TRUE(pig->hasProjectile);
    EXPECT_EQ(stick->inHand, true);
    EXPECT_TRUE(stick->damageEnemy);
}

TEST_F(DropWeaponTest, FarFromThePigOrWithNoPigItFallsAtTheRigsHands) {
    for (const bool withPig : {true, false}) {
        SCOPED_TRACE(withPig ? "pig 300 px away" : "no pig");
        BodyCore& rig = deadRig(300);
        if (!withPig) {
            pig->destroy();
            t->step(1);
        }
        BodyHands* hands = RigHands(rig);
        ASSERT_NE(hands, nullptr);
        const double hx = hands->x, hy = hands->y;
        auto& s = w().create<PlayerStrike>(rig.x, rig.y);
        s.dir = -1;
        DropWeapon(rig, s);
        PogoStick* stick = w().first<PogoStick>();
        ASSERT_NE(stick, nullptr);
        EXPECT_DOUBLE_EQ(stick->x, hx);
        EXPECT_DOUBLE_EQ(stick->y, hy - 32);
        // A rig with nothing in its second hand drops nothing more.
        DropWeapon(rig, s);
        EXPECT_EQ(w().count<PogoStick>(), 1);
        stick->destroy();
        rig.destroy();
        t->step(1);
    }
}
