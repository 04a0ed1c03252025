/*
 * Makes a strike with code 300, turning off its life alarm after the base create.
 */
#include "game/enemies/PogoBox.h"

#include "engine/core/world.h"

namespace game {

void PogoBox::onCreate() {
    EnemyStrike::onCreate();
    idx = 300;
    sprite = world().sprites().find("sprite_pogo_box");
    alarm[kLifeAlarm] = -1;  // no expiry
}

}  // namespace game
