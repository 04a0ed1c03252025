/*
 * Grows by a fixed amount each step; by default the ninth reaches 1.22, passes 1.2 and destroys
 * it.
 */
#include "game/base/PowRipple.h"

#include "engine/core/world.h"

namespace game {

void PowRipple::onCreate() {
    depth = -30;
    sprite = world().sprites().find("sprite_pow_ripple");
    imageSpeed = 0;
}

void PowRipple::onStep() {
    scale += scaleInc;
    if (scale > scaleMax) destroy();
}

void PowRipple::onDraw() {
    imageXscale = imageYscale = scale;
    drawSelf();
}

}  // namespace game
