/*
 * Swings a rope back and forth with a rider at its end. Creation sets up the rope, then spawns and
 * hooks the rider. From then on onStep poses him and carries the strike box, while advance, called
 * from drawing, turns the swing at both ends. Both test the owner afresh, so once he is gone the
 * rope swings on out and removes itself.
 */
#include "game/enemies/VehiclePirateSwing.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/fighter/Player.h"

namespace game {

namespace {

// Both hands up on the rope.
void HandsOnRope(BodyCore& rider) {
    if (BodyHands* h = RigHands(rider)) {
        h->cycle = h->target = h->wiggle = false;
        h->angle1 = h->angle2 = -20;
        h->spd1 = h->spd2 = 0;
    }
}

}  // namespace

void VehiclePirateSwing::onCreate() {
    VehiclePendulum::onCreate();
    engine::World& w = world();
    swingGain = 0.009;
    chainSprite = w.sprites().find("sprite_swing_rope");
    chainSecond = 351;
    customDraw = unhookDestroysHitbox = true;
    sprite = -1;
    mask = w.sprites().find("sprite_enemy_strike");
    hookLen = 70;
    hookAngle = 15;
    if (engine::Instance* made = FightSpawn(w, "swingingPirate", x); made && made->is<BodyCore>()) {
        auto& rider = static_cast<BodyCore&>(*made);
        HookToVehicle(rider, *this);
        HandsOnRope(rider);
    }
}

void VehiclePirateSwing::onStep() {
    engine::World& w = world();
    const Player* pig = w.first<Player>();
    if (auto* rider = w.get<BodyCore>(owner)) {
        rider->act = "vehicle";
        HandsOnRope(*rider);
        // The box lies 40 degrees to the leading side of the rope: at angle 270 it sits at 310 for
        // dir 1 and at 230 for dir -1.
        const double a = angle + 40 * dir;
        VehicleKeepHitbox(*this, x + engine::LengthdirX(144, a), y + engine::LengthdirY(144, a),
                          active && pig && !pig->dead, true);
    } else {
        hitOthers = false;
    }
}

bool VehiclePirateSwing::advance() {
    engine::World& w = world();
    if (!drawnOnce) {
        drawnOnce = true;
        pivotX = w.roomWidth() * 0.6;
    }
    VehiclePendulum::advance();
    if (w.get(owner)) {
        // The turn holds only while the owner lives. Swing speed restarts at 0.5, so the way back
        // does not begin at the speed built up.
        if (dir == 1 && angle > 350) {
            dir = -1;
            swingSpeed = 0.5;
        } else if (dir == -1 && angle > 180 && angle < 190) {
            dir = 1;
            swingSpeed = 0.5;
        }
    } else if ((dir == 1 && angle < 90) || (dir == -1 && angle < 180)) {
        // The caller must not go on with the swing after this, which is why false is returned.
        destroy();
        return false;
    }
    return true;
}

}  // namespace game
