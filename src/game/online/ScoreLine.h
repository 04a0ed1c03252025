#pragma once
// ScoreLine: the court's middle line. Its spikes point at the half the first ball is on, in
// that half's tint, and a row of dots counts the touches left when touches are limited.
#include "engine/core/color.h"
#include "engine/core/instance.h"

namespace game {

class ScoreLine : public engine::Instance {
    BB_OBJECT(ScoreLine, engine::Instance)

    // Stored as blue-green-red integers, as the save's colours are.
    static constexpr int kRed = 5855690, kGreen = 2137219;
    int red = kRed, green = kGreen;
    int tint = kRed;

    void onCreate() override;
    void onDraw() override;
};

// A blue-green-red integer as a colour.
engine::Color ColorFromBgr(int bgr);

}  // namespace game
