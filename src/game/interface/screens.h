#pragma once
// The screens built on Menu, each in its own file: the title room's main menu and settings,
// the pause and game-over menus; and the board panel's two menus. Each builds its items when
// it is created and hands every activation to MenuToggletItem.
#include "game/interface/GameOverMenu.h"
#include "game/interface/MainMenu.h"
#include "game/interface/Menu.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/SettingsMenu.h"

namespace game {

// The two menus of the board panel: its tabs, and the "show" filter below the board.
class ScoreTopMenu : public Menu {
    BB_OBJECT(ScoreTopMenu, Menu)
};
class ScoreBottomMenu : public Menu {
    BB_OBJECT(ScoreBottomMenu, Menu)
};

}  // namespace game
