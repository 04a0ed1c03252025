// The act scripts of the rig wolves: the default walk-up-and-swing, the chainsaw's charges,
// the footballer's kicks, the wrecking rider's hammer and the skater's hat.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/world.h"
#include "game/base/particles.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/fighter/Player.h"
#include "game/fighter/ProjectileCustom.h"

namespace game {

namespace {

// Null when the rig has no hands or the second hand's weapon is gone, so the callers test it
// before use.
RigWeapon* FrontWeapon(BodyCore& self) {
    BodyHands* h = RigHands(self);
    return h ? self.world().get<RigWeapon>(h->weapon2) : nullptr;
}

// A pig at exactly the same x counts as being on the left.
int Toward(const BodyCore& self, const Player& pig) { return self.x < pig.x ? 1 : -1; }

// The pig's distance ahead of the rig along its facing; negative when he is behind it.
double Gap(const BodyCore& self, const Player& pig) { return (pig.x - self.x) * self.dir; }

// A missing pig is not a dead one: "think" then leads to "move" and not to "dance".
bool PigDead(const Player* pig) { return pig && pig->dead; }

// "move" of the walking swingers: face the pig, stop and get ready within `reach`, else
// walk (or keep pace with the vehicle it pushes).
void WalkUpTo(BodyCore& self, const Player& pig, double reach) {
    // Facing comes first, which keeps the gap from being negative. With the wolf at 400 and the
    // pig at 300, dir is -1 and the gap 100, inside a reach of 112.
    self.dir = Toward(self, pig);
    if (Gap(self, pig) < reach) {
        SwitchToAct(self, "ready");
        self.hSpeed = 0;
    } else if (double ride = 0; RigHookedToVehicle(self) && VehicleRideSpeed(self, ride)) {
        self.hSpeed = ride;
    } else {
        self.hSpeed = self.walkSpeed;
    }
}

// The acts every swinger shares; false when the act is not one of them.
bool SwingerAct(BodyCore& self, Player* pig) {
    // One branch runs per call, so "idle" to "think" to "move" is spread over separate calls.
    if (self.act == "idle") {
        SwitchToAct(self, "think");
    } else if (self.act == "dance") {
        self.hSpeed = self.walkSpeed;
    } else if (self.act == "ready") {
        self.hSpeed = 0;
        // Wind-up and the switch to "attack" happen in the same call; the empty branch below then
        // leaves the act alone until the swing ends.
        RigWindup(self);
        SwitchToAct(self, "attack");
    } else if (self.act == "attack") {
        // The swing's move ends bring "think".
    } else if (self.act == "think") {
        SwitchToAct(self, PigDead(pig) ? "dance" : "move");
    } else {
        // Hands acts such as "move" and "vehicle" back to the caller's own script.
        return false;
    }
    return true;
}

}  // namespace

// Also the script the chainsaw wolf and the footballer change to once they fight as swingers.
void GrannyWolfMove(BodyCore& self) {
    Player* pig = self.world().get<Player>(self.target);
    if (SwingerAct(self, pig)) return;
    if (self.act == "move") {
        if (pig) WalkUpTo(self, *pig, 112);
    } else if (self.act == "vehicle") {
        // Holds the act for as long as the rig is hooked, then lets it think and walk.
        if (!RigHookedToVehicle(self)) SwitchToAct(self, "think");
    }
}

// The weapon test has to come before SwingerAct, which handles "think" itself and would return
// before a hammer was taken.
void WrennaMove(BodyCore& self) {
    Player* pig = self.world().get<Player>(self.target);
    // Knocked off its ball empty-handed, it picks up a hammer.
    if (self.act == "think" && !RigHasWeapon(self)) RigTakeWeapon(self, "sprite_weapon_hammer");
    if (SwingerAct(self, pig)) return;
    if (self.act == "move" && pig) WalkUpTo(self, *pig, 112);
}

void SkaterMove(BodyCore& self) {
    Player* pig = self.world().get<Player>(self.target);
    if (SwingerAct(self, pig)) return;
    if (self.act != "move" || RigHookedToVehicle(self)) return;  // the board carries it
    BodyHands* h = RigHands(self);
    if (h && !HandHasWeapon(*h, 2)) {
        // On foot its hat becomes its weapon.
        RigTakeWeapon(self, "sprite_skater_hat");
        // Takes the hat off the head, so that it is not worn and held at once.
        if (BodyHead* hd = RigHead(self)) hd->hat = -1;
    }
    if (pig) WalkUpTo(self, *pig, 112);
}

// Runs "think", "move", "ready" and "charge" in a loop. attackCount rises as a charge begins, so
// from 0 it reads 0 and 1 on the first two approaches and 2 on the third, which goes to "ready2"
// and on to the swinger script.
void ChainsawWolfMove(BodyCore& self) {
    engine::World& w = self.world();
    Player* pig = w.get<Player>(self.target);
    RigWeapon* saw = FrontWeapon(self);
    // The chain below compares this before a branch changes self.act. Do not read it after a
    // switch, as the view may share the string's characters.
    const std::string_view act = self.act;
    if (act == "think") {
        if (PigDead(pig)) {
            SwitchToAct(self, "dance");
        } else if (!Waiting(self)) {
            if (pig) self.dir = Toward(self, *pig);
            SwitchToAct(self, "move");
        } else {
            // Brakes by 0.2 a call from either direction; max and min stop it at 0, so 0.1 becomes
            // 0 and not -0.1.
            self.hSpeed = self.hSpeed > 0 ? std::max(0.0, self.hSpeed - 0.2) : std::min(0.0, self.hSpeed + 0.2);
        }
    } else if (act == "idle") {
        // Sent idle (the pig's revive): think again, as every rig does.
        SwitchToAct(self, "think");
    } else if (act == "dance") {
        self.hSpeed = self.walkSpeed;
    } else if (act == "move") {
        self.hSpeed = self.walkSpeed;
        // Facing was chosen in "think" and is not updated here. A pig behind gives a negative gap,
        // which also passes this test.
        if (pig && Gap(self, *pig) < 450) {
            SwitchToAct(self, "ready", 30);
            if (self.attackCount > 1) {
                // The third approach: a saw to swing, fought with as any swinger.
                self.walkSpeed = 4;
                if (saw) {
                    saw->sprite = w.sprites().find("sprite_chainsaw_swingable");
                    // Set up again after the sprite change, so the weapon's settings are worked
                    // out with the new picture in place.
                    RigWeaponSetup(*saw);
                }
                SwitchToAct(self, "ready2", 30);
            }
        }
    } else if (act == "ready") {
        self.hSpeed = 0;
        if (saw) saw->shake = 20;
        // The charge starts on the call that takes wait from 1 to 0. A wait that is already 0 does
        // not start it.
        if (self.wait > 0 && --self.wait == 0) {
            self.act = "charge";
            ++self.attackCount;
            BodyHands* h = RigHands(self);
            // Skipped while a box is live, so a charge does not arm a second one.
            if (saw && h && !w.get(saw->hitbox)) {
                MoveHandToAngle(*h, 2, saw->attackAngle2, saw->windupSpeed2, 0);
                // An alarm of 1 brings the box almost at once, without the weapon's own
                // hitboxDelay.
                saw->alarm[RigWeapon::kHitboxAlarm] = 1;
            }
        }
    } else if (act == "charge") {
        if (saw) saw->shake = 10;
        self.hSpeed = self.runSpeed;
        // The charge goes on past the pig and ends only when he is behind and over 480 px away.
        // Facing right at 1000, a pig at 600 lets it run on, and one at 500 ends it. With no pig
        // it keeps running.
        if (pig && Toward(self, *pig) != self.dir && std::abs(pig->x - self.x) > 480) SwitchToAct(self, "think", 30);
    } else if (act == "ready2") {
        if (Waiting(self)) {
            RigWindup(self);
        } else {
            if (BodyHands* h = RigHands(self)) h->mid = "idle";
            // The next run by name goes to GrannyWolfMove, which knows the "move" set here.
            self.actScript = "GrannyWolfMove";
            SwitchToAct(self, "move");
        }
    }
}

// Walks up with a ball, kicks it, runs out of view and returns with another. The kick is handled
// in "think", after the attack has ended, and counts in attackCount. Once that is above 1, the
// return brings a baton and the swinger script.
void FootballerMove(BodyCore& self) {
    engine::World& w = self.world();
    Player* pig = w.get<Player>(self.target);
    RigWeapon* ball = FrontWeapon(self);
    const std::string_view act = self.act;
    if (act == "think") {
        if (self.lastMove == "attack" && self.hasWeapon) {
            // The kick: the ball flies off at the pig and the kicker hops back.
            self.lastMove = "none";  // handled: a new ball is not kicked away at once
            self.hasWeapon = false;
            ++self.attackCount;
            if (ball) {
                ShowPow(self, ball->x, ball->y);
                ProjectileCustom& shot = w.create<ProjectileCustom>(ball->x, ball->y);
                shot.sprite = ball->sprite;
                shot.owner = shot.lastOwner = self.handle();
                shot.catchable = false;
                shot.enemyThrow = true;
                shot.bounce = true;
                // The two angles mirror each other: 180 - 28 = 152.
                shot.setDirection(self.dir == 1 ? 28 : 152);
                shot.setSpeed(9);
                // Destroyed only now, after the shot has taken its place and sprite from it.
                ball->destroy();
            }
            // With the hand empty, the next "think" finds no ball and, after the wait, goes on to
            // "retreat".
            if (BodyHands* h = RigHands(self)) h->weapon2 = engine::noone;
            RigJump(self, -6);
            self.kb = true;
            self.kbAngle = 10 * self.dir;
            self.stunTime = 10;
            self.wait = 10;
        } else if (!ball) {
            if (!Waiting(self)) SwitchToAct(self, "retreat");
        } else if (PigDead(pig)) {
            SwitchToAct(self, "dance");
        } else if (!Waiting(self)) {
            SwitchToAct(self, "move");
        }
    } else if (act == "idle") {
        SwitchToAct(self, "think");
    } else if (act == "dance") {
        self.hSpeed = self.walkSpeed;
    } else if (act == "move") {
        // A leftover wait is stood out here before he walks.
        if (self.wait > 0) {
            self.hSpeed = 0;
            --self.wait;
        } else if (!ball) {
            SwitchToAct(self, "retreat");
        } else if (pig) {
            self.dir = Toward(self, *pig);
            // The reach comes from the ball itself, unlike the fixed 112 of the swingers.
            if (Gap(self, *pig) < ball->range) {
                SwitchToAct(self, "ready");
                self.hSpeed = 0;
            } else {
                self.hSpeed = self.walkSpeed;
            }
        }
    } else if (act == "retreat") {
        // While retreatTurned is set he may run towards the pig and past him. Once his facing
        // points away again the flag drops, and from then on he turns whenever the pig changes
        // sides.
        if (pig && (!self.retreatTurned || self.dir == -Toward(self, *pig))) {
            self.dir = -Toward(self, *pig);
            self.retreatTurned = false;
        }
        self.hSpeed = self.runSpeed;
        const engine::View& v = w.view();
        // The new weapon comes only 32 px beyond the edge he runs to: for a view from 0 to 960,
        // past 992 on the right or below -32 on the left.
        if ((self.dir == 1 && self.x > v.x + v.w + 32) || (self.dir == -1 && self.x < v.x - 32)) {
            if (self.attackCount > 1) {
                // After its second kick it comes back with a baton, as a swinger.
                RigTakeWeapon(self, "sprite_weapon_baton");
                BodyHands* h = RigHands(self);
                // FrontWeapon is asked again because `ball` was read before the baton was taken.
                // The hand starts at the baton's wind-up angle.
                if (RigWeapon* baton = FrontWeapon(self); baton && h) h->angle2 = baton->windupAngle2;
                self.hSpeed = self.runSpeed;
                self.moveSpeed = self.walkSpeed = 4;
                self.actScript = "GrannyWolfMove";
            } else {
                RigTakeWeapon(self, self.ID == "pokeWolf" ? "sprite_rig_pokeball" : "sprite_rig_ball");
            }
            self.retreatTurned = false;
            SwitchToAct(self, "think", 60);
        }
    } else if (act == "ready") {
        self.hSpeed = 0;
        RigWindup(self);
        SwitchToAct(self, "attack");
    }
}

namespace {

using Script = void (*)(BodyCore&);

// Null for a name that is not in the table.
Script ScriptNamed(std::string_view name) {
    struct Row {
        std::string_view name;
        Script run;
    };
    static constexpr Row kScripts[] = {
        {"GrannyWolfMove", &GrannyWolfMove}, {"FootballerMove", &FootballerMove}, {"WrennaMove", &WrennaMove},
        {"SkaterMove", &SkaterMove},         {"ChainsawWolfMove", &ChainsawWolfMove},
    };
    for (const Row& r : kScripts)
        if (name == r.name) return r.run;
    return nullptr;
}

}  // namespace

// An unknown or empty actScript does nothing here.
void RigRunActScript(BodyCore& self) {
    if (Script run = ScriptNamed(self.actScript)) run(self);
}

// Goes by the rig's ID and not its actScript, so a wolf that has changed to the swinger script
// still gets its kind's own one here. Kinds not listed get GrannyWolfMove.
void RigTypeMove(BodyCore& self) {
    struct Row {
        std::string_view kind, script;
    };
    static constexpr Row kByKind[] = {
        {"chainsawWolf", "ChainsawWolfMove"}, {"wreckingWolf", "WrennaMove"}, {"skaterWolf", "SkaterMove"},
        {"footballWolf", "FootballerMove"},   {"pokeWolf", "FootballerMove"},
    };
    std::string_view script = "GrannyWolfMove";
    for (const Row& r : kByKind)
        if (self.ID == r.kind) script = r.script;
    // Called without a null test, so a script named in kByKind, and the default, must also have a
    // row in kScripts.
    ScriptNamed(script)(self);
}

}  // namespace game
