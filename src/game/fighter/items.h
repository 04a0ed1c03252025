#pragma once
#include "engine/core/world.h"

namespace game {

// Builds the item table (once, at the splash room's start).
void ItemsInit(engine::World& w);

}  // namespace game
