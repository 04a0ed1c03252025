#pragma once
// One outfit of the outfit table. The table itself and the outfit images come with the
// outfits; the locks work on these records already.
#include <string>

#include "game/progress/locks.h"

namespace game {

struct SkinRecord : LockedContent {
    std::string type;
    std::string name;
    std::string folder;  // user content: the outfit's own folder
};

}  // namespace game
