#pragma once
// The game's shared particle systems and types, and the effect operations that emit them.
//
// Emitters set a type's direction just before they emit; the type keeps it until the
// next emitter sets it. Every operation here is quiet when the shared state is missing
// or destroyed (nothing is emitted) and when a count is 0 or less.
//
// Pause: the shared systems hold still while the game is paused (the pause flag of the
// globals), as the suspended fighters and puffs do, so the paused picture stays whole;
// they move on when the game resumes.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/particles/particles.h"
#include "game/base/shadow_caster.h"

namespace game {

class Character;
class Boom;

// The shared systems and types and the shadow casters; the Game owns one.
class GameParticles {
    // First, so the pause is read before the manager's own update in every frame.
    engine::World& world_;
    int pauseHook_ = -1;

public:
    explicit GameParticles(engine::World& w);
    ~GameParticles();
    GameParticles(const GameParticles&) = delete;
    GameParticles& operator=(const GameParticles&) = delete;

    engine::Particles manager;

    // Systems (-1 once destroyed).
    int ps = -1;             // -999: in front of the fighters
    int psPlayerFront = -1;  // -11: just over the pig
    int psBack = -1;         // 100: behind the fighters
    int psSuperFront = -1;   // -1004: over everything

    // Types.
    int blood = -1, bloodStars = -1, smoke = -1, confeti = -1, sparks = -1, puf = -1, baconBits = -1,
        woodParts = -1, feathers = -1, waterDrops = -1, leaves = -1, starSparks = -1, stars = -1, hearts = -1,
        dust = -1;

    std::vector<ShadowCasterEntry> shadowCasters;

    static constexpr double kFrontDepth = -999, kPlayerFrontDepth = -11, kBackDepth = 100,
                            kSuperFrontDepth = -1004;
};

// The shared state, or null before CreateParticleSystem.
GameParticles* FindParticles(engine::World& w);

// Builds the shared systems and types (once, at start-up, before Config exists).
void CreateParticleSystem(engine::World& w);
// Removes every live particle of ps, psPlayerFront and psBack (the top system keeps its own).
void ParticlesClear(engine::World& w);
// Destroys the four shared systems (game end); a second call does nothing.
void ParticlesDestroy(engine::World& w);
inline void ParticlesCleanup(engine::World& w) { ParticlesDestroy(w); }

// --- directed bursts: each particle goes exactly at its angle ---
// count particles evenly round a full circle from a random whole start angle.
void PartCircle(engine::World& w, int system, double x, double y, int type, int count);
// The upper half (from half a gap above 0) and the lower half (from 180 plus half a gap).
void PartCircleTop(engine::World& w, int system, double x, double y, int type, int count);
void PartCircleBottom(engine::World& w, int system, double x, double y, int type, int count);
// count particles one every |from - to| / count degrees from `from`, always increasing;
// each emitted `distance` out along its direction when that is not 0.
void PartRange(engine::World& w, int system, double x, double y, int type, double from, double to, int count,
               double distance = 0);

// --- blood ---
// The blood type in use: star blood while the family-safe setting is on.
int BloodParticles(engine::World& w);
// A blood fan in the front system; type -1: the blood type in use.
void SplatBloodParticles(engine::World& w, double x, double y, int dir, double angle, double range, double amount,
                         int type = -1);
// A splat on the ground; frame -1: random. False when the spot lies in a dead zone or no
// Decals exists (the title room, volleyball).
bool AddBloodDecal(engine::World& w, double x, double y, int frame = -1);

// --- dust and drops ---
// The level's foreground drop where a body falls behind the ground strip.
void DropLeaves(engine::Instance& self);
// Once, when the dead fighter falls below the strip's top: DropLeaves, then behind it.
void ForegroundDrop(Character& self);
// Landing dust at the body's ground line gY.
void LandingDust(engine::Instance& self, double gY);
// Landing dust at the global ground line (the direction is not used).
void LandingDustDir(engine::Instance& self, int dir);

// --- explosions and markers ---
// An explosion puff tree, only within 64 px of the view horizontally (with a camera
// shake); null when off-screen.
Boom* MakeBoom(engine::World& w, double x, double y, int generations = 3, int children = 5);
class Pow;
// A hit marker at the point, one depth step above the caller.
Pow& ShowPow(engine::Instance& self, double x, double y);

// --- the family-safe setting ---
bool FamilySafe(engine::World& w);
// Sets it and the blood type in use (does not save).
void FamilySafeSet(engine::World& w, bool on);
// Flips it, saves the settings and returns the new value.
bool FamilySafeToggle(engine::World& w);
// Heads may come off: the family-safe setting is off.
bool ShowBeheadings(engine::World& w);

}  // namespace game
