#pragma once
// PogoStick: a pogo wolf's stick as an item. Knocked off its wolf it pops up and falls away;
// its swing in the pig's hand comes with the held weapons.
#include "game/fighter/ProjectileAxe.h"

namespace game {

class PogoStick : public ProjectileAxe {
    BB_OBJECT(PogoStick, ProjectileAxe)

    void onCreate() override;
};

}  // namespace game
