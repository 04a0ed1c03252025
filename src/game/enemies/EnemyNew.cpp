/*
 * Creates a BodyCore at its own position, then destroys itself within onCreate.
 */
#include "game/enemies/EnemyNew.h"

#include "engine/core/world.h"
#include "game/enemies/BodyCore.h"

namespace game {

void EnemyNew::onCreate() {
    Enemy::onCreate();
    world().create<BodyCore>(x, y);
    destroy();
}

}  // namespace game
