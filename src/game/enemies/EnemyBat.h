#pragma once
// EnemyBat: a flyer that bobs above and below its start height and closes in on the pig.
// Nothing makes one in this game.
#include "game/enemies/Enemy.h"

namespace game {

class EnemyBat : public Enemy {
    BB_OBJECT(EnemyBat, Enemy)

    void onStep() override;
};

}  // namespace game
