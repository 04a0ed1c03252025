#pragma once
// Overlay: a modal busy layer with a spinner. While it is up (not yet hiding) the game takes
// no input at all: it forgets the frame's input before any instance reads it.
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Overlay : public engine::Instance {
    BB_OBJECT(Overlay, engine::Instance)

    double alpha = 0;  // of the dark layer
    double angle = 0;  // the spinner's turn
    int time = 15;     // frames to wait after hiding before fading
    bool hide = false;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawGui() override;
    void onCleanUp() override;

private:
    int inputHook_ = -1;
};

void ShowOverlay(engine::World& w);
// Every overlay starts hiding.
void HideOverlay(engine::World& w);

}  // namespace game
