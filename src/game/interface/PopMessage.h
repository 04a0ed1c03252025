#pragma once
// PopMessage: a short message that grows in at the middle of the view, rises and fades.
#include <string>

#include "engine/core/instance.h"

namespace game {

class PopMessage : public engine::Instance {
    BB_OBJECT(PopMessage, engine::Instance)

    std::string text;
    double scale = 0.1;
    int duration = 60;  // frames before fading
    double vSpeed = -2;  // px a frame; negative rises
    bool isach = false;  // two-line form
    std::string text2;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
};

}  // namespace game
