#pragma once
// One balloon icon of the balloon tutorial's tally, which the wave director keeps in a row
// (alternating directions) and draws.
namespace game {

struct TutBloon {
    explicit TutBloon(int direction) : dir(direction) {}

    double scale = 0.46;
    double scaleBump = 0;  // a passing growth added to the size
    bool done = false;     // its balloon was burst
    int dir = 1;           // 1 or -1: the tilt and the up or down offset along the row
    int popIn = 0;         // frames until it pops at the end of the tutorial
    bool popped = false;   // popped and shrinking away
};

}  // namespace game
