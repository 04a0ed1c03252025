/*
 * Stamps each attack with a fresh strike id at creation.
 */
#include "game/base/Attack.h"

#include "game/base/game.h"

namespace game {

long long NextStrikeId(engine::World& w) { return G(w).nextStrikeId++; }

void Attack::onCreate() { strikeid = NextStrikeId(world()); }

}  // namespace game
