/*
 * Sets a new item's starting state: the attack's own setup first, then damage, a still image and a
 * depth of -101 without a camera.
 */
#include "game/fighter/Item.h"

#include "game/base/game.h"
#include "game/base/Camera.h"

namespace game {

void Item::onCreate() {
    Attack::onCreate();
    isProjectile = true;
    dmg = 2;
    idx = 0;
    imageSpeed = 0;
    const Camera* cam = FindCamera(world());
    dropDepth = -100 + (cam ? cam->itemDropDepthFix : -1);
    depth = dropDepth;
}

void ItemMelee::onCreate() {
    Item::onCreate();
    throwable = false;
}

void ItemThrowable::onCreate() {
    Item::onCreate();
    throwable = true;
}

}  // namespace game
