#pragma once
// The room table of the game (the Room ids live with the other closed sets).
#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

inline constexpr int kRoomWidth = 1280;
inline constexpr int kRoomHeight = 720;

// Adds every room to the world's room table (once, at start-up).
void AddRooms(engine::World& world);

}  // namespace game
