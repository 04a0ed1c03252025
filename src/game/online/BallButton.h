#pragma once
// BallButton: a floor button of one half. A deciding ball that lands on it gives a point to
// the other half or, by the match's rule, brings wolves in; it then stays on for 120 frames.
#include "engine/core/instance.h"

namespace game {

class BallButton : public engine::Instance {
    BB_OBJECT(BallButton, engine::Instance)

    int ID = 0;  // 0 left, 1 right
    bool on = false;
    bool canBeOn = true;
    engine::Handle player;  // the fighter of its half

    static constexpr int kOffAlarm = 0;
    static constexpr int kOnFrames = 120;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
};

// The button's rule: a point for the other half, or a rider or runner from its side.
void BallButtonClicked(BallButton& self);

}  // namespace game
