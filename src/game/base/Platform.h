#pragma once
// The Pirate Ship's raised deck: a box that rig wolves stand on and walk over and that
// stops thrown axes and barrels. It only keeps its edges current. Its picture is the box
// itself (stretched two across when placed), drawn half see-through over the ship. Declared
// here because the items and the wolves stand on it; the level props place and run it.
#include "engine/core/instance.h"
#include "engine/core/object.h"

namespace game {

class Platform : public engine::Instance {
    BB_OBJECT(Platform, engine::Instance)

    double width = 320, height = 264;  // the stretch of two across included
    double paddingRight = 64;          // the deck's right end that wolves do not stand on
    double left = 0, center = 0, right = 0, top = 0, bottom = 0;

    void onCreate() override;
    void onBeginStep() override;
};

// Works the edges out from the deck's place.
void PlatformEdges(Platform& self);

// The ship's mast, beside the deck; it has no behaviour of its own.
class ShipPole : public engine::Instance {
    BB_OBJECT(ShipPole, engine::Instance)
    void onCreate() override;
};

}  // namespace game
