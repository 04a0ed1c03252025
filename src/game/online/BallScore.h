#pragma once
// BallScore: the score board over the court, with the names, the bump of a fresh point and
// the winner's spinning star. Enter on a decided match starts the next one.
#include "engine/core/instance.h"

namespace game {

class BallScore : public engine::Instance {
    BB_OBJECT(BallScore, engine::Instance)

    bool star = false;
    double starAngle = 0, starScale = 0;
    int winner = 0;
    double p1bump = 0, p2bump = 0;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
