#pragma once
// Menu: one text screen and its items. The screen lays its items out, reads keys, moves the
// highlight, cycles an item's options and hands every activation to MenuToggletItem. There
// is no stack of screens: switching destroys one screen and creates the next.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/base/records.h"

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
    // Steps 1 to 3 of the frame; false: the menu does not read keys this frame.
    bool menuTick();
    void layOut();
    void readKeys();
};

// One option of an item's option list.
struct MenuOption {
    std::string id;
    std::string title;
    std::string value;
    int image = -1;  // image options: the sprite shown and its frame
    int index = 0;
    bool locked = false;
    std::optional<ContentLock> lock;
};

class MenuItem : public engine::Instance {
    BB_OBJECT(MenuItem, engine::Instance)

    std::string mid;  // action key
    std::string text, fullText;
    std::function<void(MenuItem&)> clickCallback;  // runs instead of the key's action
    engine::Handle menu;
    int value = -1;
    std::string cid;  // a content id (the outfit of an ad-unlock button); empty for none
    std::vector<std::string> options;  // values shown after the label; empty for none
    int actopt = 0;
    std::optional<std::vector<MenuOption>> optionList;  // made on the first option added
    std::optional<MenuOption> option;
    std::vector<std::string> values;  // parallel to options, read by MenuGetSelectedValue
    double scale = 1;
    int icon = -1;
    int iconSize = 0;
    double ww = 0, hh = 0, width = 0, height = 80;
    double xpadd = 6, ypadd = 2;
    double xfix = 0, yfix = 0, offx = 0, marginleft = 0, marginbot = 0;
    double basex = 0, basey = 0;
    double midx = 0;
    int shake = 0;
    int delay = 0;
    int index = 0;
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
    bool previewLocked = true;
    bool enterActivated = false;

    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDestroy() override;
    void onDraw() override {}
    void onDrawEnd() override;

    // The pointer's box (the highlight box, a little wider).
    virtual bool pointerInside() const;

protected:
    virtual void measure();
    // Item step 5: the jitter while shaking, else the rest point.
    void shakeStep();
    // The pointer rules: entry, exit, left and right presses (none while `blocked`).
    void pointerStep(bool blocked);
};

class MenuTab : public MenuItem {
    BB_OBJECT(MenuTab, MenuItem)
    void onCreate() override;
    void onDrawEnd() override;
    bool pointerInside() const override;

protected:
    void measure() override;
};

class MenuImageSelect : public MenuItem {
    BB_OBJECT(MenuImageSelect, MenuItem)
    double arrowBounce = 1;
    double bestScore = 0;
    void onCreate() override;
    void onDrawEnd() override;
    bool pointerInside() const override;

protected:
    void measure() override;
};

// A small record of the main menu's carousel arrows.
struct MenuArrow {
    explicit MenuArrow(int dir_) : dir(dir_), angle(90.0 * dir_) {}
    int dir = 1;
    double angle = 90;
    double scale = 1;
    bool hovered = false;
    double x = 0, y = 0;
    double width = 80, height = 40;
};

// The base of the game-select cards: no drawing of its own, a click after its first 30 frames.
class InterfaceItem : public engine::Instance {
    BB_OBJECT(InterfaceItem, engine::Instance)

    std::string ID;
    int index = 0;  // the card's place among its kind, for MoveBetweenItems
    double width = 200, height = 60;
    double left = 0, right = 0, top = 0, bottom = 0;
    bool selected = false, hovered = false, active = true, selectOnHover = true, locked = false;
    std::function<void(InterfaceItem&)> clickCallback, selectCallback;
    int delay = 30;

    void onCreate() override;
    void onEndStep() override;
    void onDraw() override {}
};

// A new item of `menu` (appended to its list) with the action key, label and scale.
MenuItem& MenuItemAdd(Menu& menu, std::string_view key, std::string_view title, double scale = 1);
void MenuAddBackButton(Menu& menu, std::string_view title = "back");
void MenuItemAddOption(MenuItem& item, MenuOption option);
MenuOption MenuCreateImageOption(std::string_view id, std::string_view title, std::string_view value, int image,
                                 int index, bool locked = false, std::optional<ContentLock> lock = std::nullopt);
MenuOption MenuCreateSimpleOption(std::string_view id, std::string_view title, std::string_view value,
                                  bool locked = false);
// The first item of any kind whose key is `key`, or null.
MenuItem* MenuItemFind(engine::World& w, std::string_view key);
// values[actopt] of the item with that key, else its current option's value, else `fallback`.
std::optional<std::string> MenuGetSelectedValue(engine::World& w, std::string_view key,
                                                std::optional<std::string> fallback = std::nullopt);
bool MenuItemSelect(MenuItem& item, std::string_view value);
void MenuItemSelectOptionByIndex(MenuItem& item, int index);
void MenuMoveOptionsItem(MenuItem& item, int change);
void MenuItemUpdate(MenuItem& item);
void MenuDeselectAll(Menu& menu);
// Highlights the item whose index is `index` (wrapping at both ends).
void MenuItemActivate(Menu& menu, int index = 0);
// Moves the selection among the cards of `type` by step (-1, 0, +1).
void MoveBetweenItems(engine::World& w, engine::TypeRef type, int step);

}  // namespace game
