#pragma once
// Vehicle: base of the vehicles and the lamp posts. The fighter's landing on one is the
// fighter's; riding, hooking and breaking come with the vehicles.
#include "engine/core/object.h"
#include "game/base/Attack.h"

namespace game {

class Vehicle : public Attack {
    BB_OBJECT(Vehicle, Attack)

    engine::Handle owner;       // its rider
    bool knocksPlayer = false;  // a fighter landing on it bounces off or breaks it
    bool dead = false;
    bool countAsEnemy = false;  // the wave director's census counts it as an enemy

    void onCreate() override;
};

}  // namespace game
