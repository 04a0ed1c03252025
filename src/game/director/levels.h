#pragma once
// The level table and the level's look.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/base/kinds.h"
#include "game/base/records.h"

namespace game {

// LevelRecord, one row of the level table (Config holds the table): base/records.h.

// Builds Config's level table for the edition: Forest and City, and the Pirate Ship where
// the edition has it (locked by City kills on the desktop store).
void LevelsInit(engine::World& w);
// Shows a level: fills Camera's level look and the ground lines.
void LevelSet(engine::World& w, Level id);
// Places the fight room's props of the level (the forest's branch, the city's lamp posts,
// the ship's deck and mast). Nothing yet: the prop types come with the fight director.
void LevelPropsPlace(engine::World& w, Level id);
// The sprites a level's look draws (backdrop, strip, fill), by name.
std::vector<std::string> LevelArt(Level id);

}  // namespace game
