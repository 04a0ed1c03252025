#pragma once
// The City's lamp posts: a wolf knocked into one is held on its lamp, burns for half a
// second and drops dead.
#include "engine/core/object.h"
#include "game/enemies/Vehicle.h"

namespace game {

class BodyCore;

class LampPost : public Vehicle {
    BB_OBJECT(LampPost, Vehicle)

    // The held wolf hangs from the lamp: Vehicle's hookLen px from the foot at the post's
    // tilt + hookDir (60 / 80 / 330 here), jerked by hookAngle.
    long long step = 0;
    double basex = 0, basey = 0;  // its place, which the jitter leaves
    int hookedTimer = 0;          // frames the wolf has been held
    bool wasLit = false;

    void onCreate() override;
    void onEndStep() override;
    void onDraw() override;
};

// The post takes the wolf when the rules allow it (knocked back, alive, none held yet).
void LampPostTouchesWolf(LampPost& self, BodyCore& wolf);
// The lamp's head, where the held wolf burns.
void LampPostHead(const LampPost& self, double& x, double& y);

}  // namespace game
