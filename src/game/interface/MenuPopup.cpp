/*
 * Runs a modal popup that slides in, lets keys pick among its buttons, and slides out once hide is
 * set. Each end step, UiElement counts down timers and shake first; then the panel is placed from
 * the view centre and both button rows from its lower edge. Setting hide stops key handling at
 * once, but the popup lives until its slide ends and takes its buttons with it.
 */
#include "game/interface/MenuPopup.h"

#include <algorithm>

#include "game/interface/MobileButton.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

void UiElement::onCreate() { imageSpeed = 0; }

void UiElement::onEndStep() {
    left = x - width / 2;
    right = x + width / 2;
    top = y - height / 2;
    bottom = y + height / 2;
    ++step;
    bump = std::max(0.0, bump - 0.05);
    if (shake > 0) --shake;
    if (hide) return;
    if (appearIn > 0 && --appearIn == 0) {
        visible = true;
        bump = 0.5;
        shake = 10;
    }
    if (hideIn > 0 && --hideIn == 0) hide = true;
}

void MenuPopup::onCreate() {
    UiElement::onCreate();
    depth = -999999;
    width = 600;
    setHeight(340);
}

// The panel's centre sits 64 above the offset point, so a height of 340 puts its top 340 / 2 - 64
// = 106 below the view's lower edge. yOff is reset too, so a call on a shown popup restarts the
// slide.
void MenuPopup::setHeight(double h) {
    height = h;
    yOffHide = ViewOf(world()).height / 2 + height;
    yOff = yOffHide;
}

void MenuPopup::onStep() {
    if (hide) return;
    engine::World& w = world();
    std::vector<MobileButton*> all = LiveOf<MobileButton>(w, items);
    for (MobileButton* b : LiveOf<MobileButton>(w, subItems)) all.push_back(b);
    if (all.empty()) return;
    const int n = static_cast<int>(all.size());
    int sel = -1;
    for (int k = 0; k < n; ++k)
        if (all[k]->selected) sel = k;
    if (UiConfirmPressed(w)) {
        if (sel >= 0) MenuToggletItem(w, nullptr, *all[sel], 1);
        return;
    }
    const bool back = UiLeftPressed(w) || UiUpPressed(w), forward = UiRightPressed(w) || UiDownPressed(w);
    if (!back && !forward) return;
    // With nothing selected, either direction picks the first button. Adding n keeps a step back
    // from going negative: of three, 0 goes to (0 + 3 - 1) % 3 = 2.
    const int next = sel < 0 ? 0 : (back ? (sel + n - 1) % n : (sel + 1) % n);
    for (int k = 0; k < n; ++k) all[k]->selected = k == next;
}

void MenuPopup::onEndStep() {
    UiElement::onEndStep();
    engine::World& w = world();
    engine::Random& rnd = w.random();
    const ViewBox v = ViewOf(w);
    x = v.centreX() + static_cast<double>(rnd.irandom(shake / 2));
    y = v.centreY() + yOff - 64 + static_cast<double>(rnd.irandom(shake / 2));
    left = x - width / 2;
    right = x + width / 2;
    top = y - height / 2;
    bottom = y + height / 2;

    const double pitch = itemWidth + itemSpacing;
    auto placeRow = [&](const std::vector<engine::Handle>& row, double rowY) {
        std::vector<MobileButton*> list = LiveOf<MobileButton>(w, row);
        double bx = x - (static_cast<double>(list.size()) - 1) * pitch / 2;
        for (MobileButton* b : list) {
            b->x = bx;
            b->y = rowY;
            b->depth = depth - 1;
            // MobileButton reads this handle to go on answering while its popup is up and to stop
            // once that popup hides.
            b->menu = handle();
            bx += pitch;
        }
    };
    placeRow(items, bottom - 128 + yItemOff);
    placeRow(subItems, bottom - 128 + yItemOff + 160);

    if (hide) {
        bgAlpha = std::max(0.0, bgAlpha - 0.05);
        yOff = Approach(yOff, yOffHide, 0.15);
        depth += 0.1;
        if (yOff > yOffHide - 4) destroy();
        return;
    }
    bgAlpha = std::min(0.7, bgAlpha + 0.05);
    // inPosition makes the landing shake happen once, though yOff stays below 2 afterwards.
    if (!inPosition && yOff < 2) {
        inPosition = true;
        shake = 25;
    }
    yOff = Approach(yOff, 0, 0.15);
}

void MenuPopup::onDrawEnd() {
    engine::World& w = world();
    DrawDarkLayer(w, bgAlpha, 10);
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
    s.colour = {0xC0, 0xC0, 0xC0};
    s.xscale = s.yscale = 0.8f;
    w.drawText(x, top - 20, title, s);
    s.xscale = s.yscale = 0.6f;
    // The wrap width is in unscaled text units: (600 - 60) / 0.6 = 900, which spans 540 when drawn
    // at 0.6.
    s.wrapWidth = static_cast<int>((width - 60) / 0.6);
    w.drawText(x, top + 50, info, s);
}

void MenuPopup::onDestroy() {
    engine::World& w = world();
    for (engine::Handle h : items) w.destroy(h);
    for (engine::Handle h : subItems) w.destroy(h);
}

bool PopupShown(engine::World& w) {
    for (MenuPopup* p : w.all<MenuPopup>())
        if (!p->hide) return true;
    return false;
}

}  // namespace game
