#pragma once
// The interface framework: screens (Menu), their items, touch buttons and popups, and the
// one action dispatcher every activation goes through.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/interface/GameSelect.h"
#include "game/interface/LoadingAxes.h"
#include "game/interface/Menu.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/MobileButton.h"
#include "game/interface/PopMessage.h"
#include "game/interface/menu_actions.h"
#include "game/interface/screens.h"

namespace game {

// The one action dispatcher of menu items, tabs, touch buttons and dialog buttons. `menu` is
// the owning menu (or null: a popup's button, a button whose menu is gone); `change` is +1
// or -1, the direction for elements with options.
void MenuToggletItem(engine::World& w, Menu* menu, MenuItem& item, int change = 1);
// Steps back one screen (by the focused menu's way back, else by room); true when it switched
// to a parent screen, restarted the volleyball room or left the game-select screen.
bool MenuGoBack(engine::World& w);
// Destroys `from` (when given) and creates a screen of type `to` at its place.
void MenuSwitchTo(engine::World& w, engine::Instance* from, engine::TypeRef to);
// Destroys every menu and sends every popup away.
void MenuHideAll(engine::World& w);
// Builds the buttons of a touch screen: "menuMain", "menuPause", "menuGameOver" or "volleyball".
void CreateMobileUI(engine::World& w, std::string_view screen);

}  // namespace game
