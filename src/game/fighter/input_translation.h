#pragma once
// Logical inputs: keys and pad buttons translated under each player's control scheme.
// Fighters, menus and dialogs ask for logical inputs here and never read keys for play.
#include "engine/core/world.h"

namespace game {

// The logical inputs, numbered as the arrow keys and Enter.
enum LogicalKey : int { KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyConfirm = 13 };

// A player's input mapping.
enum ControlScheme : int {
    SchemeAll = 0,  // every key set and the pads (fight, title and mini-game rooms)
    SchemeArrows = 1,
    SchemeWasd = 2,
    SchemeNumpad = 3,
    SchemeGamepad1 = 4,
    SchemeGamepad2 = 5,
};

// Touch-sensitivity of swipes, in room pixels: a finger that moves this far or less taps.
inline constexpr double kSwipeThreshold = 18;

class Config;
class Character;

// --- logical keys ---
// `self` is the asking fighter, or null for menus and screens (they read scheme 0 and the
// first pad). A fighter that is not controllable (steered by the peer) answers from its
// mpInput flags instead of this machine's keys.

// The logical input `key` was pressed this frame under `scheme`.
bool KeyPressTranslated(engine::World& w, Character* self, int key, int scheme = SchemeAll);
bool KeyPressTranslated(engine::World& w, int key, int scheme = SchemeAll);
// The logical direction is held / was released this frame, over the keys of the asking
// fighter's scheme (PlayerControls of its slot), so two players on one keyboard keep
// their own hold counters. Confirm is a press only: false here.
bool KeyCheckTranslated(engine::World& w, Character* self, int key);
bool KeyCheckTranslated(engine::World& w, int key);
bool KeyReleaseTranslate(engine::World& w, Character* self, int key);
bool KeyReleaseTranslate(engine::World& w, int key);

// The scheme the asking fighter reads now: PlayerControls of a Player's slot, the
// fighter's own scheme (under the same room rule) for other characters, 0 for no fighter.
int AskerScheme(engine::World& w, const Character* self);

// --- pads ---
// Finds the connected pads and fills Config's pad fields (gamepad, canGamepad, dead zone).
// Rebuilds the list from scratch, so running it again does not add a pad twice.
void GamePadInitCheck(Config& config);
// A pad button pressed this frame / held / released this frame, on the pad at
// Config.gamepad[index]; false when that entry is -1.
bool GamePadPressed(engine::World& w, int button, int index = 0);
bool GamePadCheck(engine::World& w, int button, int index = 0);
bool GamePadReleased(engine::World& w, int button, int index = 0);
// A logical direction on the pad at Config.gamepad[index] under the pad layout padScheme0
// ("yxab", anything else reads as shoulders + AB); false without pads and for confirm.
bool GamePadPressTranslated(engine::World& w, int key, int index = 0);
bool GamePadCheckTranslated(engine::World& w, int key, int index = 0);
bool GamePadReleaseTranslated(engine::World& w, int key, int index = 0);

// --- schemes of the two slots ---
// 0 in RoomGame, RoomMiniGame and RoomStart; elsewhere the slot's entry of Config.schemes.
int PlayerControls(engine::World& w, int slot);
// Gives the fighters of the slot the scheme (a pad scheme also picks their pad), stores it
// in Config and saves. False, changing nothing, for a slot other than 0 or 1 or an unknown scheme.
bool SetPlayerControls(engine::World& w, int slot, int scheme);

// --- touch ---
// Run by a fighter each frame on touch editions: a new touch taps its side of the room,
// a finger moved more than kSwipeThreshold up or down (held, or flicked on release)
// presses up or down, once per touch. Sets the press flags; the fighter clears them.
void SwipeCheck(Character& self);

}  // namespace game
