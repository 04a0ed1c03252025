#pragma once
// One outfit of the outfit table. The table itself and the outfit images come with the
// outfits; the locks work on these records already.
#include <string>

#include "game/base/records.h"

namespace game {

// SkinRecord, one row of the outfit table (Config holds the table): base/records.h.

}  // namespace game
