#pragma once
// Enemy: the base of every enemy. This holds what the fighter's touches write into an
// enemy (a rocket's rider, a vehicle's rider); the enemy kinds build on it.
#include <string>

#include "game/fighter/Character.h"

namespace game {

class Enemy : public Character {
    BB_OBJECT(Enemy, Character)

    bool knockBack = false;
    bool kb = false;          // in a rig knockback
    double kbSpeed = 0;
    int kbDir = 0;
    int hookTo = -1;          // the rocket or vehicle it rides; -1 none
    int ignoreHits = 0;       // frames it ignores hits
    std::string act = "idle";
    int stunTime = 0;
    double gY = 0;            // its ground line

    void onCreate() override;
};

// Knocks an enemy back: horizontal speed `h` (its sign is the knockback's direction) and
// vertical speed `v`; one at or below its ground line is put on it first, then moved by v.
void RigKnockback(Enemy& self, double h, double v);

}  // namespace game
