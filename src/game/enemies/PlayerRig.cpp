/*
 * Runs a rig fighter that is moved either by local keys or by the online code. onBeginStep reads
 * the keys and steers a controllable rig, onStep turns act, speeds and knockback into position and
 * angle, and onEndStep adds dust and sets the facing. For a rig that is not controllable,
 * NetworkRigMove overwrites position, facing and speeds, and onStep carries on from them. act,
 * onGround and kb are shared by these steps and decide which motion applies.
 */
#include "game/enemies/PlayerRig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/enemy_setup.h"
#include "game/fighter/input_translation.h"

namespace game {

namespace {

// Lands exactly on the target instead of stepping past it: 7.8 toward 8 by 0.5 gives 8. Steer
// depends on this, as it compares hSpeed with 0 exactly before going idle.
double Toward(double v, double to, double step) {
    if (std::abs(to - v) <= step) return to;
    return v + (to > v ? step : -step);
}

void HeadTarget(PlayerRig& self, double angle) {
    if (BodyHead* h = RigHead(self)) h->targetAngle = angle;
}

// Steering by this machine's keys, for a rig that is its player's own.
void Steer(PlayerRig& self) {
    if (self.spaceKey) RigWindup(self);
    if (self.upKey) {
        RigJump(self, -8);
        SwitchToAct(self, "move");
        HeadTarget(self, 10);
    }
    if (self.leftCheck || self.rightCheck) {
        const int want = self.rightCheck ? 1 : -1;
        // A change of facing starts 30 frames of dust. The speed follows slowly: from 8 to -8 by
        // 0.5 a frame takes 32 frames, so the rig slides on for a while facing the other way.
        if (want != self.dir) self.dust = 30;
        self.dir = want;
        self.hSpeed = Toward(self.hSpeed, want * self.moveSpeed, 0.5);
    } else {
        self.hSpeed = Toward(self.hSpeed, 0, 0.5);
        if (self.hSpeed == 0 && self.act != "idle") RigIdle(self);
    }
}

}  // namespace

void PlayerRig::onCreate() {
    // The base sets its own values first, and those below replace them, so this call has to stay
    // on top.
    BodyCore::onCreate();
    engine::World& w = world();
    depth = -25;
    act = "idle";
    dead = false;
    beheaded = false;
    ID = "ladyWolf";
    hp = 100;
    canDrop = false;
    hSpeed = 4;
    moveSpeed = 8;
    vSpeed = 0;
    lean = 20;
    kbMod = 1;
    dir = 1;
    size = 1;
    gY = G(w).groundPos + 24;
    // It follows no pig: the online code moves it.
    target = engine::noone;
}

void PlayerRig::onBeginStep() {
    engine::World& w = world();
    // This machine's keys, whoever steers the rig.
    upKey = KeyPressTranslated(w, KeyUp);
    downKey = KeyPressTranslated(w, KeyDown);
    leftKey = KeyPressTranslated(w, KeyLeft);
    rightKey = KeyPressTranslated(w, KeyRight);
    leftCheck = KeyCheckTranslated(w, KeyLeft);
    rightCheck = KeyCheckTranslated(w, KeyRight);
    spaceKey = w.input().keyPressed(' ');
    if (!dead && controllable) Steer(*this);
}

void PlayerRig::onStep() {
    engine::World& w = world();
    // Counting by 2 still makes the step % 3 tests pass once in three frames, since 2 and 3 share
    // no factor.
    step += 2;
    if (!dead) {
        if (act == "idle" && (leftCheck || rightCheck)) {
            RigWalk(*this);
            SwitchToAct(*this, "move");
        }
        if (act == "idle") {
            ++idleStep;
            // Idle clears hSpeed each frame, so a rig holds its place until act changes. The bob
            // swings 2 px either way, one full wave taking about 126 frames.
            hSpeed = 0;
            targetAngle = 0;
            HeadTarget(*this, -5);
            smoothAngle = true;
            iddleWiggle = 2 * std::sin(idleStep * 0.05);
        } else if (act == "think") {
            RigIdle(*this);
        } else if (act == "roll") {
            // The easing at the end of the step would overwrite imageAngle with baseAngle, so it
            // is turned off while the roll spins the body. At moveSpeed 8 the spin is 12 degrees a
            // frame.
            smoothAngle = false;
            HeadTarget(*this, -80);
            hSpeed = moveSpeed;
            imageAngle += -dir * hSpeed * 1.5;
            if (step % 3 == 0) LandingDustDir(*this, dir);
        } else if (act == "move") {
            smoothAngle = true;
            if (onGround) HeadTarget(*this, 10);
        }
        if (kb) {
            x += hSpeed * kbMod;
            // Only a push toward a wall is stopped, 32 px short of it. A rig already inside that
            // margin can still be knocked back out into the room.
            if ((hSpeed > 0 && x >= w.roomWidth() - 32) || (hSpeed < 0 && x <= 32)) {
                hSpeed = vSpeed = 0;
                PlaySoundAtGain(w, "snd_punch", 0.1);
            }
        } else {
            x += hSpeed;  // already signed
            // Leaning into the walk, as the rig wolves do (angles count counterclockwise).
            targetAngle = onGround && hSpeed != 0 ? -lean * dir : 0;
        }
        // Standing is y exactly equal to gY, where neither branch runs. A rig that sinks below is
        // put back on gY, so the landing steps run once per fall.
        if (y > gY) {
            y = gY;
            onGround = true;
            RigWalk(*this);
            LandingDustDir(*this, dir);
            dust = 10;
            if (kb) {
                LandingDust(*this, gY);
                hSpeed = 0;
                kb = knockBack = false;
                // Both angles are set together. With baseAngle left at its old value, the easing
                // below would snap the body back to it in the same frame.
                imageAngle = baseAngle = -5 * dir;
                SwitchToAct(*this, "stun", stunTime);
            }
            vSpeed = 0;
        } else if (y < gY) {
            onGround = false;
            y += vSpeed;
            // The window is as wide as one frame of gravity, so it picks out the last rising
            // frame. Speeds of -0.6, -0.2 and 0.2 meet it only at -0.2.
            if (vSpeed >= -0.4 && vSpeed < 0 && ShouldResetToWalk(*this)) RigLand(*this);
            vSpeed += 0.4;
            if (kb) {
                if (kbAngle != 0) imageAngle += kbAngle;
            } else if (vSpeed < 0) {
                targetAngle = 10 * dir;
                HeadTarget(*this, 25);
            } else {
                targetAngle = 25 * dir;
                HeadTarget(*this, -5);
            }
        }
        // The facing is part of the test so that a rig still outside the room on the next frame
        // does not flip back again.
        if ((x > w.roomWidth() && dir == 1) || (x < 0 && dir == -1)) {
            dir = -dir;
            RigWalk(*this);
        }
        if (smoothAngle) {
            // At 2 degrees a frame, leaning from upright to 20 degrees takes 10 frames.
            baseAngle = Toward(baseAngle, targetAngle, 2);
            imageAngle = baseAngle;
        }
    }
    ForegroundDrop(*this);
    // A dead rig has no ground test, so it spins and falls on past the floor.
    if (dead) {
        x += hSpeed;
        imageAngle += kbAngle;
        y += vSpeed;
        vSpeed += 0.4;
    }
    // width carries the facing in its sign, while height stays positive.
    width = dir * size;
    height = size;
}

void PlayerRig::onEndStep() {
    if (onGround && dust > 0) {
        --dust;
        if (step % 3 == 0)
            if (GameParticles* gp = FindParticles(world()))
                PartRange(world(), gp->ps, x, G(world()).groundPos - 2, gp->dust, 0, 180, 2);
    }
    imageXscale = dir;
}

void PlayerRig::onDraw() {
    // The rig's figure without a vehicle, the head always behind the torso front and the hat
    // drawn before the hair; all but the legs and the back weapon bob with the idle.
    engine::World& w = world();
    std::vector<RigPiece> behind, front;
    // headDepth is changed only for the two calls that gather the pieces and is then put back, so
    // drawing leaves the rig's own value as it was.
    const int keepHeadDepth = headDepth;
    headDepth = 1;
    RigPiecesBehind(*this, behind);
    RigPiecesFront(*this, front);
    headDepth = keepHeadDepth;
    const BodyLegs* legs = RigLegs(*this);
    const BodyHands* hands = RigHands(*this);
    const auto* backWeapon = hands ? w.get<RigWeapon>(hands->weapon1) : nullptr;
    const int hairSprite = w.sprites().find("sprite_face_features"), hatSprite = w.sprites().find("sprite_hats");
    // Writing the bound as i + 1 < size keeps an empty list from wrapping around, which size() - 1
    // would do.
    for (std::size_t i = 0; i + 1 < behind.size(); ++i)
        if (behind[i].sprite == hairSprite && behind[i + 1].sprite == hatSprite) std::swap(behind[i], behind[i + 1]);
    const auto lift = [&](std::vector<RigPiece>& pieces, bool mayBeBackWeapon) {
        for (RigPiece& p : pieces) {
            if (legs && p.sprite == legs->sprite) continue;
            // The back weapon is recognised by sprite and exact position, so another piece with
            // the same sprite elsewhere still bobs with the body.
            if (mayBeBackWeapon && backWeapon && p.sprite == backWeapon->sprite && p.x == backWeapon->x &&
                p.y == backWeapon->y) {
                // The wiggle follows the sign of the scale, so both facings stretch alike: with a
                // wiggle of 0.5, a scale of 1 becomes 1.5 and -1 becomes -1.5.
                p.xscale += p.xscale < 0 ? -iddleWiggle : iddleWiggle;
                continue;
            }
            p.y -= iddleWiggle;
        }
    };
    lift(behind, true);
    lift(front, false);
    engine::Renderer& r = w.renderer();
    for (const auto* list : {&behind, &front})
        for (const RigPiece& p : *list)
            if (p.sprite >= 0) r.drawSprite(p.sprite, p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, imageBlend);
}

engine::Instance& NetworkRigCreate(engine::World& w, double x, double y, std::string_view kind) {
    PlayerRig& rig = w.create<PlayerRig>(x, y);
    // Set after creation because onCreate gives the rig its default ID. With controllable false,
    // Steer is not run for it and the two functions below accept it.
    rig.controllable = false;
    rig.ID = std::string(kind);
    return rig;
}

bool NetworkRigSetKind(engine::Instance& target, std::string_view kind) {
    // The type is checked before the cast. Any other instance, or a rig that local keys steer, is
    // refused with false and left unchanged.
    auto* rig = target.is<PlayerRig>() ? static_cast<PlayerRig*>(&target) : nullptr;
    if (!rig || rig->controllable) return false;
    rig->ID = std::string(kind);
    rig->setup = false;
    EnemySetup(*rig);
    RigDress(*rig);
    return true;
}

bool NetworkRigMove(engine::Instance& target, double x, double y, int dir, double hSpeed, double vSpeed) {
    auto* rig = target.is<PlayerRig>() ? static_cast<PlayerRig*>(&target) : nullptr;
    if (!rig || rig->controllable) return false;
    rig->x = x;
    rig->y = y;
    // The facing is brought down to 1 or -1, with 0 counting as right, because dir is multiplied
    // into scale, lean and spin. A 0 would flatten the figure.
    rig->dir = dir < 0 ? -1 : 1;
    rig->hSpeed = hSpeed;
    rig->vSpeed = vSpeed;
    return true;
}

}  // namespace game
