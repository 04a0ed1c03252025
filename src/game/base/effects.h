#pragma once
// The fight-long effect drawers: shadows under the casters and the splats on the ground.
// (The short-lived effects have their own files: Boom, Pow, PowAlert, PowRipple, DustLine.)
#include <vector>

#include "engine/core/instance.h"
#include "game/base/shadow_caster.h"

namespace game {

// Draws sprite_shadow under every instance of each registered caster family
// (ShadowCasterAdd), every draw, so a caster's shadow follows it with no lag.
class Shadows : public engine::Instance {
    BB_OBJECT(Shadows, engine::Instance)

    void onCreate() override;
    void onDraw() override;
};

// The splats on the ground. The slots' state changes in the draw event (grow in, hold,
// fade), so the splats age only while the fight is drawn.
class Decals : public engine::Instance {
    BB_OBJECT(Decals, engine::Instance)

    struct Slot {
        double x = 0, y = 0;
        double alpha = 0;
        int frame = 0;
        int hold = 0;  // frames
        double scale = 1;
    };
    // One empty slot at the start; AddBloodDecal fills them.
    std::vector<Slot> slots{Slot{}};

    void onCreate() override;
    void onDraw() override;
};

// Shakes the view (when the player has not switched shaking off); the stronger shake holds.
void CameraShake(engine::World& w, double strength);

}  // namespace game
