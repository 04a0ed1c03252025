/*
 * Keeps the family-safe setting as one flag in Config, while the particle calls do nothing.
 */
#include "game/shell/particles.h"

#include "game/game.h"
#include "game/progress/progress.h"
#include "game/shell/Config.h"

namespace game {

void CreateParticleSystem(engine::World&) {}
void ParticlesClear(engine::World&) {}
void ParticlesDestroy(engine::World&) {}

bool FamilySafe(engine::World& w) { return Cfg(w).familySafe; }

void FamilySafeSet(engine::World& w, bool on) { Cfg(w).familySafe = on; }

// Saves only after the new value is stored; setting it directly through FamilySafeSet saves
// nothing.
bool FamilySafeToggle(engine::World& w) {
    FamilySafeSet(w, !FamilySafe(w));
    IniSaveData(w);
    return FamilySafe(w);
}

}  // namespace game
