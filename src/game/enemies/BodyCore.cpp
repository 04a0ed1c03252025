#include "game/enemies/BodyCore.h"

#include "engine/core/world.h"
#include "game/enemies/hits.h"

namespace game {

void BodyCore::onCreate() {
    EnemyWolf::onCreate();
    hp = 3;
    walkSpeed = 3;
    moveSpeed = 5;
    runSpeed = 5;
    kbMod = 1;
    depth = -25;
}

void BodyCore::onStep() {
    // It stands where it was made until the rig moves it; a dead one sinks away.
    ++step;
    if (dead) {
        y += 4;
        if (y > world().roomHeight()) destroy();
    }
}

}  // namespace game
