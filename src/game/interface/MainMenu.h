#pragma once
// MainMenu: the first screen of the title room. It shows one item at a time at one shared
// place near the bottom of the view, slid up from below, with an arrow above and below it
// that leafs through the items; Up and Down do the same, Enter takes the shown item, F5
// starts a classic fight at once. It runs its own frame, not the base menu's.
#include <array>

#include "game/interface/Menu.h"

namespace game {

class MainMenu : public Menu {
    BB_OBJECT(MainMenu, Menu)

    double yOff = 256;  // the shown item's offset from the view's bottom edge
    double itemHeight = 0;
    std::array<MenuArrow, 2> arrows{MenuArrow(1), MenuArrow(-1)};  // up, then down

    void onCreate() override;
    void onStep() override;
    void onDrawEnd() override;

private:
    // The item that holds the highlight, or null.
    MenuItem* shownItem();
    void arrowsStep();
};

// The main menu's text items: start, settings and, outside a browser, the way out.
void MainMenuBuildItems(MainMenu& menu);

}  // namespace game
