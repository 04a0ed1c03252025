#pragma once
// UiElement: a small base for eased interface elements. MenuPopup, its one kind, is the
// modal popup with two rows of touch buttons that slides up from below the view centre.
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class UiElement : public engine::Instance {
    BB_OBJECT(UiElement, engine::Instance)

    std::string ID = "none";
    std::string type = "none";
    double width = 128, height = 128;
    double left = 0, right = 0, top = 0, bottom = 0;
    double scale = 1, bump = 0;
    int shake = 0, step = 0;
    int appearIn = 0, hideIn = 0;
    bool hide = false;
    bool active = true, selected = false, hovered = false, locked = false;
    std::string title;

    void onCreate() override;
    void onEndStep() override;
    void onDraw() override {}
};

class MenuPopup : public UiElement {
    BB_OBJECT(MenuPopup, UiElement)

    std::string info;
    std::vector<engine::Handle> items;     // top row of touch buttons, owned
    std::vector<engine::Handle> subItems;  // bottom row, owned
    double itemWidth = 128, itemSpacing = 30;
    double yOffHide = 0, yOff = 0;
    bool inPosition = false;
    double yItemOff = 0;
    double bgAlpha = 0;

    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDrawEnd() override;
    void onDestroy() override;

    // Re-reads the height: the popup stays below the view by half the view and its height.
    void setHeight(double h);
};

// A popup is shown and not on its way out: it takes the keys of the screens under it.
bool PopupShown(engine::World& w);

}  // namespace game
