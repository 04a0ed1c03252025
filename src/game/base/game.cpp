// The run-long instances as every layer finds them, and the game state they hold.
#include "game/base/game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"

namespace game {

Config* FindConfig(engine::World& w) { return w.get<Config>(Game::Of(w).configHandle); }
Camera* FindCamera(engine::World& w) { return w.get<Camera>(Game::Of(w).cameraHandle); }

Config& Cfg(engine::World& w) {
    if (Config* c = FindConfig(w)) return *c;
    // A broken start-up order, never bad input: a debug build stops at the caller; a player's
    // build logs it once and runs on the defaults rather than crash.
#ifndef NDEBUG
    std::fprintf(stderr, "Cfg: Config asked for before it exists or after the game ended; "
                         "code that may run then asks FindConfig\n");
    std::abort();
#else
    Game& g = Game::Of(w);
    if (!g.standInConfig) {
        Log(w, "Cfg: Config asked for before it exists or after the game ended; using the defaults");
        g.standInConfig = std::make_unique<Config>();
    }
    return *g.standInConfig;
#endif
}

GameControl* FindGameControl(engine::World& w) { return w.get<GameControl>(Game::Of(w).controlHandle); }

bool GameStateIs(engine::World& w, GameState state) {
    GameControl* gc = FindGameControl(w);
    return gc && gc->state == state;
}

void GameStateSet(engine::World& w, GameState state) {
    if (GameControl* gc = FindGameControl(w)) gc->state = state;
}

bool GameModeIs(engine::World& w, Mode mode) { return Cfg(w).choice.mode == mode; }

}  // namespace game
