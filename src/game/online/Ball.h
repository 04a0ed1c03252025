#pragma once
// Ball: one volleyball. It moves by the engine's speed and direction with its own gravity,
// bounces off the floor, the walls and the ceiling, and is sent on by strikes, swung
// weapons, rockets and the fighters' bodies. A ball of a machine that does not decide the
// rally (`dummy`) only shows where the deciding machine's ball is.
#include "engine/core/instance.h"

namespace game {

class Player;
class PlayerStrike;
class ProjectileAxe;

class Ball : public engine::Instance {
    BB_OBJECT(Ball, engine::Instance)

    int index = 0;  // 0 for the first ball, 1 for the second
    int dir = 1;    // -1 while travelling left
    int ignore = 0;  // frames during which strikes and weapons pass through
    long long step = 0;
    int hits = 5;       // touches left on the current half
    int bounces = 0;    // since the last strike or weapon hit
    int maxBounces = 10;
    bool dummy = false;
    engine::Handle owner;  // the fighter on whose half the ball is
    double halfSize = 32;  // kept from the floor, walls and ceiling; the picture's scale leaves it
    int mFromGround = 0;   // height above the resting line in units of 50 px
    int side = 0;          // 0 undecided, -1 left half, 1 right half
    int hitParticles = -1;

    void onCreate() override;
    void onStep() override;
};

// One touch against the touch limit; the touch that uses it up kills the owner and pops the ball.
void BallAddHit(Ball& self);
// Sends the ball by the swing of a held weapon or of its trail's weapon.
void BallHitByWeapon(Ball& self, ProjectileAxe& weapon);
// The court line, owners and touches follow the first ball's half.
void BallSideChanged(Ball& self);
// Pops the ball with its confetti, marker and sound.
void BallDestroy(Ball& self);
// A fighter's strike meets the ball.
void BallTouchesStrike(Ball& self, PlayerStrike& strike);
// A fighter's body meets the ball.
void BallTouchesPlayer(Ball& self, Player& fighter);

}  // namespace game
