#pragma once
// The screens built on Menu: the title room's main menu, the pause menu and the game-over
// menu. These are the small first forms; each builds its items when it is created and hands
// every activation to MenuToggletItem.
#include "game/interface/Menu.h"

namespace game {

class MainMenu : public Menu {
    BB_OBJECT(MainMenu, Menu)

    double yOff = 256;  // the shown item's offset from the view's bottom edge
    double itemHeight = 0;

    void onCreate() override;
    void onStep() override;
};

class PauseMenu : public Menu {
    BB_OBJECT(PauseMenu, Menu)

    static constexpr int kBuildAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
};

class GameOverMenu : public Menu {
    BB_OBJECT(GameOverMenu, Menu)
    void onCreate() override;
};

// The settings screen; its items come with the screens.
class SettingsMenu : public Menu {
    BB_OBJECT(SettingsMenu, Menu)
};

// The two menus of the board panel (its tabs, and the "show" filter below the board); the
// panel itself comes with the boards.
class ScoreTopMenu : public Menu {
    BB_OBJECT(ScoreTopMenu, Menu)
};
class ScoreBottomMenu : public Menu {
    BB_OBJECT(ScoreBottomMenu, Menu)
};

// The main menu's text items (the text form of the main screen).
void MainMenuBuildItems(MainMenu& menu);

}  // namespace game
