#pragma once
// The pointing-hand hints of the touch interface: a hand tapping at a screen edge, or
// sliding up or down it, until the fighter makes the input it asks for.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class TutorialThumb : public engine::Instance {
    BB_OBJECT(TutorialThumb, engine::Instance)

    std::string state = "none";  // "none", "tap" or "swipe"
    int dir = 1;                 // 1 at the left edge of the view, -1 at the right (mirrored)
    int swipeDir = 1;            // 1 a swipe up, -1 a swipe down
    int uses = 1;                // matching inputs that consume it
    double scale = 1;
    double tapAngle = 15;
    double swipeRange = 128;
    double loff = 0, xoff = 0, yoff = 0;  // along its turn, across, up or down
    int delay = 0;                        // frames to stand still
    int destroyIn = 0;                    // frames left to live, when above 0
    int swipeWait = 0;                    // frames the swipe hand rests at the end of its slide

    static constexpr int kSwipeLife = 300;
    static constexpr int kSwipeRest = 30;
    static constexpr double kSwipeSpeed = 10;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;

    // Works out its place at its edge of the view from the offsets.
    void place();
};

// A hint, on the mobile editions and the mobile edition's desktop test build only: null (and
// nothing created) elsewhere. A "swipe" hint replaces every other one and lives 300 frames.
TutorialThumb* TutorialThumbCreate(engine::World& w, const std::string& state, int dir, int swipeDir, int uses = 1);

// The fighter's inputs of this frame: each lowers `uses` of the hints it answers (a left
// tap the left "tap" hint, a right tap the right one, a swipe up or down the "swipe" hint of
// that direction); a used-up hint goes 5 frames later.
void TutorialThumbsAnswer(engine::World& w, bool tapLeft, bool tapRight, bool swipeUp, bool swipeDown);

// Removes every hint (the fight's end).
void TutorialThumbsRemove(engine::World& w);

}  // namespace game
