#pragma once
// The roads of pause, back and exit (the game state itself: GameControl.h).
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "game/base/GameControl.h"
#include "game/base/kinds.h"

namespace game {


// Toggles the pause. Pausing is carried out at the end of the frame (PauseProcess);
// resuming acts at once and cancels a pause still pending.
void PauseGame(engine::World& w);
void PauseProcess(engine::World& w);

// false: it closed a popup; true: it opened the exit question; no value otherwise.
std::optional<bool> GameGoBack(engine::World& w);
void GameExit(engine::World& w);

// Pause, back, exit and the screen's calls, for the menu dispatcher.
struct MenuActions;
void ShellMenuActions(MenuActions& a);

// The fighter of this machine, if one lives in the room.
class Player;
Player* FirstPlayer(engine::World& w);
bool PlayerAlive(engine::World& w);

}  // namespace game
