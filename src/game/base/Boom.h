#pragma once
// Boom: one explosion puff. The first puff of an explosion spreads a ring of smaller
// puffs, each of which spreads two more, generation by generation up to maxGens; every
// puff waits its delay, shows, swells to maxScale, burns for lifeSpan frames and then
// rises away as smoke.
#include "engine/core/instance.h"

namespace game {

class Boom : public engine::Instance {
    BB_OBJECT(Boom, engine::Instance)

    double startScale = 0.5, maxScale = 1.7, scaleInc = 0.1;
    int lifeSpan = 20;
    int child = 0;  // the generation: 0 for the first puff
    int delay = 1;  // frames before it shows
    int t = 0;
    double minRadius = 0;  // children stand 1 to 2 of these away
    double alphaStep = 0.1;
    int maxChildren = 5, maxGens = 3;
    bool remove = false;   // fully grown: the burn has begun
    bool smokeIt = false;  // burnt out: rising smoke
    double scale = 1;

    static constexpr int kSpreadAlarm = 0, kSmokeAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onAnimationEnd() override;
    void onDraw() override;
};

}  // namespace game
