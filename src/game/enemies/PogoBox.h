#pragma once
// PogoBox: the box at a pogo wolf's foot. It stays while its wolf rides the stick (the
// wolf places it every frame) and goes when it hits the pig or the wolf is knocked off.
#include "game/enemies/EnemyStrike.h"

namespace game {

class PogoBox : public EnemyStrike {
    BB_OBJECT(PogoBox, EnemyStrike)

    void onCreate() override;
};

}  // namespace game
