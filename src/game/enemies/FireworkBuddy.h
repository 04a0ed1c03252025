#pragma once
// FireworkBuddy: the wolf riding a rocket. Hung under it in flight, astride it in the low
// sweep; knocked off it falls, bounces once and drops out of the room.
#include "game/enemies/EnemyWolf.h"

namespace game {

class Firework;

class FireworkBuddy : public EnemyWolf {
    BB_OBJECT(FireworkBuddy, EnemyWolf)

    engine::Handle rocket;  // the rocket it rides while `hookTo` is not -1

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
};

// The rider lets go of its rocket (knocked off or thrown).
void BuddyLetGo(FireworkBuddy& self);

}  // namespace game
