#pragma once
// PlayerStrike: one blow of the pig, made by the strike chooser. It lives 6 frames or
// until it has hit once; its shape is its picture's collision mask.
#include "engine/core/instance.h"
#include "game/base/Attack.h"

namespace game {

class PlayerStrike : public Attack {
    BB_OBJECT(PlayerStrike, Attack)

    int duration = 5;
    int dir = 1;
    double angle = 0;
    long long gap = 0;  // frames since the pig's previous strike
    bool canCatch = true;
    bool ignorable = false;
    bool hasProjectile = false;
    engine::Handle player;  // the pig that made it
    int maxHits = 1;
    int hits = 0;

    static constexpr int kArmAlarm = 0, kLifeAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onDraw() override;
};

}  // namespace game
