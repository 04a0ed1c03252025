#pragma once
// VehicleSkateboard: the skater wolf's board. It carries him back and forth across the
// room; knocked off, it rolls on alone until the fighter kicks it up as an item.
#include "game/enemies/Vehicle.h"

namespace game {

class PlayerStrike;

class VehicleSkateboard : public Vehicle {
    BB_OBJECT(VehicleSkateboard, Vehicle)


    void onCreate() override;
    void onStep() override;
};

// A strike of the fighter on a riderless board breaks it loose as an item.
void SkateboardTouchesStrike(VehicleSkateboard& self, PlayerStrike& strike);

}  // namespace game
