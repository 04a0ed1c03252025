/*
 * Rolls a board across the room with a strike box ahead of it while an enemy owns it. Riderless,
 * it drops the box and rolls until it is far enough away to be removed. A player strike can then
 * turn it into a PogoStick item that takes over its sprite and last owner.
 */
#include "game/enemies/VehicleSkateboard.h"

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/sound.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"

namespace game {

void VehicleSkateboard::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_vehicle_skateboard");
    imageSpeed = 0;
    depth = -28;
    hookLen = 42;
    hookAngle = -10;
    hSpeed = 6;
    groundY = G(w).groundPos + 58;
    shadowTop = w.sprites().find("sprite_shadow_skateboard_driver");
    // Starts towards the farther side: in a room 1000 wide, x 700 gives -1 and x 500 gives 1.
    dir = x > w.roomWidth() / 2.0 ? -1 : 1;
    imageXscale = dir;
    VehicleKeepHitbox(*this, x + 64 * dir, y, true);
    w.onCollision<VehicleSkateboard, PlayerStrike>(&SkateboardTouchesStrike);
}

void VehicleSkateboard::onStep() {
    engine::World& w = world();
    if (w.get<Enemy>(owner)) {
        VehicleKeepHitbox(*this, x + 64 * dir, y, true);
        // Turning back is for a ridden board only; a riderless one must be able to leave.
        if (VehiclePastViewEdge(*this)) dir = -dir;
    } else {
        if (engine::Instance* box = w.get(hitbox)) box->destroy();
        if (VehicleRolledAway(*this)) {
            destroy();
            return;
        }
    }
    imageXscale = dir;
    VehicleRoll(*this);
}

void SkateboardTouchesStrike(VehicleSkateboard& self, PlayerStrike& /*strike*/) {
    // A ridden board ignores the strike here.
    if (!self.knockable || self.world().get(self.owner)) return;
    engine::World& w = self.world();
    PlaySoundAtGain(w, "snd_skateboard", 0.08);
    PogoStick& item = w.create<PogoStick>(self.x, self.y);
    item.sprite = self.sprite;
    item.uses = 1;
    // Sent straight up at 16. The board is destroyed last, after its fields have been read.
    item.setDirection(90);
    item.setSpeed(16);
    item.catchable = item.ignorable = true;
    item.delayIgnorable = 10;
    item.lastOwner = self.lastOwner;
    self.destroy();
}

}  // namespace game
