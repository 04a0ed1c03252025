#pragma once
// One outfit of the outfit table; the progress locks work on these records.
#include <string>

#include "game/base/records.h"

namespace game {

// SkinRecord, one row of the outfit table (Config holds the table): base/records.h.

}  // namespace game
