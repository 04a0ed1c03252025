#pragma once
// EnemyNew: puts a rig wolf where it was made and removes itself; nothing makes one.
#include "game/enemies/Enemy.h"

namespace game {

class EnemyNew : public Enemy {
    BB_OBJECT(EnemyNew, Enemy)

    void onCreate() override;
};

}  // namespace game
