// Held weapons: the pose tables over picture groups and frames, the swing, one hit per swing
// by weapon or trail, the break two frames after the last use, a second weapon on the same
// wolf, turning flying items back, weapons whose holder is gone, and a shield taking each
// swing as a blow of its own while the weapon breaks on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/enemies/BodyCore.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/VehicleShield.h"
#include "game/enemies/hits.h"
#include "game/enemies/pig_meets.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/weapons.h"
#include "items_fixture.h"

using namespace game;
using fighter_test::ItemsTest;

namespace {

class WeaponTest : public ItemsTest {
protected:
    WeaponTest() : ItemsTest(testing_support::TestStart::Direct(Room::Game).atRoomSize()) {}

    // The pig holding a weapon of that picture, as a pick-up leaves it.
    PogoStick& hold(const char* picture) {
        auto& weapon = w().create<PogoStick>(pig->x, pig->y);
        weapon.sprite = sprite(picture);
        weapon.owner = weapon.thrower = pig->handle();
        weapon.inHand = true;
        ProjectileSetup(weapon);
        pig->hasProjectile = true;
        pig->projectile = weapon.handle();
        pig->imageIndex = pose::kHold;
        return weapon;
    }
    EnemyWolf& wolfAt(double dx) {
        EnemyWolf& wolf = spawn("basicWolf", pig->x + dx);
        wolf.x = pig->x + dx;
        wolf.hp = 50;
        return wolf;
    }
};

}  // namespace

TEST_F(WeaponTest, ThePoseTablesByPictureGroupAndFrame) {
    struct Case {
        const char* picture;
        double frame;
        bool shown;
        double dx, dy, angle;
        int scale;
        double depth;
        bool live;
    };
    // The pig faces right (dir 1) at angle 0.
    const Case cases[] = {
        {"sprite_rig_axe", 24, true, 36, 10, -5, 1, -9, true},
        {"sprite_rig_axe", 25, true, 32, -42, 205, -1, -9, true},
        {"sprite_rig_axe", 17, true, -48, 8, 110, 1, -11, false},
        {"sprite_rig_axe", 6.6, true, 40, 16, 65, -1, -11, false},  // the axe table reads the whole frame
        {"sprite_rig_axe", 1, false, 0, 0, 0, 1, -11, false},
        {"sprite_pogo", 26, true, 100, 48, 5, 1, -11, true},
        {"sprite_pogo", 17, true, -50, 0, 100, 1, -11, false},
        {"sprite_pogo", 8.4, true, 48, 0, 95, -1, -11, false},
        {"sprite_chainsaw", 24, true, 36, 8, 5, 1, -9, true},
        {"sprite_weapon_pirate_sword", 12, true, 36, 48, 10, -1, -11, false},
        {"sprite_rig_basket", 24, true, 58, 8, 5, 1, 1, true},
        {"sprite_rig_basket", 5, true, 60, -12, 5, 1, -11, false},
        {"sprite_axe_handle", 24, true, 58, 8, 5 + 90, 1, 1, true},   // a piece: the basket's, a quarter turn on
        {"sprite_weapon_telescope", 16, true, 48, 0, -105, 1, -11, false},
        {"sprite_weapon_hammer", 24, true, 58, 8, 5, 1, -9, true},  // any other melee weapon: the pogo's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " on frame " + std::to_string(c.frame));
        PogoStick& weapon = hold(c.picture);
        pig->dir = 1;
        pig->imageAngle = 0;
        pig->imageIndex = c.frame;
        FixProjectilePosition(*pig);
        EXPECT_EQ(weapon.visible, c.shown);
        if (c.shown) {
            EXPECT_DOUBLE_EQ(weapon.x, pig->x + c.dx);
            EXPECT_DOUBLE_EQ(weapon.y, pig->y + c.dy);
            EXPECT_DOUBLE_EQ(weapon.imageAngle, c.angle);
            EXPECT_EQ(weapon.imageXscale, c.scale);
            EXPECT_DOUBLE_EQ(weapon.depth, c.depth);
            EXPECT_EQ(weapon.damageEnemy, c.live);
        }
        // Facing left mirrors the offset, the angle and the scale.
        pig->dir = -1;
        FixProjectilePosition(*pig);
        if (c.shown) {
            EXPECT_DOUBLE_EQ(weapon.x, pig->x - c.dx);
            EXPECT_DOUBLE_EQ(weapon.imageAngle, -c.angle);
            EXPECT_EQ(weapon.imageXscale, -c.scale);
        }
        pig->hasProjectile = false;
        pig->projectile = engine::noone;
        weapon.destroy();
    }
    // The flip makes a pogo stick live whatever the frame.
    PogoStick& stick = hold("sprite_pogo");
    pig->dir = 1;
    pig->flip = true;
    pig->imageIndex = 7;
    pig->imageAngle = 30;
    FixProjectilePosition(*pig);
    EXPECT_TRUE(stick.damageEnemy);
    EXPECT_DOUBLE_EQ(stick.imageAngle, 55 + 30);
    pig->flip = false;
}

