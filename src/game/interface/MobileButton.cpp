#include "game/interface/MobileButton.h"

#include <cmath>
#include <string_view>

#include "game/base/game.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/base/Config.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

namespace {

// How a button looks by its action key: icon frame and the scale it grows to
// (0 keeps the scale it was given).
struct ButtonLook {
    std::string_view mid;
    int icon;
    double targetScale;
};
constexpr ButtonLook kLooks[] = {
    {"start", 0, 1},        {"resume", 0, 1},       {"gameSelect", 0, 1},   {"back", 2, 0},
    {"settings", 4, 0},     {"restart", 1, 0.8},    {"tutorial", 3, 0.8},   {"shareshot", 7, 0.8},
    {"shot", 8, 0.8},       {"rate", 13, 0.8},      {"exit", 2, 0.7},       {"musictoggle", 9, 0.7},
    {"soundtoggle", 10, 0.7}, {"achievements", 11, 0.7}, {"leaderboards", 12, 0.7}, {"familySafe", 14, 0.7},
    {"language", -1, 0.7},  {"tiktok", -1, 1},
};

constexpr double kButtonRadius = 64;

bool OwnerLeaving(engine::World& w, const MobileButton& b) {
    const UiElement* owner = w.get<UiElement>(b.menu);
    return owner && owner->hide;
}

}  // namespace

void MobileButton::onCreate() {
    MenuItem::onCreate();
    depth = -9999;
    imageSpeed = 0;
    scale = baseScale;
    alarm[kLookAlarm] = 1;
}

void MobileButton::onAlarm(int index) {
    engine::World& w = world();
    if (index == kEnterAlarm) {
        MenuToggletItem(w, w.get<Menu>(menu), *this, 1);
        return;
    }
    if (index != kLookAlarm) return;
    if (!hooked) visible = true;
    calculated = true;
    for (const ButtonLook& look : kLooks) {
        if (look.mid != mid) continue;
        icon = look.icon;
        if (mid == "start" || mid == "resume") icon = w.exists(engine::TypeOf<GameOverMenu>()) ? 1 : 0;
        if (mid == "back") {
            if (targetScale == 1) targetScale = 0.9;
        } else if (look.targetScale > 0) {
            targetScale = look.targetScale;
        }
        if (mid == "language") textOnly = true;
        break;
    }
    scale = baseScale;
}

void MobileButton::onStep() {
    engine::World& w = world();
    if (wait > 0) {
        --wait;
        return;
    }
    engine::Input& in = w.input();
    if (CanInput(w) && activateWithEnter && !ignore &&
        (in.keyPressed(engine::key::Enter) || in.keyPressed(engine::key::Space))) {
        ignore = true;
        baseScale += 0.5;
        alarm[kEnterAlarm] = 10;
    }
    if (hide) {
        // Without a hook there is no entry offset to return to: it goes at once.
        if (!hooked) {
            destroy();
            return;
        }
        txoff = xoffa;
        tyoff = yoffa;
        if (std::round(xoff) == xoffa && std::round(yoff) == yoffa) {
            destroy();
            return;
        }
    }
    if (hooked) UiHookAlign(*this);

    scale = baseScale;
    const bool bounce = selected && active;
    if (baseScale >= targetScale + 0.05)
        baseScale -= 0.05;
    else if (baseScale <= targetScale - 0.1)
        baseScale += scaleInc;
    else if (hide && baseScale > 0.1)
        baseScale -= 0.1;
    else if (bounce)
        scale = baseScale + bounceScale * Cfg(w).ticker.sin01;

    const double dx = w.mouseRoomX() - x, dy = w.mouseRoomY() - y;
    // `draw` only says who draws it: the fight's pause button is drawn by the HUD and still pressed.
    const bool inside = visible && std::hypot(dx, dy) <= kButtonRadius * scale;
    if (inside && !hovered) PlaySoundAtGain(w, "snd_hover", 0.05);
    hovered = inside;
    if (inside && !hide && !OwnerLeaving(w, *this) && in.mousePressed(1)) {
        PlaySoundAtGain(w, "snd_click", 0.1);
        MenuToggletItem(w, w.get<Menu>(menu), *this, 1);
    }
}

