#pragma once
// Attack: the record every blow carries (the pig's strikes, items, vehicles). Its `idx`
// tells the hit handling what kind of blow it is; `strikeid` is its identity for the
// repeat guards, drawn from one counter per game so strikes, items and vehicles never share one.
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

// A fresh strike id: never 0, never repeated within a game.
long long NextStrikeId(engine::World& w);

class Attack : public engine::Instance {
    BB_OBJECT(Attack, engine::Instance)

    double powerh = 1;      // horizontal force factor
    double powerv = 1;      // vertical force factor
    double stun = 1;        // stun factor
    int striketime = 0;     // frames the current swing has lasted
    bool broken = false;
    int vdir = 0;           // swing direction: -1 up, 0 level, 1 down
    long long strikeid = 0;
    int dmg = 1;
    bool throwable = false;
    bool bounced = false;
    bool isProjectile = false;
    bool isVehicle = false;
    bool isExplosive = false;
    int idx = -1;           // strike code
    bool absorbsHit = false;
    bool active = true;

    void onCreate() override;
};

}  // namespace game
