#pragma once
// MobileButton: the touch button, a kind of menu item. It can be hooked to an edge or the
// centre of the view, slides from an entry offset to its place, grows in from a small
// scale, bounces while chosen and is activated by a tap or by Enter.
#include <optional>

#include "engine/core/color.h"
#include "game/interface/Menu.h"

namespace game {

class MobileButton : public MenuItem {
    BB_OBJECT(MobileButton, MenuItem)

    MobileButton() {
        active = true;
        activateOnHover = false;
    }

    int icon = -1;
    int iconSource = -1;  // the sprite of the icon (sprite_mobile_buttons unless set)
    double iconScale = 1;
    std::optional<engine::Color> iconBlend;
    int bg = -1;  // the background sprite; -1 draws none
    bool plate = true;  // false: no background whatever the look table says
    bool draw = true;
    bool showTitle = false, textOnly = false;
    double baseScale = 0.1, targetScale = 0.9;
    double scaleInc = 0.1, bounceScale = 0.05;
    int wait = 5;  // frames of doing nothing after creation
    bool activateWithEnter = false, ignore = false;
    bool hooked = false;
    int hhook = 1, vhook = 0;  // 0 left/top edge, 1 centre, 2 right/bottom edge
    double xoffa = 0, yoffa = 0, xoffb = 0, yoffb = 0;
    double xoff = 0, yoff = 0, txoff = 0, tyoff = 0;
    double lerpSpd = 0.15;
    double loadingAngle = 0;

    static constexpr int kLookAlarm = 0, kEnterAlarm = 1;
    static constexpr double kRadius = 48;  // of the background at scale 1

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onEndStep() override {}
    void onDrawEnd() override;
    bool pointerInside() const override;
};

// The floating ad-unlock button of a locked option; `parent` is the item it floats with.
class BuyButton : public MobileButton {
    BB_OBJECT(BuyButton, MobileButton)
    engine::Handle parent;
};

// Hooks the button to an anchor at a fixed offset (no slide).
void UiSetupHook(MobileButton& b, int hhook, double xoff, int vhook, double yoff);
// Hooks it at the entry offset, heading for the target offset.
void UiSetupEntryAnim(MobileButton& b, int hhook, double xFrom, double xTo, int vhook, double yFrom, double yTo,
                      int delay = 0, double lerpSpd = 0.15);
// One frame of hooked placement.
void UiHookAlign(MobileButton& b);

}  // namespace game
