/*
 * Dresses an enemy from the table row that matches its ID. EnemyKindRowOf finds the row or falls
 * back to the last one, and EnemySetup copies over the fields that are set. Values common to
 * enemies come first, then those of a sprite wolf or a rig, including a vehicle for the rig to
 * ride. Weapon and seasonal hat follow, since they build on or replace what the row gave.
 */
#include "game/enemies/enemy_setup.h"

#include <string>

#include "game/enemies/BodyCore.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/VehicleShield.h"
#include "game/enemies/VehicleSkateboard.h"
#include "game/base/release.h"

namespace game {

namespace {

using R = EnemyKindRow;

// The kinds, in table order; the last row is every other key. Outfits of the fisherman are
// shared by the two pirate swordsmen.
constexpr R kRows[] = {
    {.kind = "rocketRider", .object = "Firework", .canThrow = false},
    {.kind = "charger", .object = "EnemyWolf", .running = true, .walking = false, .canThrow = false,
     .sprite = "sprite_wolf_charger"},
    {.kind = "axeThrower", .object = "EnemyWolf", .depthChange = -30, .sprite = "sprite_wolf_thrower"},
    {.kind = "footballWolf", .object = "BodyCore", .actScript = "FootballerMove", .hp = 1, .walkSpeed = 3,
     .moveSpeed = 3, .hSpeed = 3, .depth = -28, .pants = 0, .weapon = "sprite_rig_ball"},
    {.kind = "grannyWolf", .object = "BodyCore", .hp = 4, .walkSpeed = 4, .moveSpeed = 4, .hat = 3, .shirt = 2,
     .pants = 1, .legs = 2, .hands = 3, .secondHandWeapon = "sprite_rig_basket"},
    {.kind = "pokeWolf", .object = "BodyCore", .actScript = "FootballerMove", .hp = 1, .walkSpeed = 2,
     .moveSpeed = 2, .hSpeed = 2, .depth = -28, .hat = 11, .shirt = 9, .pants = 7, .hands = 1,
     .weapon = "sprite_rig_pokeball"},
    {.kind = "wreckingWolf", .object = "BodyCore", .actScript = "WrennaMove", .walkSpeed = 5, .depth = -26,
     .hat = 12, .shirt = 8, .pants = 6, .dropsHat = false},
    {.kind = "policeWolf", .object = "BodyCore", .hp = 6, .walkSpeed = 5, .moveSpeed = 5, .runSpeed = 5,
     .kbMod = 0.9, .hat = 7, .shirt = 5, .pants = 3, .legs = 4, .hands = 4, .weapon = "sprite_weapon_baton"},
    {.kind = "swatWolf", .object = "BodyCore", .hp = 6, .walkSpeed = 5, .moveSpeed = 5, .runSpeed = 5, .kbMod = 1,
     .depth = -26, .hat = 7, .shirt = 5, .pants = 3, .legs = 4, .hands = 4, .weapon = "sprite_weapon_baton",
     .vehicle = "VehicleShield"},
    {.kind = "enemyFisherman", .object = "BodyCore", .walkSpeed = 6, .hat = 14, .shirt = 10, .pants = 7, .legs = 0,
     .hands = 0, .headDepth = -1, .hatWithoutWiggle = true, .weapon = "sprite_weapon_fish", .dropsHat = false},
    {.kind = "swingingPirate", .object = "BodyCore", .walkSpeed = 6, .hat = 14, .shirt = 10, .pants = 7, .legs = 0,
     .hands = 0, .headDepth = -1, .hatWithoutWiggle = true, .weapon = "sprite_weapon_pirate_sword",
     .dropsHat = false},
    {.kind = "pirateSword", .object = "BodyCore", .walkSpeed = 6, .hat = 14, .shirt = 10, .pants = 7, .legs = 0,
     .hands = 0, .headDepth = -1, .hatWithoutWiggle = true, .weapon = "sprite_weapon_pirate_sword|sprite_rig_axe",
     .dropsHat = false},
    {.kind = "pirateCaptain", .object = "BodyCore", .walkSpeed = 5, .kbMod = 0.9, .hat = 13, .hair = 2, .shirt = -1,
     .pants = 8, .legs = 6, .hands = 0, .headDepth = -1, .weapon = "sprite_weapon_telescope"},
    {.kind = "ladyWolf", .object = "BodyCore", .walkSpeed = 5, .hat = 9, .hair = 1, .shirt = 7, .pants = 5, .legs = 5,
     .hands = 6, .weapon = "sprite_weapon_purse"},
    {.kind = "tophatWolf", .object = "BodyCore", .hp = 6, .walkSpeed = 4, .kbMod = 0.9, .hat = 8, .shirt = 6,
     .pants = 4, .legs = 3, .hands = 5, .weapon = "sprite_weapon_stick"},
    {.kind = "woodCutter", .object = "BodyCore", .hp = 6, .walkSpeed = 5, .kbMod = 0.9, .hat = -1, .hair = 0,
     .shirt = 4, .pants = 0, .legs = 1, .weapon = "sprite_rig_axe", .shield = 0},
    {.kind = "skaterWolf", .object = "BodyCore", .actScript = "SkaterMove", .walkSpeed = 5.5, .runSpeed = 8,
     .kbMod = 1, .depth = -27, .hat = 10, .pants = 0, .legs = 1, .vehicle = "VehicleSkateboard", .dropsHat = false},
    {.kind = "chainsawWolf", .object = "BodyCore", .actScript = "ChainsawWolfMove", .hp = 3, .walkSpeed = 3,
     .moveSpeed = 6, .runSpeed = 7, .hat = 0, .shirt = 0, .pants = 0, .legs = 1, .hands = 1,
     .secondHandWeapon = "sprite_chainsaw", .emptyFirstHand = true},
    {.kind = "", .object = "BodyCore", .hands = 0, .secondHandWeapon = "sprite_axe_rig",
     .firstHandWeapon = "sprite_axe_rig"},
};

// Taken by position, so a new kind must be added above the last row.
constexpr const R& kDefaultRow = kRows[std::size(kRows) - 1];

// -2 stands for "not given", because -1 and 0 are values that rows use: the captain's shirt is -1
// and the fisherman's legs are 0.
void SetIf(int v, int& field) {
    if (v != -2) field = v;
}

}  // namespace

// The search passes over the row with the empty kind, so an empty key and an unknown one both end
// at the default. The result refers to the static table and stays valid.
const EnemyKindRow& EnemyKindRowOf(std::string_view kind) {
    for (const R& row : kRows)
        if (!row.kind.empty() && row.kind == kind) return row;
    return kDefaultRow;
}

// Compares addresses and not contents: only the fallback returns the default row itself.
bool EnemyKindKnown(std::string_view kind) { return &EnemyKindRowOf(kind) != &kDefaultRow; }

// False means that no setup was wanted. True is also returned when the enemy keeps its own looks.
bool EnemySetup(Enemy& self) {
    if (!self.needsSetup) return false;
    engine::World& w = self.world();
    engine::Random& rnd = w.random();
    self.setup = true;
    const R& row = EnemyKindRowOf(self.ID);
    // At most the matching pointer is set; another sort of enemy leaves both null and takes only
    // the common values.
    auto* core = self.is<BodyCore>() ? static_cast<BodyCore*>(&self) : nullptr;
    auto* wolf = self.is<EnemyWolf>() ? static_cast<EnemyWolf*>(&self) : nullptr;
    // The default row dresses only an enemy with hands (a rig); sprite wolves keep their own.
    if (&row == &kDefaultRow && !core) return true;

    if (!row.actScript.empty()) self.actScript = std::string(row.actScript);
    // Tests whether a value is present, not whether it is nonzero, so the woodcutter's shield of 0
    // is written while a missing field keeps the enemy's own value.
    if (row.hp) self.hp = *row.hp;
    if (row.walkSpeed) self.walkSpeed = *row.walkSpeed;
    if (row.moveSpeed) self.moveSpeed = *row.moveSpeed;
    if (row.runSpeed) self.runSpeed = *row.runSpeed;
    if (row.hSpeed) self.hSpeed = *row.hSpeed;
    if (row.kbMod) self.kbMod = *row.kbMod;
    if (row.depth) self.depth = *row.depth;
    // Added on top of the depth, whether the row set it or not: a depth of -10 with the axe
    // thrower's -30 gives -40.
    self.depth += row.depthChange;
    if (row.dropsHat) self.dropsHat = *row.dropsHat;
    if (row.shield) self.shield = *row.shield;
    if (wolf) {
        if (row.running) wolf->running = *row.running;
        if (row.walking) wolf->walking = *row.walking;
        if (row.canThrow) wolf->canThrow = *row.canThrow;
        if (!row.sprite.empty()) {
            // A sheet that is not found leaves both sprites as they were.
            if (const int sheet = w.sprites().find(std::string(row.sprite)); sheet >= 0) wolf->sprite = wolf->bodySprite = sheet;
        }
    }
    if (core) {
        SetIf(row.hat, core->outfitHat);
        SetIf(row.hair, core->hair);
        SetIf(row.shirt, core->shirt);
        SetIf(row.pants, core->pants);
        SetIf(row.legs, core->legsFrame);
        SetIf(row.hands, core->handsFrame);
        // Here 0 means "not given", so a row cannot ask for a head depth of 0.
        if (row.headDepth != 0) core->headDepth = row.headDepth;
        if (row.hatWithoutWiggle) core->hatWiggle = false;
        if (!row.secondHandWeapon.empty()) core->secondHandWeapon = std::string(row.secondHandWeapon);
        if (!row.firstHandWeapon.empty()) core->firstHandWeapon = std::string(row.firstHandWeapon);
        // Comes after the row's first-hand weapon, so this flag wins if both are given.
        if (row.emptyFirstHand) core->firstHandWeapon.clear();
        if (!row.vehicle.empty()) {
            core->hookedVehicle = std::string(row.vehicle);
            Vehicle* v = nullptr;
            // Only these two names make a vehicle; another name would be stored and nothing
            // hooked. The vehicle is created before hooking because HookToVehicle needs the
            // object.
            if (row.vehicle == "VehicleShield") v = &w.create<VehicleShield>(self.x, self.y);
            else if (row.vehicle == "VehicleSkateboard") v = &w.create<VehicleSkateboard>(self.x, self.y);
            if (v) HookToVehicle(self, *v);
        }
    }
    std::string weapon(row.weapon);
    // A bar separates two choices and irandom(1) gives 0 or 1, so a pirateSword rig gets the sword
    // or the axe with equal chance.
    if (const auto bar = weapon.find('|'); bar != std::string::npos)
        weapon = rnd.irandom(1) == 0 ? weapon.substr(0, bar) : weapon.substr(bar + 1);
    // Set for sprite wolves too, though only a rig takes the weapon in hand below.
    if (!weapon.empty()) self.weaponID = w.sprites().find(weapon);

    // The seasonal hat sits on a head part; sprite wolves have none.
    if (IsChristmas(w) && rnd.irandom(1) == 0 && self.head) {
        // Written after the row's outfit, so it replaces the kind's own hat.
        if (core) core->outfitHat = 15;
    }
    if (!weapon.empty() && core) {
        RigTakeWeapon(*core, weapon);
        core->secondHandWeapon = weapon;
        // One draw serves both speeds: a walkSpeed of 5 becomes 5.1, 4.9, 5.2 or 5.3. Rigs whose
        // row arms them only through secondHandWeapon, such as grannyWolf, do not get it.
        const double bonus = rnd.choose({0.1, -0.1, 0.2, 0.3});
        self.walkSpeed += bonus;
        self.moveSpeed += bonus;
    }
    return true;
}

}  // namespace game
