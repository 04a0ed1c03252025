#pragma once
// The effect objects: shadows under the casters, blood decals, explosions, hit markers.
#include "engine/core/instance.h"

namespace game {

class Shadows : public engine::Instance {
    BB_OBJECT(Shadows, engine::Instance)
};

class Decals : public engine::Instance {
    BB_OBJECT(Decals, engine::Instance)
};

}  // namespace game
