/*
 * Gives a rig's weapon its swing numbers and keeps a separate hit box at its striking end.
 * RigWeaponSetup picks the numbers by sprite name, either when called directly or from the setup
 * alarm. When the hitbox alarm fires, the weapon creates the box that fits its holder and links
 * the two by handle. From then on placeBox moves the box after each step, using the weapon's angle
 * with hitrad and hitangle from the setup.
 */
#include "game/enemies/RigWeapon.h"

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/enemies/PlayerRig.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/WeaponHitboxPlayer.h"

namespace game {

void RigWeapon::onCreate() {
    depth = -100;
    imageSpeed = 0;
    imageIndex = 0;
    // A weapon made without a hand-over sets itself up a frame later.
    alarm[kSetupAlarm] = 1;
}

void RigWeapon::onAlarm(int index) {
    if (index == kSetupAlarm) RigWeaponSetup(*this);
    if (index == kHitboxAlarm) {
        // A network rig fighter's weapon makes the player's box, every other weapon a wolf's.
        auto* holder = world().get(owner);
        // Both results are brought to the base type so that the rest can treat them alike. If the
        // holder is gone, the weapon makes the ordinary box.
        WeaponHitbox& box = holder && holder->is<PlayerRig>()
                                ? static_cast<WeaponHitbox&>(world().create<WeaponHitboxPlayer>(x, y))
                                : world().create<WeaponHitbox>(x, y);
        box.weapon = handle();
        box.owner = owner;
        hitbox = box.handle();
        // Placed at once, so the box does not wait at the weapon's origin until the end of the
        // step.
        placeBox();
    }
}

void RigWeapon::placeBox() {
    auto* box = world().get<WeaponHitbox>(hitbox);
    // This is the usual case between swings: onEndStep calls here each frame, whether or not a box
    // exists.
    if (!box) return;
    // A mirrored weapon turns the angle around so that the box lands on the opposite side at the
    // same height. With imageAngle 0 and hitangle 15 the angles are -15 and 195; at radius 68 both
    // lie about 18 px below the weapon, one 66 px right and the other 66 px left. Only a scale of
    // exactly -1 counts as mirrored.
    const double a = imageXscale == -1 ? imageAngle + 180 + hitangle : imageAngle - hitangle;
    box->imageAngle = a;
    const double rad = hitrad + (box->is<WeaponHitboxPlayer>() ? WeaponHitboxPlayer::kReach : 0);
    box->x = x + engine::LengthdirX(rad, a);
    box->y = y + engine::LengthdirY(rad, a);
}

void RigWeapon::onEndStep() { placeBox(); }

void RigWeaponSetup(RigWeapon& self) {
    // Clears the pending alarm, so a weapon set up early by a direct call is not set up a second
    // time.
    self.alarm[RigWeapon::kSetupAlarm] = -1;
    // These defaults come before the sprite lookup. A weapon with no sprite, or one not named
    // below, keeps them, and its hit box and walk values stay as they were.
    self.windupAngle1 = self.windupAngle2 = 90;
    self.windupSpeed1 = self.windupSpeed2 = 8;
    self.windupDir1 = self.windupDir2 = 1;
    self.attackAngle1 = 280;
    self.attackAngle2 = 270;
    self.attackSpeed1 = self.attackSpeed2 = 6;
    self.attackDir1 = self.attackDir2 = -1;
    self.holdrad = 0;
    const engine::SpriteInfo* info = self.world().sprites().info(self.sprite);
    if (!info) return;
    const std::string_view n = info->name;
    // Names must match in full, so sprite_chainsaw and sprite_chainsaw_swingable end up in
    // different branches with different swings.
    auto in = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view k : names)
            if (n == k) return true;
        return false;
    };
    RigWeapon& r = self;
    // The arguments are whether the box comes on attack, its delay, then its distance and angle
    // from the weapon, which placeBox reads each frame.
    auto box = [&](bool on, int delay, double rad, double ang) {
        r.hitboxOnAttack = on;
        r.hitboxDelay = delay;
        r.hitrad = rad;
        r.hitangle = ang;
    };
    auto walk = [&](double a1, double a2, int d1, int d2, double spd, bool cycle, double dist, int next, double is1,
                    double is2, double id1, double id2) {
        r.walkHandAngle1 = a1;
        r.walkHandAngle2 = a2;
        r.walkHandDir1 = d1;
        r.walkHandDir2 = d2;
        r.walkHandSpeed = spd;
        r.walkHandCycle = cycle;
        r.walkHandDist = dist;
        r.walkNextDir = next;
        r.walkHandSpeed1 = is1;
        r.walkHandSpeed2 = is2;
        r.walkHandDist1 = id1;
        r.walkHandDist2 = id2;
    };
    // For windup and attack the values go in pairs, first hand then second: angles, speeds,
    // directions. Swapping two neighbours still compiles and silently changes the swing.
    auto windup = [&](double a1, double a2, double s1, double s2, int d1, int d2) {
        r.windupAngle1 = a1;
        r.windupAngle2 = a2;
        r.windupSpeed1 = s1;
        r.windupSpeed2 = s2;
        r.windupDir1 = d1;
        r.windupDir2 = d2;
    };
    auto attack = [&](double a1, double a2, double s1, double s2, int d1, int d2) {
        r.attackAngle1 = a1;
        r.attackAngle2 = a2;
        r.attackSpeed1 = s1;
        r.attackSpeed2 = s2;
        r.attackDir1 = d1;
        r.attackDir2 = d2;
    };
    if (in({"sprite_rig_ball", "sprite_rig_pokeball"})) {
        // The balls differ from the other weapons here in range, 400 against 112, and in being the
        // only ones with a holdrad other than 0.
        r.angle = 90, r.holdrad = 28, r.range = 400;
        box(true, 15, 0, 90);
        walk(350, 90, 0, 0, 1.5, true, 60, 1, 2, 2, 20, 20);
        windup(280, 280, 5, 5, -1, -1);
        attack(320, 320, 10, 10, -1, 1);
    } else if (n == "sprite_skater_hat") {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        box(true, 15, 86, 0);
        walk(315, 225, -1, 1, 3, false, 90, 0, 2, 2, 90, 90);
        windup(90, 90, 8, 8, 1, 1);
        attack(280, 270, 6, 6, -1, -1);
    } else if (in({"sprite_rig_axe", "sprite_weapon_fish", "sprite_weapon_baton", "sprite_rig_sword_deadpool",
                   "sprite_weapon_hammer", "sprite_weapon_pirate_sword", "sprite_weapon_telescope",
                   "sprite_chainsaw_swingable"})) {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        // At 96 px this box sits farther out than the stick's 68, so the same swing angle covers
        // more ground.
        box(true, 15, 96, 0);
        walk(90, 90, 0, 0, 5, false, 0, 0, 0.5, 0.5, 20, 20);
        windup(120, 120, 4, 4, 1, 1);
        attack(200, 200, 14, 12, -1, -1);
    } else if (n == "sprite_weapon_stick") {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        box(true, 20, 68, 15);
        walk(315, 270, 0, 0, 1, true, 30, 0, 2, 2, 90, 90);
        windup(90, 90, 8, 8, 1, 1);
        attack(280, 270, 6, 6, -1, -1);
    } else if (n == "sprite_axe_rig") {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        box(false, 5, 72, 90);
        walk(90, 90, 0, 0, 5, false, 0, 0, 2, 2, 90, 90);
        windup(90, 90, 8, 8, 1, 1);
        attack(210, 210, 14, 12, -1, -1);
    } else if (in({"sprite_rig_basket", "sprite_weapon_purse"})) {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        // The bag loops over the wolf's head before it comes round at the pig: a quarter
        // second in it is straight overhead and meets no one standing, so its box comes as
        // it swings forward through the pig's height.
        box(true, 22, 72, 90);
        walk(300, 250, 0, 0, 2, true, 60, 1, 2, 2, 40, 40);
        windup(320, 320, 8, 8, 1, 1);
        // Written as 210, the attack angle would point the same way but lie 110 degrees below the
        // windup's 320 instead of 470, so the negative form is not interchangeable.
        attack(-150, -150, 14, 14, -1, -1);
    } else if (n == "sprite_chainsaw") {
        r.angle = 50, r.holdrad = 0, r.range = 112;
        box(false, 5, 100, 7);
        walk(260, 270, 0, 0, 2, false, 20, 1, 0.5, 0.5, 20, 20);
        windup(290, 290, 2, 2, 1, 1);
        attack(300, 300, 2, 2, -1, -1);
    } else if (n == "sprite_rig_rpg") {
        r.angle = 0, r.holdrad = 0, r.range = 112;
        box(false, 5, 72, 90);
        walk(350, 15, 1, 1, 3, false, 90, 0, 0.3, 0.3, 20, 20);
        windup(340, 340, 3, 3, -1, -1);
        attack(350, 350, 0.2, 0.2, 1, 1);
    } else if (in({"sprite_rig_sword_test", "sprite_rig_big_sword"})) {
        r.angle = 90, r.holdrad = 0, r.range = 112;
        // The two swords share their walk and swing and differ only in the box. The first has
        // delay 15 and lies along the blade's angle; the other has delay 5 and is turned 90
        // degrees from it.
        if (n == "sprite_rig_sword_test")
            box(true, 15, 72, 0);
        else
            box(true, 5, 72, 90);
        walk(90, 90, -1, -1, 3, false, 90, 0, 0.5, 0.5, 20, 20);
        windup(120, 120, 4, 4, 1, 1);
        attack(200, 200, 14, 12, -1, -1);
    }
}

}  // namespace game
