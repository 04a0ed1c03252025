#pragma once
// The level table and the level's look.
#include <string_view>

#include "engine/core/world.h"

namespace game {

void LevelsInit(engine::World& w);
// Shows a level: fills Camera's level look and the ground lines.
void LevelSet(engine::World& w, std::string_view id);

}  // namespace game
