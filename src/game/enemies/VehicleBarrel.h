#pragma once
// VehicleBarrel: a barrel rolling along the deck with a fisherman wolf inside, only its head
// showing. It swallows blows from the front; one from behind breaks it.
#include "game/enemies/Vehicle.h"

namespace game {

class VehicleBarrel : public Vehicle {
    BB_OBJECT(VehicleBarrel, Vehicle)

    int platformTouches = 0;
    bool quiet = false;  // rolled away out of the room: no breaking noise

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
    void onDraw() override;
};

class Platform;
// The ship's deck turns a barrel back once; the second time the barrel breaks on it.
void BarrelTouchesPlatform(VehicleBarrel& self, Platform& deck);

}  // namespace game
