#pragma once
// Logo: the title's name plate, dropping in from above, with the pig popping out beside it.
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Logo : public engine::Instance {
    BB_OBJECT(Logo, engine::Instance)

    double xoff = 0, yoff = -128;  // from its place; it drops in
    bool animate = true;
    bool drawpig = false;
    double pigx = 107;   // the pig to the right of the logo
    double pigs = 1;     // the pig's size
    double pigsb = 0.6;  // extra size, shrinking to 0
    double piga = 0;     // the pig's wobble
    bool whooshPlayed = false, punchPlayed = false;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
};

// A logo with `animate`, unless one stands.
void ShowLogo(engine::World& w, bool animate);

}  // namespace game
