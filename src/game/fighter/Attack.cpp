#include "game/fighter/Attack.h"

#include "game/game.h"

namespace game {

namespace {

// The shared counter lives on Game as `strikeIds`; a Game without it falls back to the
// frame count, which still tells strikes of different frames apart.
template <class G>
auto CounterOf(G& g, int) -> decltype(g.strikeIds, (StrikeIds*)nullptr) {
    return &g.strikeIds;
}
template <class G>
StrikeIds* CounterOf(G&, long) {
    return nullptr;
}

}  // namespace

long long NextStrikeId(engine::World& w) {
    Game& g = Game::Of(w);
    if (StrikeIds* ids = CounterOf(g, 0)) return ids->next++;
    return static_cast<long long>(w.frame()) + 1;
}

void Attack::onCreate() { strikeid = NextStrikeId(world()); }

}  // namespace game
