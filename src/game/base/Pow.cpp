/*
 * Shows a hit marker in two stages: creation picks a picture and throws sparks while hidden, then
 * the show alarm places it, adds a ripple and reveals it. The remove alarm ends it whether or not
 * it was shown.
 */
#include "game/base/Pow.h"

#include "engine/core/world.h"
#include "game/base/Character.h"
#include "game/base/game.h"
#include "game/base/PowRipple.h"
#include "game/base/particles.h"

namespace game {

void Pow::onCreate() {
    engine::World& w = world();
    Globals& g = G(w);
    ++g.hitCounter;
    depth = -100;
    sprite = w.sprites().find("sprite_pow");
    imageIndex = g.hitCounter % 3;
    imageSpeed = 0;
    imageAngle = -90 + w.random().random(45);
    visible = false;
    alarm[kRemoveAlarm] = 10;
    // The frame's wait lets the creator set pig before the picture is chosen.
    alarm[kShowAlarm] = 1;
    if (GameParticles* p = FindParticles(w)) PartCircle(w, p->psBack, x, y, p->starSparks, 6);
}

void Pow::onAlarm(int index) {
    engine::World& w = world();
    if (index == kRemoveAlarm) {
        destroy();
        return;
    }
    // A pause at this moment skips the showing for good, as the alarm is not set again.
    if (index != kShowAlarm || G(w).pause) return;
    // Away from the fighter, so the marker does not hide the pig; no fighter, no shift.
    const Character* p = FirstFighter(w);
    if (p) {
        const double side = x < p->x ? -1 : (x > p->x ? 1 : 0);
        x += side * w.random().random(16);
        y += w.random().randomRange(-8, 8);
    }
    PowRipple& ripple = w.create<PowRipple>(x, y);
    visible = true;
    if (pig) {
        // Pictures 3 and 4 alternate with the counter; the others use 0 to 2.
        imageIndex = 3 + G(w).hitCounter % 2;
        if (p && !p->dead) ripple.imageIndex = 1;
    }
}

void Pow::onStep() { scale += 0.05; }

void Pow::onDraw() {
    imageXscale = imageYscale = scale;
    drawSelf();
}

}  // namespace game
