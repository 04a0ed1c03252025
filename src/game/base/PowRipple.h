#pragma once
// PowRipple: a still ring that swells and goes.
#include "engine/core/instance.h"

namespace game {

class PowRipple : public engine::Instance {
    BB_OBJECT(PowRipple, engine::Instance)

    double scale = 0.5, scaleInc = 0.08, scaleMax = 1.2;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
