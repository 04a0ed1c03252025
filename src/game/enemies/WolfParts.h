#pragma once
// WolfParts: one gib of a wolf blown apart (the frame is the piece: 1 leg, 2 body, 3 tail).
#include "engine/core/instance.h"

namespace game {

class WolfParts : public engine::Instance {
    BB_OBJECT(WolfParts, engine::Instance)

    double grav = 0.5, vSpeed = -16, hSpeed = 1, rotSpd = 10;
    double drift = 0;  // px per frame on top of hSpeed (the body and the tail)

    void onCreate() override;
    void onStep() override;
};

}  // namespace game
