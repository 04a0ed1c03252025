#pragma once
// EnemyWreckingWolf: the wolf riding the wrecking ball. The ball places and draws it; any
// blow knocks it off, and a rig wolf takes its place and flies off (the hit rule's branch).
#include "game/enemies/EnemyWolf.h"

namespace game {

class EnemyWreckingWolf : public EnemyWolf {
    BB_OBJECT(EnemyWreckingWolf, EnemyWolf)

    bool thrown = false;
    engine::Handle ball;

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
    void onDraw() override;
};

// The rider knocked off its ball: a "wreckingWolf" rig flies off in its place and the
// rider goes. Counts the knock for the director.
void WreckingWolfKnockedOff(EnemyWreckingWolf& self);

}  // namespace game
