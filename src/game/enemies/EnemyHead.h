#pragma once
// EnemyHead: a severed head. A flying, kickable item (a flying-item strike with the
// cleaver's damage) that may wear the hat and hair of the wolf it came from.
#include "game/fighter/ProjectileAxe.h"

namespace game {

class EnemyHead : public ProjectileAxe {
    BB_OBJECT(EnemyHead, ProjectileAxe)

    int hat = -1, hair = -1;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
