#pragma once
// The screen a local ad or portal break shows: it covers the game for the ad's length with
// a placeholder picture and a countdown, takes every input meanwhile, and ends early on
// Escape. The ad network and the portal page each own one.
#include <string>

#include "engine/core/world.h"

namespace platform {

class AdScreen final : public engine::DrawLayer {
public:
    enum class Tick { Idle, Playing, Finished, ClosedEarly };

    explicit AdScreen(engine::World& world);
    ~AdScreen() override;
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // Covers the game for `frames` frames (at least one); `label` names the break.
    void start(int frames, std::string label);
    // One frame of the shown ad: Finished once its length has passed, ClosedEarly on Escape.
    Tick tick();
    bool playing() const { return left_ > 0; }
    int framesLeft() const { return left_; }

    double layerDepth() const override { return -1e12; }
    void drawLayer() override;

private:
    void stop();

    engine::World& world_;
    std::string label_;
    int left_ = 0, length_ = 0;
    int inputHook_ = -1;
    bool escape_ = false;  // pressed this frame, before the screen took the input
};

}  // namespace platform
