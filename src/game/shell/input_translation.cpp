/*
 * No pad is ever looked up here, and every button reads as not pressed.
 */
#include "game/shell/input_translation.h"

#include "game/shell/Config.h"

namespace game {

void GamePadInitCheck(Config&) {}
bool GamePadPressed(engine::World&, int, int) { return false; }

}  // namespace game
