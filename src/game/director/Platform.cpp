/*
 * Keeps a platform's edge fields in line with its position and size, at creation and again at each
 * begin step; the pole just sets its sprite and depth.
 */
#include "game/base/Platform.h"

#include "engine/core/world.h"

namespace game {

void Platform::onCreate() {
    engine::Instance::onCreate();
    sprite = world().sprites().find("sprite_ship_platform");
    imageAlpha = 0.5;
    PlatformEdges(*this);
}

void Platform::onBeginStep() { PlatformEdges(*this); }

// With x 100 and width 50, left is 100, right 150 and center 125.
void PlatformEdges(Platform& self) {
    self.left = self.x;
    self.right = self.x + self.width;
    self.center = self.x + self.width / 2;
    self.top = self.y;
    self.bottom = self.y + self.height;
}

void ShipPole::onCreate() {
    engine::Instance::onCreate();
    sprite = world().sprites().find("sprite_ship_pole");
    depth = 80;  // on the deck, behind the fighters
}

}  // namespace game
