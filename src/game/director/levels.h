#pragma once
// The level table and the level's look.
#include <optional>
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
// Appends a row to the table.
LevelRecord& LevelCreate(engine::World& w, Level id, std::string_view title, int icon,
                         std::optional<ContentLock> lock = {});
// The row of a level key, or null when the table has none.
const LevelRecord* LevelById(engine::World& w, std::string_view id);
// The saved level, and whether it is `id`.
Level CurrentLevel(engine::World& w);
bool CurrentLevel(engine::World& w, Level id);
// Shows a level: fills Camera's level look and the ground lines. With `save` the level
// becomes the saved one and its best score is read back.
void LevelSet(engine::World& w, Level id, bool save = false);
// Places the fight room's props of the level: the forest's branch, the city's lamp posts,
// the ship's deck and mast.
void LevelPropsPlace(engine::World& w, Level id);
// The sprites a level's look draws (backdrop, strip, fill, props), by name.
std::vector<std::string> LevelArt(Level id);

}  // namespace game
