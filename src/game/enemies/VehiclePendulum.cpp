/*
 * Swings a vehicle round a pivot in the middle of the room and knocks down enemies whose heads it
 * meets past the lowest point. The start alarm picks the side and sets `active`; from then on
 * onDraw itself moves the swing through advance() before drawing it.
 */
#include "game/enemies/VehiclePendulum.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/release.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"

namespace game {

void VehiclePendulum::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    kbMod = 0.5;
    powerh = 3;
    powerv = 2;
    // `maxHp` has to be set as well, since the start alarm copies it over `hp`.
    maxHp = hp = 5;
    depth = -27;
    front = true;
    swingMax = Mobile(w) ? 0.8 : 1;
    pivotX = w.roomWidth() * 0.5;
    w.onCollision<VehiclePendulum, BodyHead>(&PendulumTouchesHead);
}

void VehiclePendulum::onAlarm(int index) {
    Vehicle::onAlarm(index);
    if (index != kStartAlarm) return;
    active = true;
    if (x < world().roomWidth() / 2.0) {
        // 180 is level with the pivot on the left, 0 on the right, and 270 hangs straight down.
        angle = 180;
        dir = 1;
    } else {
        angle = 0;
        dir = -1;
    }
    x = pivotX + length * std::cos(engine::DegToRad(angle));
    y = pivotY - length * std::sin(engine::DegToRad(angle));
}

bool VehiclePendulum::advance() {
    angle = engine::WrapDegrees(angle + swingSpeed * dir);
    // Speed builds up to `swingMax`, which is lower on mobile.
    swingSpeed = std::min(swingMax, swingSpeed + swingGain);
    return true;
}

void VehiclePendulum::onDraw() {
    if (active) {
        // When advance() returns false, neither moving nor drawing follows.
        if (!advance()) return;
        x = pivotX + length * std::cos(engine::DegToRad(angle));
        y = pivotY - length * std::sin(engine::DegToRad(angle));
        // The seat hangs upright when the rope hangs straight down.
        imageAngle = angle + 90;
        if (dir == 1) {
            // Swinging right, the flag is set past 270 and cleared once the angle wraps below 90;
            // swinging left, it holds between 270 and 180.
            if (angle > 270) passedPlayer = true;
            else if (angle < 90) passedPlayer = false;
        } else {
            if (angle > 180 && angle < 270) passedPlayer = true;
            else if (angle < 180) passedPlayer = false;
        }
    }
    drawPendulum();
}

void VehiclePendulum::drawPendulum() {
    engine::Renderer& r = world().renderer();
    // Points from the seat back to the pivot.
    const double up = angle + 180;
    if (chainSprite < 0) return;
    r.drawSprite(chainSprite, 0, x, y, 1, 1, up);
    r.drawSprite(chainSprite, 0, x + engine::LengthdirX(chainSecond, up), y + engine::LengthdirY(chainSecond, up), 1, 1,
                 up);
}

void PendulumTouchesHead(VehiclePendulum& self, BodyHead& head) {
    if (!self.passedPlayer) return;
    if (BodyCore* rig = head.body()) VehicleHitsAnotherEnemy(*rig, self);
}

}  // namespace game
