#pragma once
// PogoStick: a weapon as a loose item (a pogo wolf's stick, a weapon a dying rig lets fall,
// a knocked-off shield or skateboard). Dropped, it pops up, falls and lies on the ground
// until the pig picks it up with a catch; its swing in the pig's hand comes with the held
// weapons.
#include "game/fighter/ProjectileAxe.h"

namespace game {

class PogoStick : public ProjectileAxe {
    BB_OBJECT(PogoStick, ProjectileAxe)

    bool lying = false;  // at rest on the ground, waiting to be picked up

    // How far above the drawn ground line a lying weapon's origin rests.
    static constexpr double kRestAbove = 24;

    void onCreate() override;
    void onStep() override;
};

}  // namespace game
