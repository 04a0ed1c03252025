/*
 * Lays out, draws and closes the offer box. Each step centres the box, works out its edges, then
 * moves the selection and places the buttons from those edges; the draw uses the same edges.
 * Closing starts when the alarm sets `hide`: the box then shrinks and destroys itself, taking its
 * buttons along. The buttons point back to the dialog by handle, which is how a click finds it.
 */
#include "game/interface/WidgetDialog.h"

#include <algorithm>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/interface/dialogs.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {
constexpr engine::Color kBox = engine::Rgb(0xFFE680), kBorder = engine::Rgb(0xFFCC00);
constexpr engine::TextColour kTitle{0xC8, 0x37, 0x37}, kText{0x80, 0x80, 0x00};
constexpr double kMargin = 15, kBorderWidth = 6;
}  // namespace

std::vector<MobileButton*> WidgetDialog::buttons() { return LiveOf<MobileButton>(world(), items); }

void WidgetDialog::onCreate() { depth = -9999; }

void WidgetDialog::onStep() {
    engine::World& w = world();
    const ViewBox v = ViewOf(w);
    const double width = baseWidth * scale, height = baseHeight * scale;
    if (hide) {
        scale -= 0.1;
        // Ends well above 0, since the draw divides by the scale to get its wrap widths.
        if (scale <= 0.3) {
            destroy();
            return;
        }
    } else {
        if (shake > 0) --shake;
        engine::Random& rnd = w.random();
        // Starts from the view's centre each frame, so the shaking never adds up to a drift. The
        // integer halving gives 0 once `shake` is down to 1, and the box rests there.
        x = v.centreX() + static_cast<double>(rnd.irandom(shake / 2));
        y = v.centreY() + static_cast<double>(rnd.irandom(shake / 2));
    }
    left = x - width / 2;
    right = x + width / 2;
    top = y - height / 2;
    bottom = y + height / 2;

    std::vector<MobileButton*> row = buttons();
    const int n = static_cast<int>(row.size());
    int sel = -1;
    for (int k = 0; k < n; ++k)
        if (row[k]->selected) sel = k;
    const bool back = UiLeftPressed(w), forward = UiRightPressed(w);
    int grown = -1;
    if (n > 0 && (back || forward) && !hide) {
        // Wraps at both ends: with two buttons, back from 0 gives (0 + 2 - 1) % 2 = 1. With
        // nothing selected either direction picks the first, and back wins if both are pressed.
        const int next = sel < 0 ? 0 : (back ? (sel + n - 1) % n : (sel + 1) % n);
        for (int k = 0; k < n; ++k) row[k]->selected = k == next;
        sel = grown = next;
    }
    const double pitch = 136 * scale;
    // Centres the row: two buttons at scale 1 stand 68 px to each side of the middle.
    double bx = x - (n - 1) * pitch / 2;
    for (int k = 0; k < n; ++k) {
        MobileButton* b = row[k];
        b->x = bx;
        b->y = bottom - 32 * (scale + 0.1);
        b->depth = depth - 1;
        // Renumbered each step from the buttons in the row, so an index matches its place there.
        b->index = k;
        // At scale 1 the selected button heads for 0.95 and the others for 0.7; both shrink with
        // the box.
        b->targetScale = b->selected ? scale - 0.05 : scale - 0.3;
        if (k == grown) b->baseScale += 0.1;
        bx += pitch;
    }
    // Hiding blocks the confirm key, so a closing dialog can't be answered from here.
    if (!hide && sel >= 0 && UiConfirmPressed(w)) MenuToggletItem(w, nullptr, *row[sel], 1);
}

void WidgetDialog::onAlarm(int index) {
    if (index == kCloseAlarm) hide = true;
}

