#pragma once
// The Forest's branch: a wolf knocked up into it from below is skewered, hangs there for a
// second and breaks the branch off, which falls with it.
#include "engine/core/instance.h"
#include "engine/core/object.h"

namespace game {

class EnemyWolf;

class Branch : public engine::Instance {
    BB_OBJECT(Branch, engine::Instance)

    bool active = true;  // can still skewer
    bool broken = false;
    bool hooked = false;
    int delay = 60;      // frames hooked until it breaks
    engine::Handle oldwolf;
    double fallSpeed = 2;
    engine::Handle pow;  // the marker it drew last
    int hooksprite = -1;
    int hookindex = 0;
    double hookangle = 0;
    bool forceDraw = false;  // the fight is over: drawn with the rest, the wolf left out

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
    void onDrawEnd() override;
};

// The branch takes the wolf when the rules allow it (knocked back, below it, blood shown).
void BranchTouchesWolf(Branch& self, EnemyWolf& wolf);

}  // namespace game
