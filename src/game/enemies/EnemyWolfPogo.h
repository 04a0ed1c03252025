#pragma once
// EnemyWolfPogo ("pogoWolf"): bounces past the pig on a pogo stick with a PogoBox at its
// foot, and fights as a runner once a hit knocks it off the stick.
#include "game/enemies/EnemyWolf.h"

namespace game {

class EnemyWolfPogo : public EnemyWolf {
    BB_OBJECT(EnemyWolfPogo, EnemyWolf)

    engine::Handle dmgBox;
    double attackJumpSpeed = -11, baseJumpSpeed = -10;

    void onCreate() override;
    void onStep() override;
};

// One bounce frame on the stick (vSpeed counts downward here).
void WolfPogoToPlayer(EnemyWolfPogo& self);

}  // namespace game
