/*
 * Each step tests a left press against the button's picture and turns it into at most one action.
 * The tests run in a fixed order: the "continue" ID, then the pause flag, then the frame of the
 * interface strip, and the first match ends the step. Actions that belong to other layers go
 * through the MenuActions hooks; room changes are made here directly.
 */
#include "game/interface/Button.h"

#include <cmath>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/base/release.h"
#include "game/interface/menu_actions.h"

namespace game {

namespace {
constexpr engine::Color kGrey{0xC0, 0xC0, 0xC0};
int Strip(engine::World& w) { return w.sprites().find("sprite_interface_buttons"); }
}  // namespace

void Button::onCreate() {
    depth = -999;
    sprite = Strip(world());
    imageSpeed = 0;
}

// The hit box is the scaled picture without its turn: imageAngle is ignored, and abs() keeps the
// size positive for a mirrored picture. Left and top edges count, right and bottom do not. With x
// 100, width 64, origin 32 and scale 0.5 it spans 84 up to, but not including, 116.
bool Button::pressedOn() const {
    engine::World& w = world();
    if (!w.input().mousePressed(1) || sprite < 0) return false;
    const engine::SpriteInfo* info = w.sprites().info(sprite);
    if (!info) return false;
    const double left = x - info->xorigin * std::abs(imageXscale);
    const double top = y - info->yorigin * std::abs(imageYscale);
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    return mx >= left && mx < left + info->width * std::abs(imageXscale) && my >= top &&
           my < top + info->height * std::abs(imageYscale);
}

void Button::onStep() {
    if (!pressedOn()) return;
    engine::World& w = world();
    MenuActions& a = Actions(w);
    if (ID == "continue") {
        w.gotoRoom(RoomIndex(Room::Start));
        return;
    }
    if (isPauseButton) {
        Call(a.pauseGame, w);
        return;
    }
    // Frame numbers mean actions only on the strip, so a button with another picture stops here,
    // as does an inactive one. The two cases above are answered even when active is false.
    if (sprite != Strip(w) || !active) return;
    switch (static_cast<int>(imageIndex)) {
        case kShare:
            if (TouchBuild(w))
                Call(a.shareGame, w);
            else
                Call(a.openPage, w, "android");
            break;
        case kLeave:
            Call(a.gameExit, w);
            break;
        case kHome:
            w.gotoRoom(RoomIndex(Room::Start));
            break;
        default:
            break;
    }
}

void Button::onDraw() {
    engine::World& w = world();
    // The developer's recording switch films the game without its buttons.
    if (Cfg(w).edition.record || sprite < 0) return;
    engine::Renderer& r = w.renderer();
    if (isPauseButton) {
        // The frame comes from the game's pause state, not from imageIndex, so the picture changes
        // however the pause was switched.
        r.drawSprite(Strip(w), G(w).pause ? kPlay : kPause, x, y, imageXscale, imageYscale, imageAngle);
        return;
    }
    r.drawSprite(sprite, static_cast<int>(imageIndex), x, y, imageXscale, imageYscale, imageAngle,
                 active ? engine::kWhite : kGrey, active ? imageAlpha : 0.5);
    if (icon >= 0) r.drawSprite(icon, 0, x, y, imageXscale, imageYscale, imageAngle);
}

}  // namespace game
