#include "game/enemies/EnemyStrike.h"

#include "engine/core/world.h"

namespace game {

void EnemyStrike::onCreate() {
    alarm[kLifeAlarm] = 2;
}

void EnemyStrike::onAlarm(int index) {
    if (index == kLifeAlarm) destroy();
}

bool EnemyStrikeOwnerInKnockback(const EnemyStrike& strike) {
    if (!strike.owner || !strike.world().exists(strike.owner)) return false;
    // The enemies' knockback flag comes with their types.
    return false;
}

}  // namespace game
