/*
 * Drives the round touch buttons, from their look to their entry, presses and exit. The creator
 * sets the key and hook first; a one-step alarm then takes the look from a table by that key. Each
 * step settles the scale and, for hooked buttons, the position before the pointer is tested, so
 * presses are judged against the current circle. A hidden button with a hook travels back to its
 * entry offset before it is destroyed.
 */
#include "game/interface/MobileButton.h"

#include <cmath>
#include <string>
#include <string_view>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/outline_text.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {

// How a button looks by its action key, applied on its first frame.
enum class TargetRule { Keep, Set, BackRule };
struct ButtonLook {
    std::string_view mid;
    int icon;  // -1: none
    TargetRule rule;
    double targetScale;
    std::string_view bg;  // "" the round plate; "none" no background
    double iconScale;
};
// The first row whose mid matches is applied. A key without a row keeps the icon and target scale
// it already had, with the round plate if plate is set. The 0 scales in Keep rows are not read.
constexpr ButtonLook kLooks[] = {
    {"start", 0, TargetRule::Set, 1, "", 1},
    {"resume", 0, TargetRule::Set, 1, "", 1},
    {"gameSelect", 0, TargetRule::Set, 1, "", 1},
    {"back", 2, TargetRule::BackRule, 0.9, "", 1},
    {"settings", 4, TargetRule::Keep, 0, "", 1},
    {"restart", 1, TargetRule::Set, 0.8, "", 1},
    {"tutorial", 3, TargetRule::Set, 0.8, "", 1},
    {"shareshot", 7, TargetRule::Set, 0.8, "", 1},
    {"shot", 8, TargetRule::Set, 0.8, "", 1},
    {"rate", 13, TargetRule::Set, 0.8, "", 1},
    {"exit", 2, TargetRule::Set, 0.7, "none", 1},
    {"skinAd", 17, TargetRule::Keep, 0, "", 1},
    {"musictoggle", 9, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 0.8},
    {"soundtoggle", 10, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 0.8},
    {"achievements", 11, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 0.8},
    {"leaderboards", 12, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 0.8},
    {"familySafe", 14, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 0.7},
    {"language", -1, TargetRule::Set, 0.7, "sprite_pig_damage_bg", 1},
    {"tiktok", -1, TargetRule::Set, 1, "sprite_icon_tiktok", 1},
    // The exit question's two answers.
    {"popupExit", 15, TargetRule::Keep, 0, "", 1},
    {"popupDismiss", 16, TargetRule::Keep, 0, "", 1},
};

constexpr engine::TextColour kSlate{0x5D, 0x6D, 0x7E};

// Covers the time a popup is sliding out, when PopupShown is already false. An owner that is not a
// UiElement, such as a Menu, gives null and so false.
bool OwnerLeaving(engine::World& w, const MobileButton& b) {
    const UiElement* owner = w.get<UiElement>(b.menu);
    return owner && owner->hide;
}

}  // namespace

void MobileButton::onCreate() {
    MenuItem::onCreate();
    depth = -9999;
    imageSpeed = 0;
    iconSource = world().sprites().find("sprite_mobile_buttons");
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
    // A hooked button shows once its hook places it.
    if (!hooked) visible = true;
    calculated = true;
    bg = plate ? w.sprites().find("sprite_mobile_button_bg") : -1;
    for (const ButtonLook& look : kLooks) {
        if (look.mid != mid) continue;
        icon = look.icon;
        if ((mid == "start" || mid == "resume") && w.exists(engine::TypeOf<GameOverMenu>())) icon = 1;
        if (look.rule == TargetRule::Set) targetScale = look.targetScale;
        // Only the value 1 is replaced, so a back button goes to 0.9 while one given another
        // scale, say 0.7, keeps it.
        if (look.rule == TargetRule::BackRule && targetScale == 1) targetScale = look.targetScale;
        if (look.bg == "none" || !plate)
            bg = -1;
        else if (!look.bg.empty())
            bg = w.sprites().find(std::string(look.bg));
        iconScale = look.iconScale;
        if (mid == "skinAd") {
            active = Ask(Actions(w).adsHasRewardedVideo, w);
            if (!active) icon = 18;
        } else if (mid == "familySafe") {
            iconBlend = engine::Rgb(0xFFFF00);
            on = Cfg(w).rules.familySafe;
        } else if (mid == "language") {
            textOnly = true;
        }
        break;
    }
    scale = baseScale;
}

