#pragma once
// ScoreLabel: a small best-score label with a star, following an option item of a menu.
#include <string>

#include "engine/core/instance.h"
#include "game/base/kinds.h"

namespace game {

class ScoreLabel : public engine::Instance {
    BB_OBJECT(ScoreLabel, engine::Instance)

    engine::Handle parent;  // the item followed
    double scoreValue = 0;
    std::string bestScore = "0";  // its text
    int lastOption = -1;
    Mode lastMode = Mode::Classic;
    Level lastLevel = Level::Forest;
    bool seen = false;  // the three above were taken at least once
    int drawIn = 5;

    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
};

}  // namespace game
