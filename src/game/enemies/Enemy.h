#pragma once
// Enemy: the base of every enemy, with the fields every kind carries (the kind key that
// the type table reads, health, hit and knockback state, the repeat guards).
#include <climits>
#include <string>

#include "engine/core/object.h"
#include "game/base/Character.h"

namespace game {

// "No last hit" for `lastHitIndex`: every strike code (-1 and 0 included) differs from it,
// so a wolf nothing has hit yet can be hit by any code.
inline constexpr int kNoHitIndex = INT_MIN;

// The last blow an enemy remembers in `lastHitId`: a strike id or an instance. A stored
// instance never equals a strike id.
struct HitKey {
    enum class Kind { None, StrikeId, Instance } kind = Kind::None;
    long long strikeId = -1;
    engine::Handle instance;

    static HitKey Strike(long long id) { return {Kind::StrikeId, id, {}}; }
    static HitKey Of(engine::Handle h) { return {Kind::Instance, -1, h}; }
    bool isStrike(long long id) const { return kind == Kind::StrikeId && strikeId == id; }
    bool isInstance(engine::Handle h) const { return kind == Kind::Instance && instance == h; }
};

class Enemy : public Character {
    BB_OBJECT(Enemy, Character)

    std::string ID = "axeThrower";  // kind key
    int ignoreHits = 0;             // frames during which every strike is refused
    engine::Handle hands, head;     // a rig's parts; none on sprite wolves
    std::string actScript = "GrannyWolfMove";
    std::string act = "move";
    int wait = 0;
    bool needsSetup = true;
    int attackCount = 0;
    engine::Handle target;
    engine::Handle vehicle;
    bool hookedToVehicle = false;
    int hookTo = -1;                // the rocket or vehicle it rides; -1 none
    engine::Handle pig;             // the pig it chases (none until its first frame)
    bool ignorable = false;
    bool leaves = false;
    bool dance = false;
    bool dropsHat = true;
    int shield = 0;
    bool kb = false, knockBack = false, kbWithDamage = false, stun = false, hit = false;
    int hat = -1;
    long long step = 0;
    bool swingState = true;
    int lastHitIndex = kNoHitIndex;
    HitKey lastHitId;
    double walkSpeed = 3, moveSpeed = 3, runSpeed = 5;
    int stunTime = 0;
    double deadRotAngle = 10, deadWSpeed = 0;
    int stuckProjectile = -1;
    double stuckRad = 0, stuckAngle = 0, stuckXScale = 1, stuckYScale = 1, stuckAngleFix = 0;
    int strikeCounter = kNoStrikeCount;  // the swing count of the weapon in lastHitId
    bool canDrop = false, canBeBeheaded = false, beheaded = false;
    int waiting = 0;
    int weaponID = -1;
    double deadDepth = 0;
    double kbSpeed = 0;
    int kbDir = 0;
    double kbMod = 1;
    double gY = 0;  // its ground line
    bool killCounted = false;  // its kind's kill statistic has been counted

    // Alarms that every wolf shares (the hit handling and the pig's strike arm them).
    static constexpr int kNoStrikeCount = -1;  // no swing takes this count
    static constexpr int kHitAlarm = 1, kStunAlarm = 2, kStrikeAlarm = 3, kLastIdAlarm = 10, kLastIndexAlarm = 11;

    void onCreate() override;
};

// Knocks an enemy back: horizontal speed `h` (its sign is the knockback's direction) and
// vertical speed `v`; one at or below its ground line is put on it first, then moved by v.
void RigKnockback(Enemy& self, double h, double v);

// After the pig's death: the rigs walk on, every wolf's hat falls, live plain wolves (and
// pogo wolves off their sticks) dance.
void EnemyVictoryDance(engine::World& w);

// At the pig's revive: every rig goes idle (and so back to thinking), the dance stops and
// the dancing plain wolves stand as before.
void EnemiesRevive(engine::World& w);

// The pig an enemy goes by: its own while that one exists, else the nearest; null when
// there is none. A pig that was removed is never read.
class Player;
Player* EnemyPig(Enemy& self);

}  // namespace game
