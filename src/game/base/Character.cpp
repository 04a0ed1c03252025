/*
 * Holds the base fighter's key flags and shadow line, and lets this layer reach fighters through
 * the type and shake hook in the game's upward table. With no type set, lookups give an empty list
 * or null; with no hook, a shake does nothing.
 */
#include "game/base/Character.h"

#include "game/base/game.h"

namespace game {

bool& Character::mpInput(int logicalKey) {
    switch (logicalKey) {
        case 37: return mpInputFlags[0];
        case 38: return mpInputFlags[1];
        case 39: return mpInputFlags[2];
        case 40: return mpInputFlags[3];
        // Every unlisted key shares this flag, so callers should pass 37 to 40 or 13.
        default: return mpInputFlags[4];  // 13, confirm
    }
}

void Character::onCreate() { shadowPos = G(world()).ground + 4; }

}  // namespace game

namespace game {

std::vector<Character*> Fighters(engine::World& w) {
    std::vector<Character*> out;
    if (engine::TypeRef type = Game::Of(w).upward.fighterType)
        for (engine::Instance* i : w.all(type)) out.push_back(static_cast<Character*>(i));
    return out;
}

Character* FirstFighter(engine::World& w) {
    engine::TypeRef type = Game::Of(w).upward.fighterType;
    return type ? static_cast<Character*>(w.first(type)) : nullptr;
}

void ShakeFighter(Character& fighter, int frames) {
    if (auto shake = Game::Of(fighter).upward.shakeFighter) shake(fighter, frames);
}

}  // namespace game
