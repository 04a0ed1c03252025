/*
 * Fills the title, pause and game-over screens and runs the title screen's one-item-at-a-time
 * display. Creation chooses between CreateMobileUI's touch buttons and the menu's own items; the
 * pause menu makes that choice later, in its alarm. MainMenu::onStep lays the items out first and
 * reads input afterwards, handing a confirmed item to MenuToggletItem.
 */
#include "game/interface/screens.h"

#include "game/base/game.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/base/GameControl.h"
#include "game/base/release.h"

namespace game {

void MainMenuBuildItems(MainMenu& menu) {
    MenuItem& start = MenuItemAdd(menu, "gameSelect", "start");
    start.activateOnHover = false;
    MenuItemActivate(menu, 0);
}

void MainMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    // The title room always shows the forest, without saving the choice.
    Call(Actions(w).levelShow, w, Level::Forest);
    if (GameControl* gc = FindGameControl(w)) gc->lastMenu = engine::TypeOf<MainMenu>();
    if (Mobile(w) || Release(w, "vistra"))
        CreateMobileUI(w, "menuMain");
    else
        MainMenuBuildItems(*this);
}

void MainMenu::onStep() {
    engine::World& w = world();
    ++step;
    const ViewBox v = ViewOf(w);
    // Covers a tenth of the remaining distance per step, so from 0 it would go to -14, then -26.6,
    // slowing as it nears -140.
    yOff = Approach(yOff, -140, 0.1);
    x = v.centreX();
    y = v.bottom() + yOff;
    MenuItem* shown = nullptr;
    // One item at a time, every item on the menu's own place.
    for (engine::Handle h : items) {
        MenuItem* i = w.get<MenuItem>(h);
        if (!i) continue;
        i->activateOnHover = false;
        i->scale = 1;
        i->menu = handle();
        i->basex = x - i->width / 2;
        i->basey = y - i->height / 2;
        i->visible = i->calculated && i->active;
        if (i->active) {
            shown = i;
            itemHeight = i->height;
        }
    }
    // The countdown sits below the layout, so items are already placed and drawn in position while
    // input still waits.
    if (delay > 0) {
        --delay;
        return;
    }
    if (!active || !focused || PopupShown(w)) return;
    if (UiUpPressed(w)) MenuItemActivate(*this, itemIndex - 1);
    if (UiDownPressed(w)) MenuItemActivate(*this, itemIndex + 1);
    // `shown` was picked before the up and down reads, so a confirm in the same step as a move
    // acts on the item that was active when the step began.
    if (shown && UiConfirmPressed(w) && CanInput(w)) MenuToggletItem(w, this, *shown, 1);
}

void PauseMenu::onCreate() {
    Menu::onCreate();
    // These items are built when the alarm fires, not here; code that runs straight after creation
    // can't count on them.
    alarm[kBuildAlarm] = 2;
}

void PauseMenu::onAlarm(int index) {
    if (index != kBuildAlarm) return;
    engine::World& w = world();
    if (Mobile(w)) {
        CreateMobileUI(w, "menuPause");
        return;
    }
    MenuItemAdd(*this, "start", "resume");
    MenuItemAdd(*this, "exit", "exit", 0.7);
    MenuItemActivate(*this, 0);
}

void GameOverMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    if (Mobile(w) || Release(w, "vistra")) {
        CreateMobileUI(w, "menuGameOver");
        return;
    }
    MenuItemAdd(*this, "start", "fight again");
    MenuAddBackButton(*this, "retreat");
    MenuItemActivate(*this, 0);
}

}  // namespace game
