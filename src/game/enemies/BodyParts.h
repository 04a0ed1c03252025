#pragma once
// The parts of a rig wolf: head, tail, and the limb engine that drives legs and hands (two
// limbs each, turning by angles). Each part follows its body every frame; the body draws them.
#include <string>

#include "engine/core/instance.h"

namespace game {

class BodyCore;

class BodyPart : public engine::Instance {
    BB_OBJECT(BodyPart, engine::Instance)

    engine::Handle core;
    long long step = 0;
    // The body, or null when it is gone (a part never outlives it for long).
    BodyCore* body() const;
};

// Run as a part: its body takes the vertical speed and moves by it at once.
void CoreJumpImpulse(BodyPart& self, double speed);

class BodyHead : public BodyPart {
    BB_OBJECT(BodyHead, BodyPart)

    double angle = 0, baseAngle = 0, targetAngle = 0, turnSpeed = 3, rad = 24;
    int hat = -1, hair = -1;
    bool hatWiggle = true;
    double hatX = 0, hatY = 0;          // where the hat was drawn last frame (it lags)
    double prevX = 0, prevY = 0;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
};

class BodyTail : public BodyPart {
    BB_OBJECT(BodyTail, BodyPart)

    double rad = 15, baseAngle = 0, targetAngle = 0, turnSpeed = 4;

    void onCreate() override;
    void onEndStep() override;
    void onDraw() override {}
};

// Legs: two limbs, 1 the back one, 2 the front one.
class BodyLegs : public BodyPart {
    BB_OBJECT(BodyLegs, BodyPart)

    double rad = 12;
    double angle1 = 0, angle2 = -180;
    int dir1 = 1, dir2 = -1;
    double spd1 = 5, spd2 = 5;
    double dist1 = 180, dist2 = 180;
    double setDist1 = 180, setDist2 = 180;
    int nextDir1 = 0, nextDir2 = 0;
    bool cycle = true, target = false;
    std::string mid;
    bool wiggle = false;
    double wiggleDist = 10, wiggleSpd = 0.5;
    bool move = true;
    double realAngle1 = 0, realAngle2 = 0;
    double x1 = 0, x2 = 0, pivotY = 0;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}

    // One frame of the limb engine.
    void limbStep();
};

class BodyHands : public BodyLegs {
    BB_OBJECT(BodyHands, BodyLegs)

    double handRad = 20;
    engine::Handle weapon1, weapon2;

    void onCreate() override;
    void onStep() override;
    void onDestroy() override;  // the weapons still held go with the hands
};

// Starts a turn of limb 1 or 2 toward `target` at `speed` degrees per frame; sense 1
// counterclockwise, -1 clockwise, 0 the short way to the normalised target. The target is
// used as given when the distance is measured: a negative target turned clockwise from a
// larger angle runs one full turn further, and the basket and purse swings rely on that.
void MoveHandToAngle(BodyLegs& self, int limb, double target, double speed, int sense = 0, int steps = 0);
// A targeted move of a limb part ended.
void MoveEnded(BodyLegs& self, const std::string& mid);
bool HandHasWeapon(BodyHands& self, int hand = 0);

}  // namespace game
