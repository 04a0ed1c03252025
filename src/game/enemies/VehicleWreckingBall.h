#pragma once
// VehicleWreckingBall: a wolf riding a wrecking ball round and round its pivot.
#include "game/enemies/VehiclePendulum.h"

namespace game {

class VehicleWreckingBall : public VehiclePendulum {
    BB_OBJECT(VehicleWreckingBall, VehiclePendulum)

    void onCreate() override;
    void onStep() override;
    bool advance() override;
    void drawPendulum() override;
};

}  // namespace game
