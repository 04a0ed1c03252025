#pragma once
// EnemyItem: an enemy with nothing beyond the base; nothing makes one.
#include "game/enemies/Enemy.h"

namespace game {

class EnemyItem : public Enemy {
    BB_OBJECT(EnemyItem, Enemy)
};

}  // namespace game
