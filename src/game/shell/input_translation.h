#pragma once
// Logical inputs: keys and pad buttons translated under each player's control scheme.
#include "engine/core/world.h"

namespace game {

// The logical inputs, numbered as the arrow keys and Enter.
enum LogicalKey : int { KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyConfirm = 13 };

class Config;

// Finds the connected pads and fills Config's pad fields.
void GamePadInitCheck(Config& config);
// A pad's button pressed this frame, on the pad at Config.gamepad[index].
bool GamePadPressed(engine::World& w, int button, int index = 0);

}  // namespace game
