#pragma once
// The game's shared particle systems and types, and the effect operations that emit them.
#include "engine/core/world.h"

namespace game {

// The shared systems and types; the Game owns one.
class GameParticles {
public:
    virtual ~GameParticles() = default;
};

// Builds the shared systems and types (once, at start-up, before Config exists).
void CreateParticleSystem(engine::World& w);
// Removes every live particle of the shared systems.
void ParticlesClear(engine::World& w);
// Destroys the shared systems (game end).
void ParticlesDestroy(engine::World& w);

// The family-safe setting: reading it, setting it, and flipping it (which saves).
bool FamilySafe(engine::World& w);
void FamilySafeSet(engine::World& w, bool on);
bool FamilySafeToggle(engine::World& w);

}  // namespace game
