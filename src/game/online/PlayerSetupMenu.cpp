/*
 * Builds the two rows that choose each player's controls. Filling a row also applies the saved
 * scheme to that player's slot, so opening the menu has an effect before anything is chosen. The
 * rows offer what the edition, the browser and the release allow, and Back is pointed at the match
 * settings through `parent`.
 */
#include "game/online/PlayerSetupMenu.h"

#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/fighter/input_translation.h"
#include "game/interface/menu_actions.h"
#include "game/online/BallMode.h"
#include "game/online/BallModeMenu.h"

namespace game {

void MenuCreateControlOptions(MenuItem& item, int slot) {
    engine::World& w = item.world();
    const Config& c = Cfg(w);
    // The saved scheme goes to the slot first and is read back below, so the row starts on what
    // the slot really holds. Slots other than 0 use the second saved scheme.
    SetPlayerControls(w, slot, c.choice.schemes[slot == 0 ? 0 : 1]);
    struct Offer {
        const char* text;
        int scheme;
    };
    std::vector<Offer> offers;
    if (c.edition.console) {
        offers = {{"GAMEPAD 1", SchemeGamepad1}, {"GAMEPAD 2", SchemeGamepad2}};
    } else {
        offers = {{"ARROWS", SchemeArrows}, {"WASD", SchemeWasd}, {"NUMPAD", SchemeNumpad}};
        if (!Browser(w) && !Release(w, "vistra"))
            offers.insert(offers.end(), {{"GAMEPAD 1", SchemeGamepad1}, {"GAMEPAD 2", SchemeGamepad2}});
    }
    item.options.clear();
    item.actopt = 0;
    const int now = PlayerControls(w, slot);
    for (const Offer& o : offers) {
        // The size before the append is the index this option gets: with WASD in use off the
        // console it is 1. A scheme that is not offered leaves the row on its first option.
        if (o.scheme == now) item.actopt = static_cast<int>(item.options.size());
        item.options.emplace_back(o.text);
    }
}

void PlayerSetupMenu::onDraw() { BallMenuShade(*this); }

void PlayerSetupMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    paddTop = paddLeft = 64;
    depth = -8000;
    parent = engine::TypeOf<BallModeMenu>();
    if (BallMode* m = FindBallMode(w)) m->settings = true;
    MenuItem& p1 = MenuItemAdd(*this, "p1controls", "PLAYER 1", 0.6);
    p1.active = true;
    MenuCreateControlOptions(p1, 0);
    MenuItem& p2 = MenuItemAdd(*this, "p2controls", "PLAYER 2", 0.6);
    MenuCreateControlOptions(p2, 1);
    MenuAddBackButton(*this);
    Call(Actions(w).mouseCursorUpdate, w, true);
}

}  // namespace game
