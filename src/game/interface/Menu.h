#pragma once
// Menu: one text screen and its items. The screen lays its items out, moves the highlight
// with Up and Down and hands every activation to MenuToggletItem. There is no stack of
// screens: switching destroys one screen and creates the next.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class MenuItem;

class Menu : public engine::Instance {
    BB_OBJECT(Menu, engine::Instance)

    std::vector<engine::Handle> items;  // owned: they go with the menu
    int itemCount = 0;
    int itemAlignment = 1;  // 1 stacks downward, 0 a row
    double paddLeft = 48, paddTop = 128;
    double logoLeft = 48, logoTop = 28;
    int delay = 10;  // frames of ignored keys, so a key of the last screen does not act here
    bool active = true, focused = true;
    engine::Handle activeItem;
    int itemIndex = 0;
    engine::TypeRef parent = nullptr;  // the screen type Back returns to
    int step = 0;

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;

protected:
    // Step 1 of the frame; false: the menu does not read keys this frame.
    bool menuTick();
    void layOut();
    void readKeys();
};

class MenuItem : public engine::Instance {
    BB_OBJECT(MenuItem, engine::Instance)

    std::string mid;  // action key
    std::string text, fullText;
    std::function<void()> clickCallback;
    engine::Handle menu;
    int value = -1;
    double scale = 1;
    double ww = 0, hh = 0, width = 0, height = 80;
    double xpadd = 6, ypadd = 2;
    double xfix = 0, yfix = 0, offx = 0, marginleft = 0, marginbot = 0;
    double basex = 0, basey = 0;
    double midx = 0;
    int shake = 0;
    int delay = 0;
    int index = 0;
    int iconSize = 0;
    bool keepAlive = false;
    bool hide = false;
    bool active = false;  // text items: holds the highlight; touch buttons: answers presses
    bool activeLock = false;
    bool hovered = false, selected = false;
    bool activateOnHover = true, deactivateOnLeave = false;
    bool splitSides = false;
    bool calculated = false;
    bool on = true;
    bool locked = false;
    bool loading = false;
    bool enterActivated = false;
    int change = 1;

    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDraw() override {}
    void onDrawEnd() override;

protected:
    virtual void measure();
    // The pointer's box: the highlight box.
    bool pointerInside() const;
};

class MenuTab : public MenuItem {
    BB_OBJECT(MenuTab, MenuItem)
    void onCreate() override;
};

class MenuImageSelect : public MenuItem {
    BB_OBJECT(MenuImageSelect, MenuItem)
};

// A new item of `menu` (appended to its list) with the action key, label and scale.
MenuItem& MenuItemAdd(Menu& menu, std::string_view key, std::string_view title, double scale = 1);
// Highlights the item whose index is `index` (wrapping at both ends).
void MenuItemActivate(Menu& menu, int index = 0);
void MenuDeselectAll(Menu& menu);
// The first item whose key is `key`, or null.
MenuItem* MenuItemFind(engine::World& w, std::string_view key);

}  // namespace game
