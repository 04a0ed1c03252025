#include "game/director/levels.h"

#include "game/game.h"
#include "game/shell/Config.h"

namespace game {

void LevelsInit(engine::World&) {}

void LevelSet(engine::World& w, std::string_view id) {
    Config& c = Cfg(w);
    c.levelSoft = std::string(id);
    Globals& g = G(w);
    g.groundPos = w.roomHeight() - 320;
    g.ground = g.groundPos + 64;
}

}  // namespace game
