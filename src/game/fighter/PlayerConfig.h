#pragma once
// PlayerConfig: the developer frame viewer of RoomConfig. Lays out one still pig per frame
// of the main strip, so a new outfit's poses can be checked side by side.
#include <vector>

#include "engine/core/instance.h"

namespace game {

class PlayerConfig : public engine::Instance {
    BB_OBJECT(PlayerConfig, engine::Instance)

    struct Shown {
        engine::Handle pig;
        double x, y;
        int frame;
    };
    std::vector<Shown> shown;

    void onCreate() override;
    // Holds every pig on its place and frame after the frame's physics.
    void onEndStep() override;
};

}  // namespace game
