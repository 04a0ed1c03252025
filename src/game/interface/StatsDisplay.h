#pragma once
// StatsDisplay: the run's statistics panel beside the pause and game-over menus. It holds no
// rows of its own here: the screens create it and take it away with them.
#include "engine/core/instance.h"

namespace game {

class StatsDisplay : public engine::Instance {
    BB_OBJECT(StatsDisplay, engine::Instance)
    void onDraw() override {}
};

}  // namespace game
