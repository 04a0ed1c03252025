#pragma once
// The controls picture that rises in at the start of a Forest fight, rocking gently, with
// the touch controls line under it on the touch interface; GameOver sends it away.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class ControlsBanner : public engine::Instance {
    BB_OBJECT(ControlsBanner, engine::Instance)

    std::string infoText;     // shown under it; empty off the touch interface
    double infoOffset = 256;  // how far the line stands below its place
    double yOff = 128;        // how far the picture stands below the view's bottom edge
    double yTarget = 0;
    bool hide = false;
    long long step = 0;

    // Where the line is wrapped, and its size, so that every language's line can be checked.
    static constexpr int kInfoWrap = 1024;
    static constexpr double kInfoScale = 0.5;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
    void onDrawGui() override;
};

// Closes every controls banner (each goes once it has sunk away).
void ControlsBannerHide(engine::World& w);

}  // namespace game
