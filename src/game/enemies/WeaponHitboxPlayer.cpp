/*
 * Runs the common box setup, then turns on its drawing.
 */
#include "game/enemies/WeaponHitboxPlayer.h"

namespace game {

void WeaponHitboxPlayer::onCreate() {
    WeaponHitbox::onCreate();
    visible = true;
}

}  // namespace game
