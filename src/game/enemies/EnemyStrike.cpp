#include "game/enemies/EnemyStrike.h"

#include "engine/core/world.h"
#include "game/enemies/Enemy.h"
#include "game/base/release.h"

namespace game {

void EnemyStrike::onCreate() {
    engine::World& w = world();
    sprite = w.sprites().find("sprite_enemy_strike");
    imageSpeed = 0;
    // The box is felt, not seen; developers see where it lands.
    visible = IsDevMode(w);
    alarm[kLifeAlarm] = 2;
}

void EnemyStrike::onAlarm(int index) {
    if (index == kLifeAlarm) destroy();
}

bool EnemyStrikeOwnerInKnockback(const EnemyStrike& strike) {
    // An owner that no longer exists is not in knockback: its blow still counts.
    const Enemy* owner = strike.world().get<Enemy>(strike.owner);
    return owner && owner->kb;
}

}  // namespace game
