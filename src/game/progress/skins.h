#pragma once
// Outfits: one row of the outfit table (SkinRecord, base/records.h; Config holds the table)
// and the steps through it that the volleyball set-up takes.
#include <string>
#include <string_view>

#include "game/base/records.h"
#include "engine/core/world.h"

namespace game {

class Character;

// The outfit `step` (-1 or 1) places from `id` in the outfit table, wrapping at both ends;
// an unknown id steps from the first. The pig's own outfit "default" leads the table when
// the table does not hold it, so an empty table answers "default".
std::string SkinFindNext(engine::World& w, std::string_view id, int step);
// Dresses the fighter in the outfit (SkinSet) and answers whether it is locked, which makes
// the fighter a preview of it.
bool SkinLoad(Character& self, std::string_view id);
// Shows the fighter's lock state: the debug line "SkinCheckLock: " with the outfit and
// "locked" or "open".
void SkinCheckLock(Character& self);

}  // namespace game
