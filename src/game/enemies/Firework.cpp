#include "game/enemies/Firework.h"

namespace game {

void Firework::onCreate() {
    Attack::onCreate();
    idx = 200;  // a rocket's strike code
    isExplosive = true;
}

}  // namespace game
