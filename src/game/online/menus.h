#pragma once
// The volleyball screens that the shell's Back steps through, and what the menu dispatcher
// and the fight's hooks reach of the volleyball mode.
#include "game/interface/menus.h"
#include "game/online/BallModeMenu.h"
#include "game/online/PlayerSetupMenu.h"
#include "game/online/VolleyBallQuickMenu.h"

namespace game {

void SteamNetworkEvent(engine::World& w, const engine::AsyncEvent& event);
// The volleyball screens' types and operations, for the menu dispatcher's tables and Back.
void OnlineMenuActions(MenuActions& a);

}  // namespace game
