/*
 * Each frame a part looks up its body by handle, does nothing if it is gone, and otherwise places
 * itself from the body's position, tilt, facing and size. Legs and hands share one limb engine:
 * angles advance by speed while a remaining distance counts down, and the cycle, target and wiggle
 * flags decide what happens at zero. MoveHandToAngle loads those distances. A finished named move
 * goes to MoveEnded, which leads a windup into the attack and an attack back to thinking.
 */
#include "game/enemies/BodyParts.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/enemies/PlayerRig.h"
#include "game/base/directions.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/hits.h"
#include "game/fighter/PlayerStrike.h"

namespace game {

namespace {

// Moves `v` toward `to` by `step`, landing on it exactly once within a step.
double Approach(double v, double to, double step) {
    if (std::abs(to - v) <= step) return to;
    return v + (to > v ? step : -step);
}

}  // namespace

BodyCore* BodyPart::body() const { return world().get<BodyCore>(core); }

void BodyHead::onCreate() {
    // The pig's strike meets the head as it meets the body (once per strike for both).
    world().onCollision<PlayerStrike, BodyHead>([](PlayerStrike& strike, BodyHead& head) {
        // A network fighter's head takes no strikes.
        if (BodyCore* b = head.body(); b && !b->is<PlayerRig>()) PlayerStrikeHitsRig(strike, *b, true);
    });
    imageSpeed = 0;
    sprite = world().sprites().find("sprite_heads");
    imageIndex = 0;
}

void BodyHead::onStep() {
    BodyCore* b = body();
    if (!b) return;
    ++step;
    prevX = x;
    prevY = y;
    const double c = b->imageAngle;
    imageXscale = b->dir;
    x = b->x + engine::LengthdirX(rad * b->size, c + 90);
    y = b->y + engine::LengthdirY(rad * b->size, c + 90);
    if (b->kb) {
        const bool right = b->dir == 1;
        if (b->kbAngle != 0) {
            const bool pos = b->kbAngle > 0;
            // Facing right, a kbAngle of 10 gives -60 and -10 gives 60; facing left swaps them.
            // The pose is set at once, but the way back is gradual: from -60 to a target of 0 at
            // turnSpeed 3 takes 20 frames.
            baseAngle = (right ? pos : !pos) ? -60 : 60;
        } else {
            const bool back = b->kbDir == -1;
            baseAngle = (right ? back : !back) ? -30 : 30;
        }
    } else {
        angle = b->act == "idle" ? 3 * std::sin(step * 0.05) : 5 * std::sin(step * 0.1);
        baseAngle = Approach(baseAngle, targetAngle, turnSpeed);
    }
    imageAngle = b->dir == 1 ? baseAngle + c + angle : baseAngle - c + angle;
}

void CoreJumpImpulse(BodyPart& self, double speed) {
    BodyCore* b = self.body();
    if (!b) return;
    b->vSpeed = speed;
    b->y += speed;
}

void BodyTail::onCreate() {
    imageSpeed = 0;
    sprite = world().sprites().find("sprite_tail");
}

void BodyTail::onEndStep() {
    BodyCore* b = body();
    if (!b) return;
    ++step;
    const double c = b->imageAngle;
    imageXscale = b->imageXscale;
    x = b->x + engine::LengthdirX(rad * b->size, c - 90);
    y = b->y + engine::LengthdirY(rad * b->size, c - 90);
    baseAngle = Approach(baseAngle, targetAngle, turnSpeed);
    imageAngle = c + b->dir * baseAngle + 3 * std::sin(step * 0.1);
}

void BodyLegs::onCreate() {
    imageSpeed = 0;
    sprite = world().sprites().find("sprite_rig_legs");
}

void BodyLegs::onStep() { limbStep(); }

void BodyLegs::limbStep() {
    BodyCore* b = body();
    if (!b) return;
    if (move) {
        angle1 += dir1 * spd1;
        angle2 += dir2 * spd2;
        dist1 -= spd1;
        dist2 -= spd2;
    }
    // The check follows the turn, so a limb can pass its target by less than one step: 50 degrees
    // at speed 20 stops after three frames, at 60.
    if (target && !cycle) {
        // The front limb's stop ends the move; neither limb is snapped to its target.
        if (dist1 <= 0) spd1 = 0;
        if (dist2 <= 0) spd2 = 0;
        // A limb 2 that already has speed 0 ends the move on this very frame, even if limb 1 is
        // still turning.
        if (spd2 == 0) {
            // Cleared before MoveEnded runs, so a follow-up move can set it again without being
            // cancelled here.
            target = false;
            if (!mid.empty()) MoveEnded(*this, mid);
        }
    } else {
        auto turnAround = [&](double& dist, double setDist, int& sense, int& nextDir, double& spd) {
            if (dist > 0) return;
            if (cycle) {
                // Refilled, not added to, so overshoot is not carried over. By default 180 degrees
                // at speed 5 reverses every 36 frames; a nonzero nextDir replaces the reversal
                // once.
                dist = setDist;
                sense = nextDir != 0 ? nextDir : -sense;
                nextDir = 0;
            } else if (wiggle) {
                dist = wiggleDist;
                spd = wiggleSpd;
                sense = -sense;
            } else {
                spd = 0;
            }
        };
        turnAround(dist1, setDist1, dir1, nextDir1, spd1);
        turnAround(dist2, setDist2, dir2, nextDir2, spd2);
    }
    const double c = b->imageAngle;
    // Limb angles are kept as for a body facing right and mirrored before the tilt is added: 30
    // with a tilt of 10 gives 40 facing right, -20 facing left.
    realAngle1 = b->dir == 1 ? angle1 + c : -angle1 + c;
    realAngle2 = b->dir == 1 ? angle2 + c : -angle2 + c;
    x1 = x2 = b->x + engine::LengthdirX(rad * b->size, c - 90);
    pivotY = b->y + engine::LengthdirY(rad * b->size, c - 90);
    x = x1;
    y = pivotY;
    imageXscale = b->dir;
}

void BodyHands::onCreate() {
    BodyLegs::onCreate();
    // Set after the legs' onCreate, whose sprite is replaced below. The negative radius puts the
    // shared pivot on the head's side of the body.
    rad = -20;
    sprite = world().sprites().find("sprite_rig_hands");
}

void BodyHands::onStep() {
    // Runs first because the weapons are placed from this frame's pivot and real angles.
    BodyLegs::onStep();
    BodyCore* b = body();
    if (!b) return;
    engine::World& w = world();
    const double s = b->size;
    const int d = b->dir;
    if (auto* wp = w.get<RigWeapon>(weapon1)) {
        wp->imageXscale = d;
        wp->x = x1 + handRad * d * std::cos(engine::DegToRad(realAngle1)) * s;
        // The factor d offsets the mirrored angle, so the height is the same either way: a limb at
        // 30 with radius 20, untilted at size 1, holds the weapon 10 above the pivot.
        wp->y = pivotY - handRad * d * std::sin(engine::DegToRad(realAngle1)) * s;
        wp->imageAngle = d == 1 ? wp->angle + realAngle1 : -wp->angle + realAngle1;
    }
    if (auto* wp = w.get<RigWeapon>(weapon2)) {
        double k = 0;
        if (wp->shake > 0) {
            // The jitter's range shrinks with the countdown, and the last shaking frame forces it
            // to 0.
            k = std::floor(w.random().random(wp->shake / 2.0));
            if (--wp->shake <= 0) {
                wp->shake = 0;
                k = 0;
            }
        }
        const double r = wp->holdrad + handRad;
        wp->imageXscale = d;
        wp->x = x2 + k + r * d * std::cos(engine::DegToRad(realAngle2 + k));
        wp->y = pivotY + k - r * d * std::sin(engine::DegToRad(realAngle2 + k));
        wp->imageAngle = d == 1 ? wp->angle + realAngle2 : -wp->angle + realAngle2;
    }
}

void BodyHands::onDestroy() {
    // Only the rig draws what it holds: a weapon left behind would live on unseen.
    for (engine::Handle hw : {weapon1, weapon2})
        if (engine::Instance* wp = world().get(hw)) wp->destroy();
}

// Leaves cycle, target and mid to the caller: the move ends through MoveEnded only with target on,
// cycle off and mid named.
void MoveHandToAngle(BodyLegs& self, int limb, double target, double speed, int sense, int /*steps*/) {
    double& angle = limb == 1 ? self.angle1 : self.angle2;
    angle = NormalizedAngle(angle);
    const double current = angle;
    if (sense == 0) sense = AngleDirection(current, NormalizedAngle(target));
    double a = 0;
    // Counterclockwise from 350 to 10 is 360 - 350 + 10 = 20. Clockwise to the angle the limb
    // already has comes out as a full 360, counterclockwise as 0.
    if (sense == 1)
        a = target < current ? 360 - current + target : target - current;
    else
        a = target < current ? target - current : 360 - target + current;
    (limb == 1 ? self.spd1 : self.spd2) = speed;
    (limb == 1 ? self.dir1 : self.dir2) = sense;
    (limb == 1 ? self.dist1 : self.dist2) = std::abs(a);
}

void MoveEnded(BodyLegs& self, const std::string& endedMove) {
    const std::string mid = endedMove;  // the caller may pass our own field, cleared below
    self.mid.clear();
    BodyCore* b = self.body();
    if (!b) return;
    b->lastMove = mid;
    if (mid == "windup") {
        RigAttack(*b);
    } else if (mid == "attack") {
        ClearWeaponHitboxes(*b);
        SwitchToAct(*b, "think");
    }
}

// A handle whose weapon is gone counts as empty; a hand other than 1 or 2 asks about either.
bool HandHasWeapon(BodyHands& self, int hand) {
    engine::World& w = self.world();
    const bool one = w.get<RigWeapon>(self.weapon1) != nullptr;
    const bool two = w.get<RigWeapon>(self.weapon2) != nullptr;
    return hand == 1 ? one : hand == 2 ? two : (one || two);
}

}  // namespace game
