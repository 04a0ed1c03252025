#pragma once
// VehicleShield: the swat wolf's riot shield. The wolf carries it ahead of him; it takes his
// blows and cracks, and an uppercut tears it off whole.
#include "game/enemies/Vehicle.h"

namespace game {

class VehicleShield : public Vehicle {
    BB_OBJECT(VehicleShield, Vehicle)

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
};

// The crack picture the shield shows at its health, -1 none.
int ShieldCrackFrame(const Vehicle& self);
// The broken shield flies apart in four pieces.
void ShieldSplode(VehicleShield& self);

}  // namespace game
