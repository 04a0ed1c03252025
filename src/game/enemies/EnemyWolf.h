#pragma once
// EnemyWolf: the plain sprite wolf ("basicWolf", "axeThrower", "charger") and the base of
// every wolf. One sprite whose frame is its pose: it walks in, throws its one axe, runs in
// and strikes; the hit handling writes its knockback and death, which its frame plays out.
#include <string>

#include "game/enemies/Enemy.h"

namespace game {

// Frames of the sprite wolf sheet that the logic reads.
namespace wolfFrame {
inline constexpr int kWalkFirst = 0, kThrow = 4, kRunFirst = 6, kKilled = 8, kHold = 9, kKicked = 11,
                     kStrike = 12, kHeadless = 14, kRiding = 15, kLightHit = 16, kPogoDead = 17;
}

class Player;

class EnemyWolf : public Enemy {
    BB_OBJECT(EnemyWolf, Enemy)

    double attackDistance = 96;  // px to the pig at which it strikes
    double rangedDistance = 344; // px to the pig at which a walker throws
    bool onStick = false, hookedToPlayer = false;
    double attackImageSpeed = 0.05;
    double distToPlayer = 999;
    double hSpeedRun = 7;
    double grav = 1;
    bool walking = true, canThrow = true, throwing = false, attack = false, running = false, canStrike = true;
    std::string lastMove = "none";
    double baseGroundPos = 0;
    engine::Handle ax;  // the axe it threw
    int bodySprite = -1;  // its own sheet (the headless frame is on it)

    static constexpr int kAxeAlarm = 0;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
    void onDraw() override;
};

// Moves a sprite wolf toward its pig; false when it should strike.
bool WolfMoveToPlayer(EnemyWolf& self);
// Faces the pig and sets the pose frame from the movement state.
void WolfPrepareToDraw(EnemyWolf& self);
// The countdown of `wait`: true while it runs.
bool Waiting(Enemy& self);
// One strike box 54 px ahead of the wolf.
void WolfMakeStrike(EnemyWolf& self);
// How a kind of sprite wolf flies, lands and falls dead.
struct WolfFallRules {
    enum class Landing { Plain, Pogo, Rat };
    Landing landing = Landing::Plain;
    bool wallStop = true;     // a room wall stops the flight
    double deathGrav = 0.7;   // share of `grav` a dead body gains each frame
    bool deathDepth = true;   // a dead body takes `deadDepth`
    int deathFrame = -1;      // the frame of the death fall; -1: the dead sheet (or headless frame)
};
// Knockback flight and the death fall of a sprite wolf (dead or in knockback); true on the
// frame it lands.
bool WolfKnockbackStep(EnemyWolf& self, const WolfFallRules& rules = {});
// The strike begins: frame 12 at the strike's frame speed.
void WolfBeginStrike(EnemyWolf& self);
// A striking wolf makes its box once the frame passes 13, then rests (longer while the
// pig lies dead).
void WolfStrikeStep(EnemyWolf& self, const Player* pig);
// Leaves once when a dead wolf sinks low, and removal below the room; true when removed.
bool WolfLeavesAndBounds(EnemyWolf& self);
// The shared alarms of every wolf (hit, stun, strike rest, the repeat guards).
void WolfCommonAlarm(EnemyWolf& self, int index);
// The wolf's picture with its hat or stuck item.
void WolfDraw(EnemyWolf& self);

}  // namespace game
