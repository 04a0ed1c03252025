#pragma once
// BodyCore: the rig-built wolf. A body that owns four parts (head, legs, hands, tail); the
// body moves, falls, lands, is knocked back and dies, each part follows it every frame, and
// the body draws the whole figure, outfit included, in a fixed order.
#include <string>
#include <vector>

#include "game/enemies/EnemyWolf.h"

namespace game {

// One picture of a rig's figure, as the rig draws it (in the rig's blend colour).
struct RigPiece {
    int sprite = -1, frame = 0;
    double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
};

class BodyCore : public EnemyWolf {
    BB_OBJECT(BodyCore, EnemyWolf)

    double size = 1;
    double width = 1, height = 1;  // drawing scales of every piece
    double hangle = 0;             // head, hat and hair angle of this draw
    bool firstLand = true, firstStep = true;
    bool hasWeapon = false;
    bool switchDepth = true;
    double splatterPos = 0;
    double lean = 20;
    bool onPlatform = false, abovePlatform = false;
    double platformLift = 0;
    bool stopKb = false;  // the stop flag of this frame
    // The deck's side turned its retreat away: it runs on that way until the pig is behind it.
    bool retreatTurned = false;
    int idleStep = 0;
    engine::Handle legs, tail;  // `head` and `hands` are Enemy's

    int headDepth = 1;  // 1: head behind the torso front; -1: over it
    int shirt = -1, pants = -1;
    // Dressing the rows ask for; alarm 0 and the set-up hand them to the parts.
    int outfitHat = -1, hair = -1, legsFrame = 0, handsFrame = 0;
    bool hatWiggle = true;
    std::string firstHandWeapon, secondHandWeapon;
    bool emptyFirstHand = false;
    std::string hookedVehicle;  // the vehicle a row hooks it to

    static constexpr int kSetupAlarm = 0;

    void onCreate() override;
    void onDestroy() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override;

private:
    std::vector<RigPiece> pieces;  // this draw's, kept to spare allocations
};

// The figure in drawing order: everything behind the front leg and the front leg itself,
// then the front weapon and hand. The rig draws the two lists in turn; they are also what
// the benchmarks draw by hand. The first also sets `hangle`.
void RigPiecesBehind(BodyCore& self, std::vector<RigPiece>& out);
void RigPiecesFront(BodyCore& self, std::vector<RigPiece>& out);
void RigWeaponPiece(BodyCore& self, engine::Handle weapon, std::vector<RigPiece>& out);

class BodyHead;
class BodyLegs;
class BodyHands;
class BodyTail;

// The parts of a body, or null when gone.
BodyHead* RigHead(BodyCore& self);
BodyLegs* RigLegs(BodyCore& self);
BodyHands* RigHands(BodyCore& self);
BodyTail* RigTail(BodyCore& self);

// Hands the dressing fields (outfit frames and hand weapons) to the parts.
void RigDress(BodyCore& self);

bool RigHasWeapon(BodyCore& self);
bool RigHookedToVehicle(BodyCore& self);
// Flips the caller's swingState and returns the new value.
bool Swing(Enemy& self);
void RigCancelHandMoves(BodyCore& self);
void RigDrawHead(BodyCore& self);
void RigDrawHat(BodyCore& self);

// The act machine's shared operations and poses.
void SwitchToAct(Enemy& self, const std::string& act, int wait = 0);
bool ShouldResetToWalk(BodyCore& self);
void RigWalk(BodyCore& self);
void RigIdle(BodyCore& self);
void RigJump(BodyCore& self, double jumpSpeed);
void RigLand(BodyCore& self);
// The rolling pose: no walk, run, jump or landing; the tail up, the limbs rocking in short arcs.
void RigRoll(BodyCore& self);
void RigWindup(BodyCore& self);
void RigAttack(BodyCore& self);
void RigTakeWeapon(BodyCore& self, const std::string& sprite);
// The act scripts (the default of every rig, the chainsaw's, the footballer's, the wrecking
// rider's, the skater's), and the one `actScript` names; any other name runs nothing.
void GrannyWolfMove(BodyCore& self);
void ChainsawWolfMove(BodyCore& self);
void FootballerMove(BodyCore& self);
void WrennaMove(BodyCore& self);
void SkaterMove(BodyCore& self);
void RigRunActScript(BodyCore& self);
// The act script of the rig's kind key (the chainsaw, wrecking, skater and football kinds
// have their own; every other kind walks and swings as a granny), whatever `actScript` says.
void RigTypeMove(BodyCore& self);

// The speed of a vehicle its rider walks along with (one that does not drag it); false
// when it has none (defined with the vehicles).
bool VehicleRideSpeed(BodyCore& self, double& hSpeed);

}  // namespace game