// A circle instead of the base class's box. It uses the drawn scale, so the area that can be
// pressed grows and shrinks with the bounce.
bool MobileButton::pointerInside() const {
    engine::World& w = world();
    return std::hypot(w.mouseRoomX() - x, w.mouseRoomY() - y) <= kRadius * scale;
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
        // Setting ignore keeps further key presses from restarting the alarm. The button swells by
        // 0.5 now and acts when the alarm fires; at a target scale of 1 it takes about ten steps
        // to shrink back.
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
        // The offsets only approach their targets, hence the rounding: 99.6 counts as having
        // reached 100. The entry offsets must be whole numbers for the comparison to match. A
        // button set up by UiSetupHook alone is already there and goes at once.
        if (std::round(xoff) == xoffa && std::round(yoff) == yoffa) {
            destroy();
            return;
        }
    }
    if (hooked) UiHookAlign(*this);

    scale = baseScale;
    const bool bounce = selected && active;
    // Between the two limits the size rests, which stops it flickering around the target: at 0.8
    // it shrinks from 0.85 up and grows from 0.7 down. The bounce is added to scale, not
    // baseScale, so it does not build up from step to step.
    if (baseScale >= targetScale + 0.05)
        baseScale -= 0.05;
    else if (baseScale <= targetScale - 0.1)
        baseScale += scaleInc;
    else if (hide && baseScale > 0.1)
        baseScale -= 0.1;
    else if (bounce)
        scale = baseScale + bounceScale * Cfg(w).ticker.sin01;

    // The options hold icon numbers as text, and the current one replaces the table's icon each
    // step. Clamping keeps a stale actopt inside the list.
    if (!options.empty()) {
        const int at = std::clamp<int>(actopt, 0, static_cast<int>(options.size()) - 1);
        icon = std::atoi(options[static_cast<std::size_t>(at)].c_str());
    }

    // A popup over the screen takes the taps, but its own buttons answer.
    // `draw` only says who draws it: the fight's pause button is drawn by the HUD and still pressed.
    const bool blocked = hide || OwnerLeaving(w, *this) ||
                         (PopupShown(w) && !w.get<MenuPopup>(menu));
    pointerStep(blocked);
}

void MobileButton::onDrawEnd() {
    if (!draw || !visible) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    r.setAlpha(1);
    if (bg >= 0) r.drawSprite(bg, active ? 0 : 1, x, y, scale, scale);
    const double a = on ? 1.0 : 0.5;
    if (icon >= 0 && iconSource >= 0)
        r.drawSprite(iconSource, icon, x, y, scale * iconScale, scale * iconScale, 0,
                     iconBlend.value_or(engine::kWhite), a);
    if (textOnly) {
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle, kUiSmallFontSize);
        s.colour = kSlate;
        s.xscale = s.yscale = 0.5f;
        w.drawText(x, y + 2, UiUpper(w, text), s);
    } else if (showTitle) {
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
        s.colour = {255, 255, 255};
        draw_text_outline_ext(w, s, x, y + 64 * scale, UiUpper(w, text), engine::Rgb(0x5D6D7E), 0.45, -1, 512);
    }
    if (mid == "skinAd" && !active) {
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
        s.colour = {255, 255, 255};
        draw_text_outline_ext(w, s, x, y + 64, "NO ADS#AVAILABLE", engine::Rgb(0xC83737), 0.4, 55, 256);
    }
    if (loading) {
        loadingAngle += 1;
        if (const int spin = w.sprites().find("sprite_loading"); spin >= 0)
            r.drawSprite(spin, 0, x, y, scale, scale, loadingAngle);
    }
    if (locked)
        if (const int lock = w.sprites().find("sprite_lock"); lock >= 0) r.drawSprite(lock, 0, x, y, scale, scale);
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

// UiSetupHook must run first, as it sets all offsets to the starting point and resets delay and
// lerpSpd. Only then are the resting offsets put in, which gives the button a distance to travel.
void UiSetupEntryAnim(MobileButton& b, int hhook, double xFrom, double xTo, int vhook, double yFrom, double yTo,
                      int delay, double lerpSpd) {
    UiSetupHook(b, hhook, xFrom, vhook, yFrom);
    b.xoffb = b.txoff = xTo;
    b.yoffb = b.tyoff = yTo;
    b.delay = delay;
    b.lerpSpd = lerpSpd;
}

// Hook 0 is the left or top edge, 2 the right or bottom, and other values the centre. A right hook
// measures inward, so 100 from an edge at 1920 gives x = 1820. The vertical offset is always
// added, so a button on the bottom edge needs a negative one to sit above it.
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
