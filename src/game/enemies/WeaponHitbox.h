#pragma once
// WeaponHitbox: the damage box of a rig weapon's swing. The weapon makes it partway into the
// attack and carries it along its blade; it is the enemy strike the fighter takes.
#include "game/enemies/EnemyStrike.h"

namespace game {

class BodyCore;
class RigWeapon;

class WeaponHitbox : public EnemyStrike {
    BB_OBJECT(WeaponHitbox, EnemyStrike)

    engine::Handle weapon;  // the weapon that made it; none when a vehicle did

    void onCreate() override;
    void onDestroy() override;
};

// Arms the weapon's box for `hitboxDelay` frames on, when it has one and none is live.
void WeaponCreateHitbox(RigWeapon& weapon);
// Removes the rig's boxes and disarms those still to come (second hand, then first).
void ClearWeaponHitboxes(BodyCore& rig);

}  // namespace game
