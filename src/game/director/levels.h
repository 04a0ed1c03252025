#pragma once
// The level table and the level's look.
#include <string_view>

#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

void LevelsInit(engine::World& w);
// Shows a level: fills Camera's level look and the ground lines.
void LevelSet(engine::World& w, Level id);
// Places the fight room's props of the level (the forest's branch, the city's lamp posts,
// the ship's deck and mast). Nothing yet: the prop types come with the fight director.
void LevelPropsPlace(engine::World& w, Level id);

}  // namespace game
