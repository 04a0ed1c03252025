#pragma once
// Firework: a rocket a wolf rides in on. The fighter's touch with it is the fighter's;
// its flight, its rider and its end come with the rocket riders.
#include "engine/core/object.h"
#include "game/base/Attack.h"

namespace game {

class Firework : public Attack {
    BB_OBJECT(Firework, Attack)

    bool hadCollision = false;  // it hit the fighter once and never hurts again
    bool destruct = false;      // it goes off
    engine::Handle buddy;       // its rider

    void onCreate() override;
};

}  // namespace game
