#pragma once
// VehicleParrot: a parrot that flies over the fight with a bomb in its claws and drops it on
// the fighter. It makes at most three passes; a punch brings it down.
#include "game/enemies/Vehicle.h"

namespace game {

class PlayerStrike;

class VehicleParrot : public Vehicle {
    BB_OBJECT(VehicleParrot, Vehicle)

    double altitude = 264;
    double dropDistance = 96;
    int bombsTaken = 0;
    engine::Handle bomb;
    long long step = 0;
    double wingAngle = 0;
    bool quiet = false;  // left the fight: no feathers

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
    void onDraw() override;
};

void ParrotGrabBomb(VehicleParrot& self);
void ParrotCarryBomb(VehicleParrot& self);
void ParrotDropBomb(VehicleParrot& self);
// A punched parrot: dead, its bomb let go, feathers.
void ParrotDies(VehicleParrot& self);
void ParrotTouchesStrike(VehicleParrot& self, PlayerStrike& strike);

}  // namespace game
