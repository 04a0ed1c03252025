#pragma once
// The fighter's input road, its one-slot action queue and the strike chooser.
#include "game/fighter/Player.h"

namespace game {

// Vertical directions of a strike.
inline constexpr int kStrikeUp = -1, kStrikeLevel = 0, kStrikeDown = 1;

// Reads this frame's presses (keys or swipes) and acts on them. Run by the fighter's frame
// event after its first 30 frames, only while it is alive and controllable.
void PlayerProcessInputs(Player& self);
// For a direction given (37-40), marks it held and not released; then the hold counters of
// up, left and right go back to 0.
void HoldReset(Player& self, int direction = -1);
// Fills the one action slot; the action runs when `frames` have counted down.
void PlayerQueueAction(Player& self, PlayerAction action, int frames, bool cancelable, double arg);
void PlayerClearActionQueue(Player& self);
// The strike chooser: picks the pose for a strike toward strikeDir (-1, 1) and vertDir
// (-1 up, 0 level, 1 down) and makes the strike. False when the gap rule refuses the
// strike (the pose and its other effects stay).
bool PlayerDoStrike(Player& self, int strikeDir, int vertDir);
// Whether a strike toward catchDir is a catch of a flying item.
bool PlayerCanCatch(Player& self, int catchDir);
// Throws the held rat (the chooser calls it).
void PlayerThrowHookedEnemy(Player& self);
// The air kicks: 13, 28 and the flip spin 34.
bool StrikeIsAirKick(int code);

}  // namespace game