void MobileButton::onDrawEnd() {
    if (!draw || !visible) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const double rad = kButtonRadius * scale;
    // The button art is not drawn yet: a round plate with a dark rim stands in for it.
    if (bg >= 0) {
        r.drawSprite(bg, active ? 0 : 1, x, y, scale, scale);
    } else if (mid != "exit") {
        r.setAlpha(1);
        r.setColor(engine::kBlack);
        r.drawCircle(x, y, rad + 4, false);
        r.setColor(active ? engine::Rgb(0xF4A6A6) : engine::Rgb(0xA0A0A0));
        r.drawCircle(x, y, rad, false);
        if (selected) {
            r.setColor(engine::kWhite);
            r.drawCircle(x, y, rad + 8, true);
        }
    }
    const double a = on ? 1.0 : 0.5;
    r.setAlpha(a);
    if (mid == "popupExit") {
        r.setColor(engine::Rgb(0x2E7D32));
        r.drawLine(x - rad * 0.45, y, x - rad * 0.1, y + rad * 0.35, 8 * scale);
        r.drawLine(x - rad * 0.1, y + rad * 0.35, x + rad * 0.5, y - rad * 0.35, 8 * scale);
    } else if (mid == "popupDismiss") {
        r.setColor(engine::Rgb(0xC83737));
        r.drawLine(x - rad * 0.4, y - rad * 0.4, x + rad * 0.4, y + rad * 0.4, 8 * scale);
        r.drawLine(x - rad * 0.4, y + rad * 0.4, x + rad * 0.4, y - rad * 0.4, 8 * scale);
    } else if (!text.empty()) {
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
        s.colour = {0x5D, 0x6D, 0x7E};
        s.alpha = static_cast<float>(a);
        s.xscale = s.yscale = static_cast<float>(0.25 * scale);
        r.setAlpha(1);
        w.drawText(x, y + 2, UiUpper(w, text), s);
    }
    r.setAlpha(1);
    if (loading) {
        loadingAngle += 1;
        const double t = loadingAngle * 3.14159265358979 / 180;
        r.setColor(engine::kWhite);
        r.drawLine(x, y, x + std::cos(t) * rad * 0.8, y - std::sin(t) * rad * 0.8, 6 * scale);
    }
    if (locked) {
        const int lock = w.sprites().find("sprite_lock");
        if (lock >= 0) r.drawSprite(lock, 0, x, y, scale, scale);
    }
}

void UiSetupHook(MobileButton& b, int hhook, double xoff, int vhook, double yoff) {
    b.hooked = true;
    b.visible = false;
    b.hide = false;
    b.lerpSpd = 0.15;
    b.delay = 0;
    b.hhook = hhook;
    b.vhook = vhook;
    b.xoffa = b.xoffb = b.xoff = b.txoff = xoff;
    b.yoffa = b.yoffb = b.yoff = b.tyoff = yoff;
}

void UiSetupEntryAnim(MobileButton& b, int hhook, double xFrom, double xTo, int vhook, double yFrom, double yTo,
                      int delay, double lerpSpd) {
    UiSetupHook(b, hhook, xFrom, vhook, yFrom);
    b.xoffb = b.txoff = xTo;
    b.yoffb = b.tyoff = yTo;
    b.delay = delay;
    b.lerpSpd = lerpSpd;
}

void UiHookAlign(MobileButton& b) {
    if (b.delay > 0) {
        --b.delay;
        b.visible = false;
        return;
    }
    b.visible = true;
    const ViewBox v = ViewOf(b.world());
    const double ay = b.vhook == 0 ? v.top : (b.vhook == 2 ? v.bottom() : v.centreY());
    const double ax = b.hhook == 0 ? v.left : (b.hhook == 2 ? v.right() : v.centreX());
    b.xoff = Approach(b.xoff, b.txoff, b.lerpSpd);
    b.yoff = Approach(b.yoff, b.tyoff, b.lerpSpd);
    b.x = b.hhook == 2 ? ax - b.xoff : ax + b.xoff;
    b.y = ay + b.yoff;
}

}  // namespace game
