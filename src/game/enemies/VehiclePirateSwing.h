#pragma once
// VehiclePirateSwing: a pirate swinging on a rope across the deck, sword first.
#include "game/enemies/VehiclePendulum.h"

namespace game {

class VehiclePirateSwing : public VehiclePendulum {
    BB_OBJECT(VehiclePirateSwing, VehiclePendulum)

    bool drawnOnce = false;

    void onCreate() override;
    void onStep() override;
    bool advance() override;
};

}  // namespace game
