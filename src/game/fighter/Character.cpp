/*
 * Gives each network key its own flag by reference, codes outside 37-40 sharing the last, and puts
 * the shadow at ground + 4.
 */
#include "game/fighter/Character.h"

#include "game/game.h"

namespace game {

bool& Character::mpInput(int logicalKey) {
    switch (logicalKey) {
        case 37: return mpInputFlags[0];
        case 38: return mpInputFlags[1];
        case 39: return mpInputFlags[2];
        case 40: return mpInputFlags[3];
        default: return mpInputFlags[4];  // 13, confirm
    }
}

void Character::onCreate() { shadowPos = G(world()).ground + 4; }

}  // namespace game