void WidgetDialog::onDrawEnd() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    // Counted in draws, not steps: 0.05 each, up to 0.75.
    fadeAlpha = std::min(0.75, fadeAlpha + 0.05);
    DrawDarkLayer(w, fadeAlpha, 10);
    r.setColor(kBorder);
    r.drawRect(left - kBorderWidth, top - kBorderWidth, right + kBorderWidth, bottom + kBorderWidth, false);
    r.setColor(kBox);
    r.drawRect(left, top, right, bottom, false);
    r.setColor(engine::kWhite);
    if (topDecor >= 0)
        r.drawSprite(topDecor, topDecorIdx, x + topDecorX * scale, top + topDecorY * scale, scale * topDecorDir, scale);
    double textLeft = left + kMargin;
    if (iconSprite >= 0) {
        const engine::SpriteInfo* info = w.sprites().info(iconSprite);
        r.drawSprite(iconSprite, iconIndex, left + kMargin, top + kMargin, scale, scale);
        // The title starts to the right of the icon, and its wrap width below shrinks to match.
        if (info) textLeft += info->width * scale;
    }
    engine::TextStyle s = UiTextStyle(w);
    s.colour = kTitle;
    s.xscale = s.yscale = static_cast<float>(titleScale * scale);
    const double titleWidth = right - textLeft - kMargin;
    // Wrapping is given in unscaled text units, so the space is divided by the text's scale: 482
    // px at 0.6 gives 803.
    s.wrapWidth = static_cast<int>(titleWidth / (titleScale * scale));
    w.drawText(textLeft, top + kMargin, title, s);
    const double titleHeight = w.measureText(title, s).height * titleScale * scale;
    // The text in the small face: at its scale the interface face leaves the long offers no
    // room above the buttons.
    s = UiTextStyle(w, engine::HAlign::Left, engine::VAlign::Top, kUiSmallFontSize);
    s.colour = kText;
    s.xscale = s.yscale = static_cast<float>(textScale * scale);
    s.wrapWidth = static_cast<int>((right - left - 2 * kMargin) / (textScale * scale));
    // Starts below the measured title, so a title that wraps to more lines pushes the text down.
    w.drawText(left + kMargin, top + kMargin + titleHeight + 8 * scale, text, s);
}

void WidgetDialog::onDestroy() {
    // The buttons are separate instances in the world and would otherwise outlive the box.
    for (engine::Handle h : items) world().destroy(h);
}

WidgetDialog& DialogCreate(engine::World& w, std::string_view id, std::string_view title, std::string_view text,
                           int iconSprite) {
    const ViewBox v = ViewOf(w);
    WidgetDialog& d = w.create<WidgetDialog>(v.centreX(), v.centreY());
    d.ID = std::string(id);
    d.title = UiUpper(w, title);
    d.text = UiUpper(w, text);
    d.iconSprite = iconSprite;
    d.iconIndex = 0;
    Call(Actions(w).mouseCursorUpdate, w, true);
    return d;
}

MobileButton& DialogAddButton(WidgetDialog& dialog, std::string_view mid, int iconSource, int icon,
                              std::string_view text, std::function<void(MenuItem&)> callback) {
    engine::World& w = dialog.world();
    MobileButton& b = w.create<MobileButton>(dialog.x, dialog.y);
    b.mid = std::string(mid);
    b.iconSource = iconSource;
    b.icon = icon;
    b.text = std::string(text);
    // An empty `callback` falls back to DialogButtonClicked, which finds the dialog through
    // `menu`, set below.
    b.clickCallback = callback ? std::move(callback) : std::function<void(MenuItem&)>(&DialogButtonClicked);
    b.activateOnHover = true;
    b.plate = false;
    b.menu = dialog.handle();
    // Taken before the push, so the first button gets 0.
    b.index = static_cast<int>(dialog.items.size());
    b.depth = dialog.depth - 1;
    // Registering the handle is what makes the dialog place, select and finally destroy the
    // button.
    dialog.items.push_back(b.handle());
    return b;
}

}  // namespace game
