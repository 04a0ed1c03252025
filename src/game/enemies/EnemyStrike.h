#pragma once
// EnemyStrike: the base of every box that hurts the fighter. It lives 2 frames unless a
// child keeps it longer; its shape is its sprite's collision mask (the creator sets it).
#include "engine/core/instance.h"

namespace game {

class EnemyStrike : public engine::Instance {
    BB_OBJECT(EnemyStrike, engine::Instance)

    int idx = 0;                    // strike code: 0 for enemy strikes, 300 for the pogo box
    bool active = true;             // can hurt the fighter
    engine::Handle owner;           // the enemy whose strike it is; none: -1
    bool ignoreDuck = false;        // a ducking fighter is not hit
    bool kbPlayer = false;          // a hit also throws the fighter up
    double kbForce = 5;             // that throw's jump speed
    bool isExplosive = false;

    static constexpr int kLifeAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
};

// Whether the strike's owner is flying in knockback (its blow no longer counts): its `kb`.
// False when it has no owner or its owner is gone.
bool EnemyStrikeOwnerInKnockback(const EnemyStrike& strike);

}  // namespace game
