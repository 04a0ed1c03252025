#pragma once
// ProjectileBomb: a parrot's bomb. Carried, then let go, it bounces twice on the ground and
// goes off two seconds after the second bounce, or two seconds after the pig catches it
// (in the hand, unless thrown in time). Going off near the pig costs it a hit unless the
// pig sent the bomb; an enemy is hurt only by the touch of a bomb the pig sent.
//
// The bomb's meetings with its carrier's side belong to the enemies: with a vehicle and its
// rider (a (ProjectileBomb, Vehicle) handler that reads `damageEnemy`, `destroyed` and
// `ignoreFor`, marks the bomb `destroyed` and removes it, so that it goes off), and with
// something the pig threw while it is carried (it and its carrier go).
#include "game/fighter/ProjectileAxe.h"

namespace game {

class ProjectileBomb : public ProjectileAxe {
    BB_OBJECT(ProjectileBomb, ProjectileAxe)

    int blink = 10;
    double dangerDist = 128;
    bool drawSparkle = true;
    int sparkleUpdate = 4;
    int step = 0;  // drawn frames
    double sparkleScale = 1, sparkleAngle = 0;

    static constexpr int kArmAlarm = 1;
    static constexpr int kFuse = 120;

    void onCreate() override;
    void onAlarm(int index) override;
    void onDestroy() override;
    void onDraw() override;
};

// The blast (the bomb's removal, unless a throw removed it).
void BombGoOff(ProjectileBomb& self);

}  // namespace game
