#include "game/fighter/PogoStick.h"


namespace game {

void PogoStick::onCreate() {
    ProjectileAxe::onCreate();
    idx = 500;
    type = "melee";
    sprite = world().sprites().find("sprite_pogo");
}

}  // namespace game
