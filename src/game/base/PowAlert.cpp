/*
 * Creates a hidden warning, reveals it with a ripple on the show alarm, and spins and swells it
 * each step until the remove alarm destroys it.
 */
#include "game/base/PowAlert.h"

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/PowRipple.h"

namespace game {

void PowAlert::onCreate() {
    engine::World& w = world();
    // This counter also picks Pow's pictures, so an alert shifts the next marker's picture.
    ++G(w).hitCounter;
    depth = -50;
    sprite = w.sprites().find("sprite_pow_alert");
    imageIndex = 0;
    imageSpeed = 0;
    imageAngle = -90 + w.random().random(45);
    visible = false;
    alarm[kRemoveAlarm] = 15;
    alarm[kShowAlarm] = 1;
}

void PowAlert::onAlarm(int index) {
    if (index == kRemoveAlarm) {
        destroy();
    } else if (index == kShowAlarm) {
        world().create<PowRipple>(x, y);
        visible = true;
    }
}

void PowAlert::onStep() {
    scale += 0.05;
    imageAngle += 5;
}

void PowAlert::onDraw() {
    imageXscale = imageYscale = scale;
    drawSelf();
}

}  // namespace game
