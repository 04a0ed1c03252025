#pragma once
// Shadow casters: how Shadows learns what to draw without knowing the fighters, wolves,
// vehicles or balls. Each of those types registers a caster for its family once at
// start-up; every draw, Shadows asks each live instance of a registered family where
// its shadow goes. The shared rules of the shadow sizes live here as ShadowOf, so that
// every caster sizes its shadow the same way.
#include <functional>
#include <optional>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

// Where one shadow goes: its centre and its scale (both axes).
struct ShadowSpot {
    double x = 0, y = 0;
    double scale = 1;
};

// Reads one instance of the registered family; no value: no shadow this frame.
using ShadowCaster = std::function<std::optional<ShadowSpot>(engine::Instance&)>;

struct ShadowCasterEntry {
    engine::TypeRef family = nullptr;
    ShadowCaster cast;
};

// Registers (or replaces) the caster of a family. Families are asked in the order of
// their first registration. False when the shared effect state does not exist yet or
// the arguments are empty.
bool ShadowCasterAdd(engine::World& w, engine::TypeRef family, ShadowCaster cast);
template <class T>
bool ShadowCasterAdd(engine::World& w, ShadowCaster cast) {
    return ShadowCasterAdd(w, engine::TypeOf<T>(), std::move(cast));
}

// The kinds of caster and the facts about a caster that size and place its shadow.
enum class ShadowKind {
    Fighter,         // the pig
    NetworkFighter,  // the rig-built fighter of the other machine
    Ball,            // the volleyball
    SpriteWolf,
    RatWolf,
    RigWolf,
    LampPost,
    Vehicle,
    Axe,             // a thrown axe
};

struct ShadowInput {
    double x = 0, y = 0;
    int dir = 1;            // facing, -1 or 1
    int frame = 0;          // the frame drawn now (the fighter's feet shift with it)
    double line = 0;        // the caster's own ground line (gY, groundPos or groundY)
    double ground = 0;      // the global shadow line
    double shadowPos = 0;   // a rig wolf's shadow line
    double scale = 1;       // the fighter's scale, or a rig wolf's or vehicle's size
    double height = 0;      // the ball's height above the ground (mFromGround)
    bool dead = false;
    bool ducking = false;
};

// The shadow of a caster of that kind, or no value when it casts none.
std::optional<ShadowSpot> ShadowOf(ShadowKind kind, const ShadowInput& in);

}  // namespace game
