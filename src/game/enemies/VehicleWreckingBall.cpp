/*
 * Swings a ball with a wolf standing on it. Creation links ball and rider by handles, onStep
 * carries the strike box, and advance removes the ball once it is riderless and has swung out.
 * drawPendulum also places the rider, so his position follows the angle from drawing and not from
 * a step of his own.
 */
#include "game/enemies/VehicleWreckingBall.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/enemies/EnemyWreckingWolf.h"

namespace game {

void VehicleWreckingBall::onCreate() {
    VehiclePendulum::onCreate();
    engine::World& w = world();
    swingGain = 0.008;
    chainSprite = w.sprites().find("sprite_wrecking_chain");
    chainSecond = 335;
    sprite = w.sprites().find("sprite_wrecking_ball");
    imageSpeed = 0;
    absorbHits = passKb = true;
    pivotX = w.roomWidth() * 0.5;
    // Hits reach this rider straight: it is flagged as riding but its `vehicle` stays unset.
    EnemyWreckingWolf& rider = w.create<EnemyWreckingWolf>(x, y);
    rider.hookedToVehicle = true;
    // The link runs both ways: the rider finds the ball here, and the ball finds the rider through
    // owner below.
    rider.ball = handle();
    owner = lastOwner = rider.handle();
}

void VehicleWreckingBall::onStep() {
    // A right angle to the rope, on the side it moves to: angle 270 gives 360 for dir 1 and 180
    // for dir -1.
    const double a = angle + 90 * dir;
    VehicleKeepHitbox(*this, x + engine::LengthdirX(64, a), y + engine::LengthdirY(64, a), active, true);
}

bool VehicleWreckingBall::advance() {
    VehiclePendulum::advance();
    auto* rider = world().get<EnemyWreckingWolf>(owner);
    if (!rider) {
        hitOthers = false;
        // Tested only without a rider, so a ridden ball passes these angles and keeps going.
        if ((dir == 1 && angle < 90) || (dir == -1 && angle < 180)) {
            destroy();
            return false;
        }
    }
    return true;
}

void VehicleWreckingBall::drawPendulum() {
    VehiclePendulum::drawPendulum();
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    r.drawSprite(sprite, 0, x, y, imageXscale, imageYscale, imageAngle, imageBlend);
    auto* rider = w.get<EnemyWreckingWolf>(owner);
    if (!rider) return;
    // The rider stands on the ball, 70 px up the chain.
    const double up = angle + 180;
    // The opposite of the rope's angle leads back to the pivot: 270 becomes 450, which is the same
    // as 90.
    rider->x = x + engine::LengthdirX(70, up);
    rider->y = y + engine::LengthdirY(70, up);
    rider->imageAngle = imageAngle + 15 * dir;
    rider->imageXscale = dir;
    r.drawSprite(rider->sprite, rider->frame(), rider->x, rider->y, imageXscale * dir, imageYscale, rider->imageAngle,
                 rider->imageBlend);
}

}  // namespace game
