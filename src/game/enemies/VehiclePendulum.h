#pragma once
// VehiclePendulum: a vehicle hung from a pivot above the screen on a long rope or chain: the
// pirate swing and the wrecking ball. Its angle advances while it is drawn.
#include "game/enemies/Vehicle.h"

namespace game {

class BodyHead;

class VehiclePendulum : public Vehicle {
    BB_OBJECT(VehiclePendulum, Vehicle)

    double pivotX = 0, pivotY = -128;
    double length = 524;
    double angle = 0;            // of the rope, from the pivot to its end
    double swingSpeed = 0.1, swingGain = 0.009, swingMax = 1;
    bool active = false;
    bool passedPlayer = false;   // the end has swung past the fighter's spot
    int chainSprite = -1;
    double chainSecond = 351;    // px up the rope where the second stretch starts

    void onCreate() override;
    void onAlarm(int index) override;
    void onDraw() override;

    // One advance of the angle, where it turns, and what it does riderless; false when removed.
    virtual bool advance();
    // The rope and the end's own picture.
    virtual void drawPendulum();
};

// A pendulum past the fighter knocks down the rig whose head it touches.
void PendulumTouchesHead(VehiclePendulum& self, BodyHead& head);

}  // namespace game
