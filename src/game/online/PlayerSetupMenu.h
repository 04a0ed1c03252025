#pragma once
// PlayerSetupMenu: one control scheme per player, for two players on one machine.
#include "game/interface/menus.h"

namespace game {

class PlayerSetupMenu : public Menu {
    BB_OBJECT(PlayerSetupMenu, Menu)
    void onCreate() override;
    void onDraw() override;
};

// Fills a scheme row with the schemes this edition offers and starts it on the slot's own.
void MenuCreateControlOptions(MenuItem& item, int slot);

}  // namespace game
