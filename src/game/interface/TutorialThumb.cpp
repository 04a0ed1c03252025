/*
 * Runs the hand hints shown at the view's edges. The step turns the state into offsets, an angle
 * and a scale, and place() turns those into a position, mirrored for the right side. Hints end by
 * a countdown, which an answering input can set, or by direct removal.
 */
#include "game/interface/TutorialThumb.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/base/game.h"
#include "game/interface/ui_common.h"
#include "game/base/Config.h"
#include "game/base/release.h"

namespace game {

namespace {
double Sin01(engine::World& w) { return Cfg(w).ticker.sin01; }
}  // namespace

void TutorialThumb::onCreate() {
    depth = -99999;
    sprite = world().sprites().find("sprite_tutorial_thumb");
    imageSpeed = 0;
}

// Must run after any change to the offsets, angle or scale. A negative horizontal scale mirrors
// the picture when `dir` is -1.
void TutorialThumb::place() {
    const ViewBox v = ViewOf(world());
    const double edge = dir == 1 ? v.left : v.right();
    x = edge + engine::LengthdirX(loff, imageAngle) + xoff;
    y = v.centreY() + engine::LengthdirY(loff, imageAngle) + yoff;
    imageXscale = dir * scale;
    imageYscale = scale;
}

void TutorialThumb::onStep() {
    // Counted before the delay, so a hint's life also runs down while it stands still; 0 means no
    // limit.
    if (destroyIn > 0 && --destroyIn == 0) {
        destroy();
        return;
    }
    if (delay > 0) {
        --delay;
        return;
    }
    engine::World& w = world();
    if (state == "tap") {
        // One sine value drives both size and reach: at 0 the hand is 0.9 large with no reach, at
        // 1 it is 0.8 large and 10 px out.
        scale = 0.9 - std::fabs(0.1 * Sin01(w));
        imageAngle = tapAngle * dir;
        // Length and angle both change sign with `dir`, so the sideways motion mirrors while the
        // vertical part stays equal.
        loff = std::fabs(10 * Sin01(w)) * dir;
    } else if (state == "swipe") {
        imageAngle = 7.5 * swipeDir * dir;
        const double target = -swipeRange * swipeDir;
        // Exact comparison works because min and max land on the target itself. With range 128, a
        // swipe up goes from 0 to -128 in 13 steps, the last one 8 px, rests 30 frames, then jumps
        // to 128 and slides again.
        if (yoff != target) {
            yoff = yoff < target ? std::min(target, yoff + kSwipeSpeed) : std::max(target, yoff - kSwipeSpeed);
            if (yoff == target) swipeWait = kSwipeRest;
        } else if (swipeWait > 0 && --swipeWait == 0) {
            yoff = swipeRange * swipeDir;
        }
    } else {
        scale = 0.8;
    }
    place();
}

void TutorialThumb::onDrawEnd() {
    if (sprite >= 0) drawSelf();
}

TutorialThumb* TutorialThumbCreate(engine::World& w, const std::string& state, int dir, int swipeDir, int uses) {
    if (!Release(w, "mobile") && !Cfg(w).edition.fakeMobile) return nullptr;
    if (state == "swipe")
        for (TutorialThumb* t : w.all<TutorialThumb>())
            if (t->state == "swipe") t->destroy();
    TutorialThumb& t = w.create<TutorialThumb>(0, 0);
    t.state = state;
    t.dir = dir;
    t.swipeDir = swipeDir;
    t.uses = uses;
    // Shifts the hand 10 px outwards, past its edge of the view.
    t.xoff = -10 * dir;
    if (state == "tap") {
        t.loff = std::fabs(10 * Sin01(w)) * dir;
        t.yoff = 64;
        t.imageAngle = t.tapAngle * dir;
    } else if (state == "swipe") {
        t.loff = 0;
        t.destroyIn = TutorialThumb::kSwipeLife;
        t.imageAngle = 7.5 * swipeDir * dir;
    }
    // Placed at once, so it doesn't appear at 0, 0 before its first step.
    t.place();
    return &t;
}

void TutorialThumbsAnswer(engine::World& w, bool tapLeft, bool tapRight, bool swipeUp, bool swipeDown) {
    if (!(tapLeft || tapRight || swipeUp || swipeDown)) return;
    for (TutorialThumb* t : w.all<TutorialThumb>()) {
        const bool match = t->state == "tap" ? (t->dir == 1 ? tapLeft : tapRight)
                           : t->state == "swipe" ? (t->swipeDir == 1 ? swipeUp : swipeDown)
                                                 : false;
        // A used-up hint is skipped, so further inputs can't restart its 5-frame countdown.
        if (!match || t->uses <= 0) continue;
        if (--t->uses == 0) t->destroyIn = 5;
    }
}

void TutorialThumbsRemove(engine::World& w) {
    for (TutorialThumb* t : w.all<TutorialThumb>()) t->destroy();
}

}  // namespace game
