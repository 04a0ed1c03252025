#pragma once
// Button: a picture button of its own (the interface buttons strip: pause, play, leave,
// home, share), answering a left press on its picture.
#include <string>

#include "engine/core/instance.h"

namespace game {

class Button : public engine::Instance {
    BB_OBJECT(Button, engine::Instance)

    std::string ID = "none";
    int icon = -1;  // a picture drawn on top
    bool active = true;
    bool isPauseButton = false;

    // Frames of the interface buttons strip.
    static constexpr int kPause = 0, kPlay = 1, kLeave = 2, kHome = 3, kShare = 4;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;

private:
    bool pressedOn() const;
};

}  // namespace game
