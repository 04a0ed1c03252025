#pragma once
// The rooms of the game, in the order of the room table.
#include "engine/core/world.h"

namespace game {

enum class Room { Splash, Start, Game, VolleyBall, Exit, Config, Workshop, Popup, MiniGame };

inline constexpr int kRoomWidth = 1280;
inline constexpr int kRoomHeight = 720;

// Adds every room to the world's room table (once, at start-up).
void AddRooms(engine::World& world);
inline int RoomIndex(Room r) { return static_cast<int>(r); }

}  // namespace game
