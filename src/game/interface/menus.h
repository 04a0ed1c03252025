#pragma once
// The interface framework: screens (Menu), their items, touch buttons and popups, and the
// one action dispatcher every activation goes through.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Menu : public engine::Instance {
    BB_OBJECT(Menu, engine::Instance)
    engine::Handle parent;
};

class MenuItem : public engine::Instance {
    BB_OBJECT(MenuItem, engine::Instance)
    std::string mid;                    // action key
    std::function<void()> clickCallback;
    engine::Handle menu;
    bool keepAlive = false;
    bool hide = false;
    bool active = true;
    bool loading = false;
    bool enterActivated = false;
    int change = 1;
};

class MenuTab : public MenuItem {
    BB_OBJECT(MenuTab, MenuItem)
};

class MenuImageSelect : public MenuItem {
    BB_OBJECT(MenuImageSelect, MenuItem)
};

class MobileButton : public MenuItem {
    BB_OBJECT(MobileButton, MenuItem)
    int icon = 0;
    int iconSource = -1;
    int bg = -1;
    bool draw = true;
};

class UiElement : public engine::Instance {
    BB_OBJECT(UiElement, engine::Instance)
};

class MenuPopup : public UiElement {
    BB_OBJECT(MenuPopup, UiElement)
    bool hide = false;
    std::string ID;
};

class MainMenu : public Menu {
    BB_OBJECT(MainMenu, Menu)
};
class PauseMenu : public Menu {
    BB_OBJECT(PauseMenu, Menu)
};
class GameSelect : public Menu {
    BB_OBJECT(GameSelect, Menu)
};
class GameOverMenu : public Menu {
    BB_OBJECT(GameOverMenu, Menu)
};

// The loading screen of the splash room, and the good-bye screen of the exit room.
class LoadingAxes : public engine::Instance {
    BB_OBJECT(LoadingAxes, engine::Instance)
};

void MenuToggletItem(engine::World& w, Menu* menu, MenuItem& item, int change = 1);
void MenuGoBack(engine::World& w);
void MenuSwitchTo(engine::World& w, engine::Instance* from, engine::TypeRef to);
void MenuHideAll(engine::World& w);
void CreateMobileUI(engine::World& w, std::string_view screen);
void ShowMessage(engine::World& w, std::string_view text);

}  // namespace game
