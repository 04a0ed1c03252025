/*
 * Runs the title's main menu, whose items all share one place. MainMenuBuildItems fills the list,
 * MenuItemActivate picks the item that is active, and onStep makes that one visible and sets the
 * arrows round it. In the touch form the list stays empty, so the item and arrow code finds
 * nothing to do.
 */
#include "game/interface/MainMenu.h"

#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/interface/Logo.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"

namespace game {

namespace {
constexpr int kF5 = engine::key::F1 + 4;
}  // namespace

void MainMenuBuildItems(MainMenu& menu) {
    engine::World& w = menu.world();
    MenuItemAdd(menu, "gameSelect", _s(w, "label_start"));
    MenuItemAdd(menu, "settings", _s(w, "label_settings"));
    if (!Browser(w) && Cfg(w).rules.showExitButton) MenuItemAdd(menu, "quit", _s(w, "label_exit"));
    // The items lie on top of each other, so activation by hover would let a hidden item take the
    // highlight from the shown one.
    for (engine::Handle h : menu.items)
        if (MenuItem* i = w.get<MenuItem>(h)) i->activateOnHover = false;
    // Needs the finished list, because it looks the item up there.
    MenuItemActivate(menu, 0);
}

void MainMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    // The title room always shows the forest, without saving the choice.
    Call(Actions(w).levelShow, w, Level::Forest);
    ShowLogo(w, true);
    if (GameControl* gc = FindGameControl(w)) gc->lastMenu = engine::TypeOf<MainMenu>();
    if (Mobile(w) || Release(w, "vistra"))
        CreateMobileUI(w, "menuMain");
    else
        MainMenuBuildItems(*this);
}

MenuItem* MainMenu::shownItem() {
    for (engine::Handle h : items)
        if (MenuItem* i = world().get<MenuItem>(h); i && i->active) return i;
    return nullptr;
}

void MainMenu::onStep() {
    engine::World& w = world();
    ++step;
    // Read ahead of the focus and popup tests, so it works while a popup is up.
    if (w.input().keyPressed(kF5)) {
        MenuActions& a = Actions(w);
        Call(a.interfaceClear, w);
        Call(a.gameRoomShow, w, Mode::Classic, 0);
        return;
    }
    // A popup over the title (the exit question) takes the keys.
    if (active && focused && !PopupShown(w)) {
        // MenuItemActivate wraps the index: Up on item 0 leads to the last item.
        if (UiUpPressed(w)) MenuItemActivate(*this, itemIndex - 1);
        if (UiDownPressed(w)) MenuItemActivate(*this, itemIndex + 1);
        if (UiConfirmPressed(w) && CanInput(w)) {
            if (MenuItem* shown = shownItem()) MenuToggletItem(w, this, *shown, 1);
            // The toggle may have switched the screen, so the layout is left out for this frame.
            return;
        }
    }
    const ViewBox v = ViewOf(w);
    // Eases from 256 below the view's bottom edge to 140 above it.
    yOff = Approach(yOff, -140, 0.1);
    x = v.centreX();
    y = v.bottom() + yOff;
    // Every item on the menu's own place; only the highlighted one shows.
    for (engine::Handle h : items) {
        MenuItem* i = w.get<MenuItem>(h);
        if (!i) continue;
        i->activateOnHover = false;
        i->scale = 1;
        i->menu = handle();
        // An item's x is its left edge, so half its width centres it. The width comes from the
        // item's end step, which is why visibility below waits for calculated.
        i->basex = x - i->width / 2;
        i->basey = y;
        i->visible = i->calculated && i->active;
        if (i->active) itemHeight = i->height;
    }
    arrowsStep();
}

void MainMenu::arrowsStep() {
    engine::World& w = world();
    MenuArrow& up = arrows[0];
    MenuArrow& down = arrows[1];
    up.x = down.x = x;
    up.y = y - 25;
    down.y = y + itemHeight + 20;
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    const bool press = w.input().mousePressed(1) && !PopupShown(w) && !items.empty();
    for (MenuArrow& a : arrows) {
        a.hovered = mx >= a.x - a.width / 2 && mx < a.x + a.width / 2 && my >= a.y - a.height / 2 &&
                    my < a.y + a.height / 2;
        if (a.hovered && press) {
            // The up arrow is built with 1 and the down arrow with -1, so from item 1 they lead to
            // items 0 and 2. The break keeps one press to one move.
            MenuItemActivate(*this, itemIndex - a.dir);
            break;
        }
    }
}

void MainMenu::onDrawEnd() {
    // The touch form has no items to leaf through.
    if (items.empty()) return;
    engine::World& w = world();
    const int sprite = w.sprites().find("sprite_menu_arrow");
    if (sprite < 0) return;
    for (const MenuArrow& a : arrows)
        w.renderer().drawSprite(sprite, 0, a.x, a.y, 2 * a.scale, 2 * a.scale, a.angle, engine::kWhite,
                                a.hovered ? 1.0 : 0.5);
}

}  // namespace game