TEST_F(WeaponTest, ASwingHitsAWolfOnceWhicheverOfWeaponOrTrailTouchesFirst) {
    PogoStick& weapon = hold("sprite_weapon_baton");
    weapon.uses = 10;
    pig->dir = 1;
    EnemyWolf& wolf = wolfAt(70);
    t->step(1);
    const int hp = wolf.hp;
    press(39);
    EXPECT_EQ(pig->pose(), pose::kSwingLevel);
    EXPECT_EQ(weapon.strikes, 1);
    EXPECT_EQ(w().count<PogoStickTrail>(), 1);
    t->step(6);
    EXPECT_EQ(wolf.hp, hp - 8) << "one hit of the weapon's code";
    EXPECT_EQ(wolf.strikeCounter, 1);
    EXPECT_EQ(weapon.uses, 9);
    // The same swing's trail, laid on the wolf, is refused by the stored count.
    auto* trail = w().first<PogoStickTrail>();
    ASSERT_NE(trail, nullptr);
    wolf.lastHitId = HitKey{};
    TrailTouchesEnemy(*trail, wolf);
    EXPECT_EQ(wolf.hp, hp - 8);
    // The next swing hits again.
    t->step(20);
    wolf.x = pig->x + 70;
    wolf.lastHitId = HitKey{};
    press(39);
    t->step(4);
    EXPECT_EQ(weapon.strikes, 2);
    EXPECT_EQ(wolf.hp, hp - 16);
}

TEST_F(WeaponTest, ASecondWeaponHitsTheSameWolfAndAOneUseWeaponBreaksTwoFramesLater) {
    EnemyWolf& wolf = wolfAt(60);
    PogoStick& first = hold("sprite_weapon_hammer");
    first.damageEnemy = true;
    first.strikes = 1;
    WeaponHitsEnemy(first, wolf);
    const int hp = wolf.hp;
    EXPECT_EQ(first.timeToBreak, 2) << "its one use is spent";
    // The break lands at the end of the second frame: the head flies, the handle stays.
    const int breaks = played("snd_break");
    const engine::Handle f = first.handle();
    t->step(1);
    EXPECT_TRUE(w().exists(f));
    t->step(1);
    EXPECT_FALSE(w().exists(f));
    EXPECT_GE(played("snd_break"), breaks + 1);
    auto* handle = w().get<Item>(pig->projectile);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->sprite, sprite("sprite_hammer_handle"));
    bool head = false;
    for (ProjectileAxe* a : w().all<ProjectileAxe>()) head = head || a->sprite == sprite("sprite_hammer_head");
    EXPECT_TRUE(head);
    // Another weapon on its first swing, the same count as the first weapon's: refused
    // while the wolf remembers the blow, a hit once it has forgotten it.
    auto& second = w().create<PogoStick>(wolf.x, wolf.y);
    second.inHand = true;
    second.damageEnemy = true;
    second.strikes = 1;
    second.uses = 5;
    WeaponHitsEnemy(second, wolf);
    EXPECT_EQ(wolf.hp, hp);
    t->step(8);
    wolf.knockBack = false;
    WeaponHitsEnemy(second, wolf);
    EXPECT_LT(wolf.hp, hp) << "the same count from a second weapon hits once the first is forgotten";
    EXPECT_EQ(wolf.strikeCounter, 1);
}

TEST_F(WeaponTest, TurningBackIsRefusedBehindThePigPast96PxUnlessItFlips) {
    struct Case {
        const char* what;
        double dx;  // of the item from the pig, which faces right
        bool flip, turned;
    };
    for (const Case c : {Case{"ahead", 80, false, true}, Case{"behind, near", -60, false, true},
                         Case{"behind, far", -120, false, false}, Case{"behind, far, flipping", -120, true, true}}) {
        SCOPED_TRACE(c.what);
        PogoStick& weapon = hold("sprite_chainsaw");
        weapon.uses = 10;
        weapon.damageEnemy = true;
        pig->dir = 1;
        pig->flip = c.flip;
        auto& axe = w().create<ProjectileAxe>(pig->x + c.dx, pig->y);
        axe.enemyThrow = true;
        WeaponHitsProjectile(weapon, axe);
        EXPECT_EQ(axe.reflected, c.turned);
        if (c.turned) {
            EXPECT_TRUE(axe.safe && axe.damageEnemy && axe.passedPlayer && axe.bounce);
            EXPECT_DOUBLE_EQ(axe.direction(), 0);
            EXPECT_DOUBLE_EQ(axe.speed(), 16);
            EXPECT_EQ(axe.thrower, pig->handle());
        }
        pig->flip = false;
        axe.destroy();
        pig->hasProjectile = false;
        pig->projectile = engine::noone;
        weapon.destroy();
        t->step(1);
    }
}

