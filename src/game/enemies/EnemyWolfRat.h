#pragma once
// EnemyWolfRat ("humperWolf"): a small wolf that hops in, leaps onto the pig and clings to
// his front or back. Turning shakes it off the back; held in front it can be thrown, and
// the thrown body is a blow (code 600) to the wolves it meets.
#include "game/enemies/EnemyWolf.h"

namespace game {

class EnemyStrike;
class Player;

class EnemyWolfRat : public EnemyWolf {
    BB_OBJECT(EnemyWolfRat, EnemyWolf)

    bool isExplosive = false;
    int dmg = 1;
    int idx = 600;  // its strike code when thrown
    bool thrown = false, onBack = false, wiggle = false;
    int playerLastDir = 1;
    int shakes = 0, maxShakes = 3;
    bool wantsToAttack = true;
    double attackJumpSpeed = -8, baseJumpSpeed = -4;

    static constexpr int kWiggleAlarm = 10;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
};

// The rat's touches: leaping onto the pig, its thrown body meeting a wolf, an enemy strike
// meeting it while it clings or flies.
void RatTouchesPlayer(EnemyWolfRat& self, Player& pig);
void RatTouchesWolf(EnemyWolfRat& self, EnemyWolf& other);
void RatTouchesStrike(EnemyWolfRat& self, EnemyStrike& strike);

// One hop frame of a rat that is not clinging (vSpeed counts downward here).
void WolfRatToPlayer(EnemyWolfRat& self);
// A clinging or thrown rat overlapping the strike takes it in the pig's place: true when
// one did (the strike is then gone).
bool RatTakesStrikeFor(Player& pig, EnemyStrike& strike);

}  // namespace game
