#include "game/fighter/PogoStick.h"

#include <cmath>

#include "game/base/game.h"
#include "game/fighter/Player.h"

namespace game {

void PogoStick::onCreate() {
    ProjectileAxe::onCreate();
    idx = 500;
    type = "melee";
    throwable = false;
    setSpeed(0);
    sprite = world().sprites().find("sprite_pogo");
}

void PogoStick::onStep() {
    engine::World& w = world();
    if (lying && !inHand) {
        if (ignoreFor > 0) --ignoreFor;
        catchable = !safe;
        const auto* pig = static_cast<Player*>(w.nearest(x, y, engine::TypeOf<Player>()));
        tooFar = !pig || std::abs(x - pig->x) > 164;
        return;
    }
    lying = false;
    if (ProjectileFly(*this) || inHand) return;
    // Falling back down from its pop, it comes to rest on the ground instead of through it.
    const double rest = G(w).ground - kRestAbove;
    if (direction() == 90 && speed() < 0 && y >= rest) {
        y = rest;
        setSpeed(0);
        lying = true;
        const engine::SpriteInfo* info = w.sprites().info(sprite);
        imageAngle = info && info->height > info->width ? 90 : 0;
    }
}

}  // namespace game
