/*
 * Ties a strike box to the weapon that swings it. WeaponCreateHitbox only sets an alarm on the
 * weapon, and ClearWeaponHitboxes undoes both a live box and a pending one.
 */
#include "game/enemies/WeaponHitbox.h"

#include "engine/core/world.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"

namespace game {

void WeaponHitbox::onCreate() {
    EnemyStrike::onCreate();
    depth = -1000;
    // Half the strike picture: its mask at half size is the box.
    imageXscale = imageYscale = 0.5;
}

void WeaponHitbox::onDestroy() {
    // Clears the link only if it still names this box, so a newer box is not forgotten.
    if (auto* wp = world().get<RigWeapon>(weapon); wp && wp->hitbox == handle()) wp->hitbox = engine::noone;
}

void WeaponCreateHitbox(RigWeapon& weapon) {
    if (!weapon.hitboxOnAttack || weapon.world().get(weapon.hitbox)) return;
    weapon.alarm[RigWeapon::kHitboxAlarm] = weapon.hitboxDelay;
}

void ClearWeaponHitboxes(BodyCore& rig) {
    BodyHands* h = RigHands(rig);
    if (!h) return;
    engine::World& w = rig.world();
    for (engine::Handle hw : {h->weapon2, h->weapon1}) {
        auto* wp = w.get<RigWeapon>(hw);
        if (!wp) continue;
        if (engine::Instance* box = w.get(wp->hitbox)) box->destroy();
        // Without this a pending alarm could still bring a box after the clearing.
        wp->alarm[RigWeapon::kHitboxAlarm] = -1;
        wp->hitbox = engine::noone;
    }
}

}  // namespace game
