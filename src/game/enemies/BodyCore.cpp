/*
 * Builds a wolf from a body and four separate part instances, moves it, and draws it as one
 * figure. The body holds its parts and weapons by handle, so the code looks them up at each use
 * and skips those that are gone. The pose functions only set angles, speeds and distances on the
 * parts. A step runs the act first, then the deck, the vehicle, movement on the body's own feet
 * and the fall of a dead body. Drawing gathers pieces from back to front around the vehicle's own
 * drawing. One frame after creation an alarm finishes setup, dresses the rig and starts the walk.
 */
#include "game/enemies/BodyCore.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/base/Platform.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/enemy_setup.h"
#include "game/fighter/Player.h"

namespace game {

namespace {

double Sign(double v) { return (v > 0) - (v < 0); }

// The unarmed hands: a slow swing about the shoulders.
void HandsUnarmed(BodyHands& h) {
    // The start angles lie 90 degrees apart, as far as each swing goes, and the directions are
    // opposite, so the hands trade places.
    h.angle1 = 315;
    h.angle2 = 225;
    h.dir1 = -1;
    h.dir2 = 1;
    h.spd1 = h.spd2 = 2;
    h.setDist1 = h.setDist2 = 90;
    h.dist1 = h.setDist1;
    h.dist2 = h.setDist2;
}

// The second hand is the one drawn in front, and its weapon alone decides the poses below. Null
// covers both missing hands and an empty hand.
RigWeapon* FrontWeapon(BodyCore& self) {
    BodyHands* h = RigHands(self);
    return h ? self.world().get<RigWeapon>(h->weapon2) : nullptr;
}

// A weapon the rows put straight into a hand: it sets itself up a frame later.
engine::Handle PutInHand(BodyCore& self, const std::string& sprite) {
    engine::World& w = self.world();
    const int spr = w.sprites().find(sprite);
    // An unknown sprite name leaves the hand empty instead of making a weapon that cannot be
    // drawn.
    if (spr < 0) return engine::noone;
    RigWeapon& wp = w.create<RigWeapon>(self.x, self.y);
    wp.sprite = spr;
    wp.owner = self.handle();
    return wp.handle();
}

void DestroyPart(engine::World& w, engine::Handle h) {
    if (engine::Instance* p = w.get(h)) p->destroy();
}

}  // namespace

void BodyCore::onCreate() {
    // Runs first, so that the values below replace whatever the base has set.
    EnemyWolf::onCreate();
    engine::World& w = world();
    depth = -25;
    hp = 3;
    canDrop = false;
    walkSpeed = 3;
    moveSpeed = 5;
    hSpeed = 5;
    runSpeed = 5;
    kbMod = 1;
    kbDir = 1;
    dir = 1;
    imageAngle = 0;
    vSpeed = 0;
    imageSpeed = 0;
    sprite = bodySprite = w.sprites().find("sprite_rig_body");
    gY = G(w).groundPos + 32 * (2 - size);
    width = dir * size;
    height = size;
    // Links both ways: the part learns its body, and the body keeps the returned handle.
    auto makePart = [&](auto& part) {
        part.core = handle();
        return part.handle();
    };
    head = makePart(w.create<BodyHead>(x, y));
    legs = makePart(w.create<BodyLegs>(x, y));
    hands = makePart(w.create<BodyHands>(x, y));
    tail = makePart(w.create<BodyTail>(x, y));
    if (Player* p = static_cast<Player*>(w.nearest(x, y, engine::TypeOf<Player>()))) target = p->handle();
    // Waiting a frame lets the code that makes the rig fill in its fields first. If it has already
    // run the setup, the alarm sees that in `setup` and does not repeat it.
    alarm[kSetupAlarm] = 1;
}

// The parts are instances of their own and would stay in the world without their body.
void BodyCore::onDestroy() {
    engine::World& w = world();
    DestroyPart(w, head);
    DestroyPart(w, legs);
    DestroyPart(w, hands);
    DestroyPart(w, tail);
}

void BodyCore::onAlarm(int index) {
    if (index == kSetupAlarm) {
        if (!setup) EnemySetup(*this);
        // Dressing comes before the walk because RigWalk chooses the armed or unarmed pose by the
        // weapon found in the second hand.
        RigDress(*this);
        RigWalk(*this);
        return;
    }
    WolfCommonAlarm(*this, index);
}

BodyHead* RigHead(BodyCore& self) { return self.world().get<BodyHead>(self.head); }
BodyLegs* RigLegs(BodyCore& self) { return self.world().get<BodyLegs>(self.legs); }
BodyHands* RigHands(BodyCore& self) { return self.world().get<BodyHands>(self.hands); }
BodyTail* RigTail(BodyCore& self) { return self.world().get<BodyTail>(self.tail); }

// Can be repeated on a dressed rig: looks are simply copied again, and a weapon is made only for a
// hand that holds none.
void RigDress(BodyCore& self) {
    engine::World& w = self.world();
    if (BodyHead* h = RigHead(self)) {
        h->hat = self.outfitHat;
        h->hair = self.hair;
        h->hatWiggle = self.hatWiggle;
    }
    if (BodyLegs* l = RigLegs(self)) l->imageIndex = self.legsFrame;
    BodyHands* hd = RigHands(self);
    if (!hd) return;
    hd->imageIndex = self.handsFrame;
    if (!self.secondHandWeapon.empty() && !w.get<RigWeapon>(hd->weapon2)) {
        // While hasWeapon is set, as RigTakeWeapon does, the row's own weapon is not handed out
        // again.
        if (!self.hasWeapon) hd->weapon2 = PutInHand(self, self.secondHandWeapon);
    }
    if (!self.firstHandWeapon.empty() && !self.emptyFirstHand && !w.get<RigWeapon>(hd->weapon1))
        hd->weapon1 = PutInHand(self, self.firstHandWeapon);
}

bool RigHasWeapon(BodyCore& self) {
    BodyHands* h = RigHands(self);
    return h && HandHasWeapon(*h);
}

// The flag alone is not enough, since the vehicle can be destroyed while it is still set.
bool RigHookedToVehicle(BodyCore& self) {
    return self.hookedToVehicle && self.world().get(self.vehicle) != nullptr;
}

// Flips on every call, so successive calls alternate between true and false; the stun stars use
// this to change sides.
bool Swing(Enemy& self) {
    self.swingState = !self.swingState;
    return self.swingState;
}

void RigCancelHandMoves(BodyCore& self) {
    if (BodyHands* h = RigHands(self)) {
        h->target = false;
        // An empty `mid` also lets ShouldResetToWalk answer true again.
        h->mid.clear();
    }
}

void SwitchToAct(Enemy& self, const std::string& act, int wait) {
    self.act = act;
    self.wait = wait;
}

// False only in the middle of a windup or an attack, where a new walk or landing pose would stop
// the hands before the move is over.
bool ShouldResetToWalk(BodyCore& self) {
    BodyHands* h = RigHands(self);
    return !h || (h->mid != "attack" && h->mid != "windup");
}

void RigWalk(BodyCore& self) {
    if (BodyTail* t = RigTail(self)) t->targetAngle = 15;
    if (BodyLegs* l = RigLegs(self)) {
        l->target = false;
        l->cycle = true;
        l->angle1 = -30;
        l->angle2 = -150;
        l->dir1 = -1;
        l->dir2 = 1;
        l->spd1 = l->spd2 = 5;
        // The same trade of places as the unarmed hands: -30 and -150 lie 120 degrees apart, one
        // full stride.
        l->setDist1 = l->setDist2 = 120;
        l->dist1 = l->setDist1;
        l->dist2 = l->setDist2;
    }
    BodyHands* h = RigHands(self);
    if (!h) return;
    h->cycle = true;
    h->target = false;
    if (RigWeapon* wp = FrontWeapon(self)) {
        MoveHandToAngle(*h, 1, wp->walkHandAngle1, wp->walkHandSpeed, wp->walkHandDir1);
        MoveHandToAngle(*h, 2, wp->walkHandAngle2, wp->walkHandSpeed, wp->walkHandDir2);
        h->cycle = wp->walkHandCycle;
        h->setDist1 = h->setDist2 = wp->walkHandDist;
        h->nextDir1 = h->nextDir2 = wp->walkNextDir;
        h->wiggle = true;
    } else {
        HandsUnarmed(*h);
    }
}

void RigIdle(BodyCore& self) {
    SwitchToAct(self, "idle");
    self.idleStep = 0;
    if (BodyLegs* l = RigLegs(self)) {
        MoveHandToAngle(*l, 1, 255, 3);
        MoveHandToAngle(*l, 2, 290, 3);
        l->cycle = false;
        l->wiggle = false;
    }
    BodyHands* h = RigHands(self);
    if (!h) return;
    h->cycle = true;
    h->target = false;
    RigWeapon* wp = FrontWeapon(self);
    // Here the weapon's angles are set at once and each hand has its own speed and distance, while
    // RigWalk moves the hands there at one shared speed.
    if (wp && HandHasWeapon(*h)) {
        h->angle1 = wp->walkHandAngle1;
        h->angle2 = wp->walkHandAngle2;
        h->dir1 = wp->walkHandDir1;
        h->dir2 = wp->walkHandDir2;
        h->spd1 = wp->walkHandSpeed1;
        h->spd2 = wp->walkHandSpeed2;
        h->setDist1 = wp->walkHandDist1;
        h->setDist2 = wp->walkHandDist2;
        h->dist1 = h->setDist1;
        h->dist2 = h->setDist2;
    } else {
        HandsUnarmed(*h);
    }
}

void RigJump(BodyCore& self, double jumpSpeed) {
    self.vSpeed = jumpSpeed;
    // Half the speed is applied at once to get the body off the ground line. Otherwise the next
    // step would find it at gY and reset vSpeed to 0. A jump of -4 starts 2 px up.
    self.y += jumpSpeed / 2;
    if (BodyTail* t = RigTail(self)) t->targetAngle = 45;
    if (BodyHead* hd = RigHead(self)) hd->targetAngle = 20;
    if (BodyLegs* l = RigLegs(self)) {
        MoveHandToAngle(*l, 1, 210, 3);
        MoveHandToAngle(*l, 2, 220, 3);
        l->cycle = false;
    }
    if (BodyHands* h = RigHands(self)) {
        // Armed hands move at half the speed of empty ones.
        const double spd = RigHasWeapon(self) ? 2 : 4;
        MoveHandToAngle(*h, 1, 200, spd);
        MoveHandToAngle(*h, 2, 210, spd);
        h->cycle = false;
    }
}

// Despite its name this runs near the top of a jump, when onStep sees the rise almost spent; it
// readies the limbs for the ground before the fall.
void RigLand(BodyCore& self) {
    if (BodyTail* t = RigTail(self)) t->targetAngle = -10;
    if (BodyLegs* l = RigLegs(self)) {
        MoveHandToAngle(*l, 1, -55, 4);
        MoveHandToAngle(*l, 2, -60, 4);
        l->cycle = false;
        l->wiggle = false;
    }
    if (BodyHands* h = RigHands(self)) {
        const double spd = RigHasWeapon(self) ? 3.5 : 5;
        MoveHandToAngle(*h, 1, 5, spd);
        MoveHandToAngle(*h, 2, -5, spd);
        h->cycle = false;
        h->wiggle = true;
    }
}

void RigRoll(BodyCore& self) {
    self.walking = self.running = false;
    if (BodyTail* t = RigTail(self)) t->targetAngle = 30;
    // Each limb pair rocks through a short arc; the first swing covers the legs' half of it.
    if (BodyLegs* l = RigLegs(self)) {
        l->angle1 = -10;
        l->angle2 = -20;
        l->spd1 = l->spd2 = 2;
        l->setDist1 = l->setDist2 = 20;
        l->dist1 = l->dist2 = 10;
    }
    if (BodyHands* h = RigHands(self)) {
        h->angle1 = 0;
        h->angle2 = 5;
        h->spd1 = h->spd2 = 1;
        h->setDist1 = h->setDist2 = 10;
        h->dist1 = h->dist2 = 10;
    }
}

void RigWindup(BodyCore& self) {
    // Done before the check for hands, so hitboxes from an earlier swing go even when the rig has
    // none left.
    ClearWeaponHitboxes(self);
    BodyHands* h = RigHands(self);
    if (!h) return;
    h->cycle = false;
    h->target = true;
    // Together with "attack" this is the mark ShouldResetToWalk looks for. It is set without a
    // weapon too, though the hands then get no new angles.
    h->mid = "windup";
    if (RigWeapon* wp = FrontWeapon(self)) {
        MoveHandToAngle(*h, 1, wp->windupAngle1, wp->windupSpeed1, wp->windupDir1);
        MoveHandToAngle(*h, 2, wp->windupAngle2, wp->windupSpeed2, wp->windupDir2);
    }
}

void RigAttack(BodyCore& self) {
    BodyHands* h = RigHands(self);
    if (!h) return;
    h->target = true;
    h->cycle = false;
    h->mid = "attack";
    if (RigWeapon* wp = FrontWeapon(self)) {
        // The hitbox belongs to the weapon, so an unarmed attack sets the hand state but makes
        // none.
        WeaponCreateHitbox(*wp);
        MoveHandToAngle(*h, 1, wp->attackAngle1, wp->attackSpeed1, wp->attackDir1);
        MoveHandToAngle(*h, 2, wp->attackAngle2, wp->attackSpeed2, wp->attackDir2);
    }
}

void RigTakeWeapon(BodyCore& self, const std::string& spriteName) {
    engine::World& w = self.world();
    const int spr = w.sprites().find(spriteName);
    // Leaves before anything has changed, so an unknown sprite keeps the old weapon in the hand.
    if (spr < 0) return;
    RigWeapon& wp = w.create<RigWeapon>(self.x, self.y);
    wp.sprite = spr;
    wp.owner = self.handle();
    // Set up right here, unlike a weapon from PutInHand, so a pose chosen in the same frame
    // already reads this weapon's angles.
    RigWeaponSetup(wp);
    self.hasWeapon = true;
    if (BodyHands* h = RigHands(self)) {
        if (engine::Instance* old = w.get(h->weapon2)) old->destroy();
        h->weapon2 = wp.handle();
    }
}

void BodyCore::onStep() {
    engine::World& w = world();
    ++step;
    if (ignoreHits > 0) --ignoreHits;
    // Holds for one step only; the deck check below sets it again while the body is pressed
    // against the side.
    stopKb = false;

    // 1. Acts.
    bool skipRest = false;
    if (!dead && !kb) {
        if (act == "stun") {
            if (stunTime > 0) {
                --stunTime;
                // `wait` is the length given when the stun began and is not counted down here, so
                // short stuns show no stars. The rest throw one every third step.
                if (wait > 10 && step % 3 == 0) {
                    if (BodyHead* hd = RigHead(*this)) {
                        double r = static_cast<double>(w.random().irandom(25));
                        if (Swing(*this)) r = -r;
                        // Straight up, turned with the head and spread by up to 25 degrees, to one
                        // side and then the other.
                        const double a = 90 + hd->imageAngle * hd->imageXscale + r;
                        if (GameParticles* gp = FindParticles(w)) PartRange(w, gp->ps, hd->x, hd->y, gp->stars, a, a, 1, 96);
                    }
                }
            }
            if (stunTime <= 0) SwitchToAct(*this, "think");
        } else {
            // A rig whose pig is gone looks for another; with none it only stops acting.
            if (target && !w.get(target)) {
                auto* p = static_cast<Player*>(w.nearest(x, y, engine::TypeOf<Player>()));
                target = p ? p->handle() : engine::noone;
            }
            // Skips the act alone; movement, gravity and turning at the room's edges go on below.
            if (!target) skipRest = true;
            if (!skipRest) RigRunActScript(*this);
        }
    }

    // 3. The ship's raised deck lifts the ground line of a rig that walks onto it.
    if (auto* deck = w.first<Platform>()) {
        // y grows downward, so a smaller y than the deck's top means above it. The padding cuts
        // the right end short.
        abovePlatform = y < deck->top && deck->left < x && x < deck->right - deck->paddingRight;
        const bool touches = w.placeMeeting(*this, x, y, engine::TypeOf<Platform>());
        bool turned = false;
        // More than 64 px below the top the body is beside the deck, not stepping onto it.
        if (touches && y > deck->top + 64 && x != deck->center) {
            // Against the deck's side: the flight stops and a wolf facing it turns away.
            stopKb = true;
            turned = dir == -1;
            if (turned) dir = 1;
        }
        if (abovePlatform || (touches && x < deck->left + deck->width * 0.5 && dir == 1 && !dead)) {
            // Taken off gY further down: a deck 160 high lifts the rig's ground line by 128.
            platformLift = deck->height - 32;
            onPlatform = true;
        } else if (onPlatform) {
            // Off the deck the ground line drops back, and a small hop carries the rig into the
            // fall instead of leaving it in its walk.
            platformLift = 0;
            onPlatform = false;
            hSpeed = 0;
            RigJump(*this, -4);
        }
        // Turned back to the pig, a retreat would run into the side again every frame.
        if (turned && !onPlatform && act == "retreat") retreatTurned = true;
    }

    // 4. A vehicle that drags its rider carries it (the vehicle's rule).
    const bool carried = VehicleCarryRider(*this);

    // 5. Alive and on its own feet.
    if (!dead && !carried) {
        gY = G(w).groundPos + 32 - platformLift;
        shadowPos = gY + 36;
        splatterPos = gY + 24;
        if (kb) {
            // The rig's own weight tempers the push, and so does a vehicle it still carries.
            const Vehicle* ridden = RiderVehicle(*this);
            // During a knockback hSpeed is a signed room speed; on foot it is a forward speed and
            // is multiplied by dir.
            x += hSpeed * kbMod * (ridden ? ridden->kbMod : 1);
            if ((hSpeed > 0 && (x > w.roomWidth() - 32 || stopKb)) || (hSpeed < 0 && (x < 32 || stopKb))) {
                hSpeed = 0;
                vSpeed = 0;
                // A tiny spin instead of zero: at zero the flight code below would snap the body
                // to a tilt of 10 degrees.
                kbAngle = 0.1;
                PlaySoundAtGain(w, "snd_punch", 0.1);
            }
        } else {
            x += hSpeed * dir;
            if (vSpeed == 0) {
                // `lean` leans it forward: angles count counterclockwise, so a wolf facing
                // right leans clockwise, into its swing.
                const double to = -lean * dir;
                // Turns one degree a step and snaps to the goal once within one degree, so the
                // body does not shiver around it.
                imageAngle = std::abs(to - imageAngle) <= 1 ? to : imageAngle + Sign(to - imageAngle);
            }
        }
        imageXscale = dir;
        // True on every step spent on the ground, so one-time landing work hangs on firstLand and
        // kb.
        if (y >= gY) {
            y = gY;
            if (firstLand) {
                // A swing begun in the air (a wolf dropped in within reach) plays on: the walk
                // would stop its hands mid-move and hold it in its attack for good.
                if (stunTime > 0)
                    SwitchToAct(*this, "stun");
                else if (ShouldResetToWalk(*this))
                    RigWalk(*this);
                firstLand = false;
            }
            if (kb) {
                RigWalk(*this);
                LandingDust(*this, gY);
                if (kbWithDamage) {
                    kbWithDamage = false;
                    auto i = [&](long long n) { return static_cast<double>(w.random().irandom(n)); };
                    // Two stains, one to each side, up to 48 px out and up to 24 px below the
                    // splatter line.
                    AddBloodDecal(w, x - dir * i(48), splatterPos + i(24));
                    AddBloodDecal(w, x + dir * i(48), splatterPos + i(24));
                }
                hSpeed = 0;
                kb = knockBack = false;
                imageAngle = -5 * dir;
                // A knockback ends in a stun. With stunTime at 0 the next act step moves straight
                // on to "think".
                SwitchToAct(*this, "stun", stunTime);
            }
            vSpeed = 0;
        } else {
            y += vSpeed;
            // Gravity adds 0.4 a step, so this window is the last moment of the rise. A swing in
            // progress keeps its hands.
            if (vSpeed >= -0.4 && vSpeed < 0 && ShouldResetToWalk(*this)) RigLand(*this);
            vSpeed += 0.4;
            if (kb) {
                if (kbAngle != 0) {
                    imageAngle += kbAngle;
                } else if (kbDir != 0) {
                    // Without a spin the tilt is fixed: 10 when the wolf faces against the push
                    // direction, -10 when both agree. Facing 1 and pushed -1 gives 10.
                    imageAngle = (dir == 1) == (kbDir == -1) ? 10 : -10;
                }
            } else if (vSpeed < 0) {
                if (imageAngle < 10 * dir) imageAngle += 1;
            } else if (imageAngle > 15 * dir) {
                imageAngle -= 2;
            }
        }
        // Only a wolf heading outward is turned, so one already on its way back in is left alone.
        // A retreat may leave the room.
        if (act != "retreat" && ((x > w.roomWidth() && dir == 1) || (x < 0 && dir == -1))) {
            dir = -dir;
            imageAngle = -5 * dir;
            RigWalk(*this);
            Player* pig = w.get<Player>(target);
            // The act alone changes: a wait still running (the footballer's return) holds on.
            if (!(pig && pig->dead)) act = "move";
        }
    }

    // 6-7. Dead: it falls spinning behind the living and leaves below the view.
    if (dead && !leaves && y > w.roomHeight() - 32) {
        DropLeaves(*this);
        leaves = true;
    }
    if (dead) {
        // A body over the deck keeps its depth and is pushed left, spinning, until it is clear of
        // it; only then does it drop behind the living.
        if (switchDepth && !abovePlatform)
            depth = deadDepth;
        else if (abovePlatform) {
            hSpeed = -5;
            kbAngle = 5;
            dir = -1;
        }
        if (stopKb) {
            hSpeed = 0;
            kbAngle = 5;
        }
        // In death hSpeed is a signed room speed, as in a knockback, and the body has its own
        // gravity here because the block above is for the living.
        x += hSpeed;
        imageAngle += kbAngle;
        y += vSpeed;
        vSpeed += 0.4;
        const engine::View& v = w.view();
        if (y > v.y + v.h) {
            destroy();
            // The instance is finished, and its parts went with it in onDestroy, so nothing more
            // may be updated.
            return;
        }
    }
    firstStep = false;
    // Carries the facing in its sign: used as the x scale of the pieces, it mirrors a wolf that
    // faces left.
    width = dir * size;
    height = size;
}

namespace {

void HeadPieces(BodyCore& self, std::vector<RigPiece>& out) {
    BodyHead* hd = RigHead(self);
    if (!hd) return;
    // Uses `hangle` as RigPiecesBehind last worked it out, so that has to run before a head or hat
    // is drawn alone.
    out.push_back({hd->sprite, hd->frame(), hd->x, hd->y, self.width, self.height, self.hangle});
    if (self.stuckProjectile >= 0) {
        // The projectile sits 32 px from the head's centre, near its top: at 80 degrees facing
        // right and 100 facing left, turned with the head.
        const double a = self.hangle + 90 - self.dir * 10;
        out.push_back({self.stuckProjectile, 1, hd->x + engine::LengthdirX(32, a), hd->y + engine::LengthdirY(32, a),
                       static_cast<double>(-self.dir), self.stuckYScale, self.stuckAngleFix + self.imageAngle});
    }
}

void HatPieces(BodyCore& self, std::vector<RigPiece>& out) {
    BodyHead* hd = RigHead(self);
    if (!hd) return;
    engine::Sprites& sprites = self.world().sprites();
    if (hd->hair >= 0)
        out.push_back({sprites.find("sprite_face_features"), hd->hair, hd->x, hd->y, self.width, self.height, self.hangle});
    if (hd->hat >= 0) {
        // A wiggling hat is drawn where the head was before, and so trails it; the first step has
        // no earlier place to use.
        const bool lag = hd->hatWiggle && hd->step > 1;
        out.push_back({sprites.find("sprite_hats"), hd->hat, lag ? hd->prevX : hd->x, lag ? hd->prevY : hd->y,
                       self.width, self.height, self.hangle});
    }
}

void DrawPieces(BodyCore& self, const std::vector<RigPiece>& pieces) {
    engine::Renderer& r = self.world().renderer();
    // One blend colour goes over every piece, so a tint of the body covers parts and weapons
    // alike. Pieces without a sprite are skipped.
    for (const RigPiece& p : pieces)
        if (p.sprite >= 0) r.drawSprite(p.sprite, p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, self.imageBlend);
}

}  // namespace

void RigDrawHead(BodyCore& self) {
    std::vector<RigPiece> pieces;
    HeadPieces(self, pieces);
    DrawPieces(self, pieces);
}

void RigDrawHat(BodyCore& self) {
    std::vector<RigPiece> pieces;
    HatPieces(self, pieces);
    DrawPieces(self, pieces);
}

void RigPiecesBehind(BodyCore& self, std::vector<RigPiece>& out) {
    engine::World& w = self.world();
    BodyHead* hd = RigHead(self);
    BodyLegs* l = RigLegs(self);
    BodyHands* h = RigHands(self);
    BodyTail* t = RigTail(self);
    // A mirrored head has to turn the other way, so its angle is negated when the wolf faces left.
    self.hangle = hd ? (self.imageXscale == 1 ? hd->imageAngle : -hd->imageAngle) : 0;
    const auto piece = [&](int spr, int frame, double px, double py, double ang) {
        out.push_back({spr, frame, px, py, self.width, self.height, ang});
    };
    const auto body = [&](const char* sheet, int frame) { piece(w.sprites().find(sheet), frame, self.x, self.y, self.imageAngle); };
    // The order of the calls is the order of drawing: rear leg, rear hand and its weapon, tail,
    // body, clothes, hat, front leg.
    if (l) piece(l->sprite, l->frame(), l->x1, l->pivotY, l->realAngle1);
    if (h) {
        piece(h->sprite, h->frame(), h->x1, h->pivotY, h->realAngle1);
        RigWeaponPiece(self, h->weapon1, out);
    }
    if (t) piece(t->sprite, 0, t->x, t->y, t->imageAngle);
    piece(self.sprite, 0, self.x, self.y, self.imageAngle);
    // Depth 1 puts the head behind torso and clothes, -1 in front of them; with another value no
    // head is added.
    if (self.headDepth == 1 && !self.beheaded) HeadPieces(self, out);
    body("sprite_torso_front", 0);
    if (self.pants >= 0) body("sprite_pants", self.pants);
    if (self.shirt >= 0) body("sprite_shirts", self.shirt);
    if (self.headDepth == -1 && !self.beheaded) HeadPieces(self, out);
    if (!self.beheaded) HatPieces(self, out);
    if (l) piece(l->sprite, l->frame(), l->x2, l->pivotY, l->realAngle2);
}

void RigPiecesFront(BodyCore& self, std::vector<RigPiece>& out) {
    BodyHands* h = RigHands(self);
    if (!h) return;
    // The weapon goes first, so that the hand's fingers close over it.
    RigWeaponPiece(self, h->weapon2, out);
    out.push_back({h->sprite, h->frame(), h->x2, h->pivotY, self.width, self.height, h->realAngle2});
}

void RigWeaponPiece(BodyCore& self, engine::Handle weapon, std::vector<RigPiece>& out) {
    // A weapon keeps its own mirroring and takes just the size from the rig, unlike the limbs,
    // which use the signed width.
    if (auto* wp = self.world().get<RigWeapon>(weapon))
        out.push_back({wp->sprite, wp->frame(), wp->x, wp->y, wp->imageXscale * self.size, self.size, wp->imageAngle});
}

void BodyCore::onDraw() {
    // A vehicle drawn behind its rider comes first; one that draws its rider ends it here.
    if (VehicleDrawBehindRider(*this)) return;
    // Behind the front leg, then a front vehicle, then the front weapon and hand.
    pieces.clear();
    // The gathering functions only append, so the shared list is emptied before each of the two
    // passes; otherwise the rear pieces would be drawn again over the vehicle.
    RigPiecesBehind(*this, pieces);
    DrawPieces(*this, pieces);
    VehicleDrawInFrontOfRider(*this);
    pieces.clear();
    RigPiecesFront(*this, pieces);
    DrawPieces(*this, pieces);
}

}  // namespace game
