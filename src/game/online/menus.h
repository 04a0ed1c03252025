#pragma once
// The volleyball screens that the shell's Back steps through.
#include "game/interface/menus.h"

namespace game {

class BallModeMenu : public Menu {
    BB_OBJECT(BallModeMenu, Menu)
};
class PlayerSetupMenu : public Menu {
    BB_OBJECT(PlayerSetupMenu, Menu)
};
class VolleyBallQuickMenu : public Menu {
    BB_OBJECT(VolleyBallQuickMenu, Menu)
};

void SteamNetworkEvent(engine::World& w, const engine::AsyncEvent& event);
// The volleyball screens' types, for the menu dispatcher's tables and Back.
void OnlineMenuActions(MenuActions& a);

}  // namespace game
