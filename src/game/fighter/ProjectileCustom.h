#pragma once
// ProjectileCustom: the footballer wolf's ball. It arcs toward the pig and drops faster
// once past it; a standing pig it reaches knocks it back up; an air kick sends it flat
// along the ground as a killing shot. One the ship's deck knocks straight up falls away.
#include "game/fighter/ProjectileAxe.h"

namespace game {

class ProjectileCustom : public ProjectileAxe {
    BB_OBJECT(ProjectileCustom, ProjectileAxe)

    void onCreate() override;
    void onStep() override;
};

}  // namespace game
