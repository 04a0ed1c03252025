#pragma once
// Vehicle: base of the vehicles and the lamp posts. A vehicle carries, shields or swings a
// rider (an enemy hooked to it), or flies by itself; it is also a strike record, so what it
// runs into can take it as a blow. The fighter's landing on one is the fighter's.
#include "engine/core/object.h"
#include "game/base/Attack.h"

namespace game {

class Enemy;
class BodyCore;

class Vehicle : public Attack {
    BB_OBJECT(Vehicle, Attack)

    engine::Handle owner;          // its rider
    engine::Handle lastOwner;      // the last rider (set on hooking)
    bool absorbHits = false;       // blows meant for the rider hit the vehicle instead
    bool absorbFrontHits = true;   // false: a blow from the front is swallowed whole
    bool passKb = false;           // an absorbed blow still knocks the rider back
    bool drag = true;              // the vehicle carries the rider (false: the rider carries it)
    bool front = false;            // drawn in front of its rider
    bool drawsChar = false;        // the vehicle draws its rider
    bool knockable = false;        // the fighter may knock it away (once riderless)
    bool autonomous = false;       // moves by itself with no rider
    bool countAsEnemy = false;     // counted in the enemy census
    bool knocksPlayer = false;     // a fighter landing on it bounces off or breaks it
    bool hitOthers = true;         // a swinging vehicle knocks down other enemies
    bool unhookDestroysHitbox = false;
    bool uppercutUnhook = false;   // an uppercut tears it off whole as an item
    std::string dropItemId = "none";
    bool customDraw = false;       // VehicleDraw draws nothing: the child draws itself
    int maxHp = 1;
    int dmgLevels = 3;
    double dmgPerLevel = 1;
    long long lastHitId = -1;      // the last strike id taken
    engine::Handle hitbox;
    int hitboxDelay = 60, hitboxTimer = 0;
    double kbMod = 1;              // multiplies the rider's knockback
    double hookDirBase = 90, hookDir = 90, hookLen = 36, hookAngle = 0;
    double groundY = 0;
    double size = 1;
    int shadowTop = -1;            // drawn over a ridden vehicle
    double shake = 0;
    int god = 0;                   // frames a bomb cannot touch it
    bool dead = false;
    int kbDir = 0;
    bool ownShadow = false;        // a child that casts its own shadow (the lamp post)
    // Shared by every vehicle; the children keep their own speeds (`Character` is not a parent).
    int dir = 1;
    double vSpeed = 0, hSpeed = 3;
    int hp = 1;

    static constexpr int kStartAlarm = 0;

    void onCreate() override;
    void onDestroy() override;
    void onAlarm(int index) override;
    void onDraw() override;
};

// Run as the rider: hooks it to the vehicle and sends it idle.
void HookToVehicle(Enemy& rider, Vehicle& vehicle);
// Run as the rider: lets go of its vehicle. A rider without a vehicle only clears its own flags.
void UnhookFromVehicle(Enemy& rider);
// A blow meant for a rider that its vehicle takes instead; true when the blow is used up.
bool VehicleAbsorbsHit(Enemy& enemy, engine::Instance& strike);
// A vehicle hit by the fighter (a punch on a parrot, a held weapon on a flying vehicle).
bool VehicleGetsHit(engine::Instance* player, engine::Instance* strike, Vehicle& vehicle);
// A swinging vehicle runs into another enemy and knocks it down.
void VehicleHitsAnotherEnemy(Enemy& enemy, Vehicle& vehicle);
// The vehicle's own picture (nothing when the child draws itself), cracks and top sprite.
void VehicleDraw(Vehicle& self);

// The rig's hooks: the carrying of a rider that its vehicle drags (true when carried this
// frame), and the vehicle drawn with it, behind (true: the rider draws nothing more) or in front.
bool VehicleCarryRider(BodyCore& rider);
bool VehicleDrawBehindRider(BodyCore& rider);
void VehicleDrawInFrontOfRider(BodyCore& rider);

// The vehicle a rider is hooked to, or null.
Vehicle* RiderVehicle(const Enemy& rider);
// The vehicle's box: a new WeaponHitbox at (x, y), owned by the rider.
engine::Handle VehicleMakeHitbox(Vehicle& self, double x, double y);
// Keeps the vehicle's box where it should be: moved while it lives, renewed after
// `hitboxDelay` frames once gone. `make` false only counts down.
void VehicleKeepHitbox(Vehicle& self, double x, double y, bool make, bool ignoreDuck = false);
// A bomb the pig sent meets a vehicle: the rider (when there is one) is thrown off, and
// the vehicle and the bomb go.
class ProjectileBomb;
void BombTouchesVehicle(ProjectileBomb& bomb, Vehicle& vehicle);
// A vehicle on wheels or rolling: along its facing at `hSpeed`, falling by 0.55 a frame to
// `groundY`.
void VehicleRoll(Vehicle& self);
// Past the view's edge it is heading for.
bool VehiclePastViewEdge(const Vehicle& self);
// Riderless and rolled out of the room: nobody steers it back.
bool VehicleRolledAway(const Vehicle& self);
// Whether the fighter's side of the room is right of x (for knock directions).
int VehicleAwayFromPig(const Vehicle& self);

}  // namespace game