TEST_F(WeaponTest, AWeaponWhoseHolderIsGoneFallsWhereItIsAndATrailWithoutItsWeaponDoesNothing) {
    PogoStick& weapon = hold("sprite_weapon_stick");
    weapon.uses = 5;
    pig->dir = 1;
    EnemyWolf& wolf = wolfAt(300);
    press(39);
    auto* trail = w().first<PogoStickTrail>();
    ASSERT_NE(trail, nullptr);
    const double wx = weapon.x;
    pig->destroy();
    t->step(1);
    EXPECT_FALSE(weapon.inHand);
    EXPECT_DOUBLE_EQ(weapon.x, wx);
    ASSERT_TRUE(stepUntil([&] { return weapon.lying; }, 120, "the weapon falling to the ground"));
    EXPECT_DOUBLE_EQ(weapon.x, wx);
    // Its trail, left behind with the weapon gone, hurts nobody.
    auto& lone = w().create<PogoStickTrail>(wolf.x, wolf.y);
    auto& gone = w().create<PogoStick>(0, 0);
    lone.projectile = gone.handle();
    gone.destroy();
    const int hp = wolf.hp;
    TrailTouchesEnemy(lone, wolf);
    t->step(2);
    EXPECT_EQ(wolf.hp, hp);
    (void)trail;
}

TEST_F(WeaponTest, AKnockedSpriteWolfFliesUpBeforeItFalls) {
    EnemyWolf& wolf = wolfAt(60);
    PogoStick& weapon = hold("sprite_weapon_baton");
    for (const int vdir : {-1, 0, 1}) {
        SCOPED_TRACE(vdir);
        weapon.vdir = vdir;
        wolf.ignorable = false;
        ASSERT_TRUE(EnemyKnockback(wolf, weapon));
        EXPECT_GT(wolf.vSpeed, 0) << "a sprite wolf's vertical speed counts upward";
    }
}

TEST_F(WeaponTest, APickUpThreeSwingsAndTheBreak) {
    // A rig's weapon lying before the pig; the pig picks it up and swings it three times
    // at a wolf; the third swing wears it out.
    auto& stick = w().create<PogoStick>(pig->x + 80, G(w()).ground - PogoStick::kRestAbove);
    stick.sprite = sprite("sprite_rig_axe");
    stick.lying = true;
    stick.ignoreFor = 0;
    pig->dir = 1;
    t->step(2);
    snapshot("weapon_01_lying");
    press(39);
    ASSERT_TRUE(stepUntil([&] { return pig->hasProjectile; }, 8, "the pick-up"));
    stick.uses = 3;
    t->step(16);
    snapshot("weapon_02_held");
    EnemyWolf& wolf = wolfAt(90);
    const engine::Handle sh = stick.handle();
    for (int swing = 1; swing <= 3; ++swing) {
        SCOPED_TRACE(swing);
        wolf.x = pig->x + 90;
        wolf.knockBack = false;
        wolf.lastHitId = HitKey{};
        press(39);
        t->step(2);
        snapshot("weapon_0" + std::to_string(2 + swing) + "_swing");
        t->step(18);
    }
    ASSERT_TRUE(stepUntil([&] { return !w().exists(sh); }, 30, "the break"));
    t->step(4);
    snapshot("weapon_06_broken");
    auto* handle = w().get<Item>(pig->projectile);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->sprite, sprite("sprite_axe_handle"));
}

