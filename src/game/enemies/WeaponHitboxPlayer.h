#pragma once
// WeaponHitboxPlayer: the damage box of a weapon that a network rig fighter holds. The same box
// as a wolf's, but always drawn, and carried a little further out along the blade.
#include "game/enemies/WeaponHitbox.h"

namespace game {

class WeaponHitboxPlayer : public WeaponHitbox {
    BB_OBJECT(WeaponHitboxPlayer, WeaponHitbox)

    // Further out along the blade than a wolf's box, px.
    static constexpr double kReach = 16;

    void onCreate() override;
};

}  // namespace game
