#pragma once
// PopMessage: a short message that grows in at the middle of the view, rises and fades.
// ShowMessage is the one way to flash one.
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class PopMessage : public engine::Instance {
    BB_OBJECT(PopMessage, engine::Instance)

    std::string text;
    double scale = 0.1;
    double fullScale = 0.9;  // what it grows to
    int duration = 60;   // frames before fading
    double vSpeed = -2;  // px a frame; negative rises
    bool isach = false;  // two-line form: `text` small above, `text2` below
    std::string text2;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
};

// A PopMessage at the centre of the view with the text in capitals; the caller may hold it
// longer or keep it still.
PopMessage& ShowMessage(engine::World& w, std::string_view text);

}  // namespace game
