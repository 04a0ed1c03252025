/*
 * Throws a spinning piece along an arc, gravity adding to its fall, until it drops below the room.
 */
#include "game/enemies/WolfParts.h"

#include "engine/core/world.h"

namespace game {

void WolfParts::onCreate() {
    sprite = world().sprites().find("sprite_wolf_parts");
    imageSpeed = 0;
    depth = -11;
}

void WolfParts::onStep() {
    imageAngle += rotSpd;
    x += hSpeed + drift;
    y += vSpeed;
    vSpeed += grav;
    if (y > world().roomHeight()) destroy();
}

}  // namespace game
