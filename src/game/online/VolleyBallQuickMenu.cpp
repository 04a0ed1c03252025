#include "game/online/VolleyBallQuickMenu.h"

#include "game/base/game.h"
#include "game/interface/menu_actions.h"

namespace game {

void VolleyBallQuickMenu::onCreate() {
    Menu::onCreate();
    paddTop = paddLeft = 64;
    CreateMobileUI(world(), "volleyball");
    Call(Actions(world()).mouseCursorUpdate, world(), true);
}

// The start takes the quick menu away; the court needs no pointer.
void VolleyBallQuickMenu::onDestroy() {
    Call(Actions(world()).mouseCursorUpdate, world(), false);
    Menu::onDestroy();
}

}  // namespace game
