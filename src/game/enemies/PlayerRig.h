#pragma once
// PlayerRig: the rig-built fighter that stands for a remote player of the online play. It is
// built and dressed as a rig wolf, but no act machine drives it: the online code sets its
// position, facing and speeds, and between messages its own frame moves it on by them.
#include <string_view>

#include "game/enemies/BodyCore.h"

namespace game {

class PlayerRig : public BodyCore {
    BB_OBJECT(PlayerRig, BodyCore)

    int type = 0;        // which act script its act dispatch would run
    bool ai = false;     // the act dispatch runs only with it, which nothing sets
    bool onGround = false;
    int dust = 0;        // frames of running dust
    double iddleWiggle = 0;  // idle bob, px
    double baseAngle = 0, targetAngle = 0, turnSpeed = 2;
    bool smoothAngle = false;  // the body's angle eases toward targetAngle
    // This frame's keys (read for every rig; only a controllable one steers by them).
    bool upKey = false, downKey = false, leftKey = false, rightKey = false, spaceKey = false;
    bool leftCheck = false, rightCheck = false;

    void onCreate() override;
    void onBeginStep() override;
    void onStep() override;
    void onEndStep() override;
    void onDraw() override;
};

// A remote fighter for the online code: a PlayerRig of `kind` at x, y that no local key steers.
engine::Instance& NetworkRigCreate(engine::World& w, double x, double y, std::string_view kind);
// The relay's writes, only ever to a PlayerRig that is not controllable (false otherwise):
// a new kind, dressed again; and a position, facing and speeds.
bool NetworkRigSetKind(engine::Instance& target, std::string_view kind);
bool NetworkRigMove(engine::Instance& target, double x, double y, int dir, double hSpeed, double vSpeed);

}  // namespace game