TEST_F(WeaponTest, ALiveWeaponKnocksAFreeVehicleAwayAndARiddenShieldTakesTheBlow) {
    engine::SpriteInfo box;
    box.name = "test_vehicle";
    box.width = box.height = 60;
    box.xorigin = box.yorigin = 30;
    const int boxSprite = w().sprites().addSolid(box, engine::kWhite);
    PogoStick& weapon = hold("sprite_weapon_baton");
    weapon.uses = 10;
    pig->dir = 1;
    pig->imageIndex = pose::kSwingLevel;
    FixProjectilePosition(*pig);
    ASSERT_TRUE(weapon.damageEnemy);

    auto& free = w().create<Vehicle>(weapon.x, weapon.y);
    free.sprite = boxSprite;
    free.autonomous = true;
    t->step(1);
    EXPECT_DOUBLE_EQ(free.speed(), 12) << "knocked away by the swing";
    free.destroy();

    EnemyWolf& rider = wolfAt(60);
    auto& shield = w().create<Vehicle>(weapon.x, weapon.y);
    shield.sprite = boxSprite;
    shield.absorbHits = true;
    shield.owner = rider.handle();
    rider.vehicle = shield.handle();
    rider.hookedToVehicle = true;
    shield.hp = 10;
    const int hp = shield.hp;
    PogoStickTouchesVehicle(weapon, shield);
    EXPECT_EQ(shield.hp, hp - 2) << "a held weapon wears a shield by two";
    EXPECT_EQ(weapon.timeToBreak, 2) << "and breaks on it";
    // A broken weapon leaves it alone.
    weapon.broken = true;
    shield.lastHitId = -1;
    ASSERT_TRUE(shield.live());
    PogoStickTouchesVehicle(weapon, shield);
    EXPECT_EQ(shield.hp, hp - 2);
}

TEST_F(WeaponTest, EachSwingCracksAShieldAnewAndTheWeaponBreaksOnIt) {
    struct Case {
        const char* what;
        std::vector<int> hp;  // the shield's health after each swing, 0 when it broke
    };
    // The swings come one press apart, each before the last one's pose ends, so the weapon
    // stays on the shield; the break comes 2 frames after its last blow.
    const Case cases[] = {
        {"one swing", {3}},
        {"three swings", {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PogoStick& weapon = hold("sprite_pogo");
        pig->dir = 1;
        auto& swat = spawn<BodyCore>("swatWolf", 1500);
        swat.actScript = "none";
        t->step(2);
        swat.x = pig->x + 110;
        swat.dir = -1;
        swat.hSpeed = 0;
        t->step(2);
        auto* shield = w().get<VehicleShield>(swat.vehicle);
        ASSERT_NE(shield, nullptr);
        ASSERT_EQ(shield->hp, 5);
        const engine::Handle sh = shield->handle(), wh = weapon.handle();
        const int wolfHp = swat.hp;
        for (std::size_t i = 0; i < c.hp.size(); ++i) {
            SCOPED_TRACE(i);
            tap(39);
            if (c.hp[i] > 0) {
                ASSERT_TRUE(w().exists(wh)) << "the weapon lasts while it keeps hitting";
                EXPECT_EQ(weapon.strikes, static_cast<int>(i) + 1);
                ASSERT_TRUE(w().exists(sh));
                EXPECT_EQ(shield->hp, c.hp[i]);
                EXPECT_TRUE(swat.hookedToVehicle);
            } else {
                EXPECT_FALSE(w().exists(sh)) << "the last blow breaks it";
                EXPECT_FALSE(swat.hookedToVehicle);
            }
            EXPECT_EQ(swat.hp, wolfHp) << "neither the weapon nor its trail reaches the wolf behind it";
        }
        ASSERT_TRUE(stepUntil([&] { return !w().exists(wh); }, 20, "the weapon breaking on the shield"));
        auto* handle = w().get<Item>(pig->projectile);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->sprite, sprite("sprite_pogo_handle"));
        handle->destroy();
        pig->hasProjectile = false;
        pig->projectile = engine::noone;
        swat.destroy();
        for (Vehicle* v : w().all<Vehicle>()) v->destroy();
        for (ProjectileAxe* a : w().all<ProjectileAxe>()) a->destroy();
        t->step(30);
    }
}

TEST_F(WeaponTest, ATurningSwingWaitsForTheTurnAndNoSwingIsRefusedForComingSoon) {
    PogoStick& weapon = hold("sprite_weapon_baton");
    weapon.uses = 10;
    pig->dir = -1;
    t->step(20);
    key(39, true);
    t->step(1);
    key(39, false);
    EXPECT_EQ(pig->dir, 1) << "the pig turns at once";
    EXPECT_EQ(weapon.strikes, 0) << "the swing waits for the turn";
    ASSERT_TRUE(stepUntil([&] { return weapon.strikes == 1; }, Cfg(w()).rules.minStrikeGap + 1, "the queued swing"));
    EXPECT_EQ(pig->pose(), pose::kSwingLevel);
    // Two swings the same way, two frames apart: both are made.
    t->step(20);
    press(39);
    press(39);
    EXPECT_EQ(weapon.strikes, 3);
    // A ducking swing takes the low pose.
    t->step(20);
    pig->duck = true;
    press(39);
    EXPECT_EQ(pig->pose(), pose::kSwingLow);
    EXPECT_EQ(weapon.vdir, kStrikeLevel);
}
