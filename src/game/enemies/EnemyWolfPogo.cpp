/*
 * Bounces a wolf across the screen on its stick, carrying a separate damage box that is moved to
 * the stick's foot after every bounce step. Once past the room's edge it comes back in from a
 * fixed distance beside the pig. When onStick is false, the same onStep uses the shared wolf
 * functions to run and strike. Knockback, death, bounds and strikes go through those functions in
 * both states.
 */
#include "game/enemies/EnemyWolfPogo.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/enemies/PogoBox.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"

namespace game {

namespace {

void MakeBox(EnemyWolfPogo& self) {
    PogoBox& box = self.world().create<PogoBox>(self.x, self.y + 48);
    self.dmgBox = box.handle();
}

// At imageAngle 0 the angle is -90 degrees, which puts the box 48 px straight below, as MakeBox
// does. The sine is subtracted because y grows downward. A missing box is skipped.
void PlaceBox(EnemyWolfPogo& self) {
    auto* box = self.world().get<PogoBox>(self.dmgBox);
    if (!box) return;
    const double a = engine::DegToRad(self.imageAngle - 90);
    box->x = self.x + 48 * std::cos(a);
    box->y = self.y - 48 * std::sin(a);
    box->imageAngle = self.imageAngle;
    box->imageXscale = self.imageXscale;
}

void Face(EnemyWolfPogo& self, int dir) {
    self.dir = dir;
    self.imageXscale = dir;
}

}  // namespace

void EnemyWolfPogo::onCreate() {
    EnemyWolf::onCreate();
    engine::World& w = world();
    depth = -11;
    onStick = true;
    attackDistance = 196;
    canDrop = false;
    running = true;
    walking = canThrow = false;
    ID = "pogoWolf";
    sprite = w.sprites().find("sprite_wolf_pogo");
    imageSpeed = 0;
    const Player* pig = EnemyPig(*this);
    const bool fromLeft = x < 0;
    // Only the sign of the starting x matters when there is a pig: it picks the side, and the
    // distance is always 632 px.
    if (pig) x = pig->x + (fromLeft ? -632 : 632);
    Face(*this, fromLeft ? 1 : -1);
    MakeBox(*this);
    attackJumpSpeed = -11;
    baseJumpSpeed = -10;
    gY = G(w).groundPos - 24;
    y = gY;
}

// Here vSpeed is positive downward. From -10, gaining 0.5 a frame, the wolf rises 105 px in 20
// frames and is back at gY after 41. Within attackDistance it moves 1.5 times as fast and takes
// off at attackJumpSpeed.
void WolfPogoToPlayer(EnemyWolfPogo& self) {
    bool takeOff = false;
    if (self.distToPlayer > self.attackDistance) {
        self.x += self.hSpeed * self.dir;
        if (self.y >= self.gY) {
            self.vSpeed = self.baseJumpSpeed;
            takeOff = true;
        }
    } else {
        self.x += 1.5 * self.hSpeed * self.dir;
        if (self.y >= self.gY) self.vSpeed = self.attackJumpSpeed;
    }
    if (takeOff && self.vSpeed == -10) {
        self.imageAngle = 0;
        self.imageIndex = 0;
    } else if (self.vSpeed < 0) {
        self.imageAngle = -5 * self.dir;
        self.imageIndex = 1;
    } else {
        self.imageAngle = 5 * self.dir;
        self.imageIndex = 2;
    }
    self.y += self.vSpeed;
    self.vSpeed += 0.5;
}

void EnemyWolfPogo::onStep() {
    engine::World& w = world();
    const Player* pig = EnemyPig(*this);
    distToPlayer = pig ? std::abs(x - pig->x) : 999;
    ++step;
    if (dance) {
        imageSpeed = 0.1;
    } else if (!dead && !knockBack) {
        if (onStick) {
            if (pig) {
                WolfPogoToPlayer(*this);
            } else {
                // Nobody to bounce at: it comes down where it is and stays.
                y = gY;
                vSpeed = 0;
                imageAngle = 0;
                imageIndex = 0;
            }
            PlaceBox(*this);
            // Testing dir as well keeps a wolf that is on its way in from being moved again.
            const bool outLeft = x < -64 && dir == -1, outRight = x > w.roomWidth() + 64 && dir == 1;
            if (pig && (outLeft || outRight)) {
                x = pig->x + (outLeft ? -632 : 632);
                Face(*this, outLeft ? 1 : -1);
                y = gY;
                vSpeed = 0;
                if (!w.exists(dmgBox)) MakeBox(*this);
            }
        } else {
            // Off the stick it needs the plain wolf's ground line and reach, since onCreate set
            // both for bouncing.
            gY = baseGroundPos;
            attackDistance = 96;
            if (!pig) {
                imageIndex = wolfFrame::kHold;
                imageSpeed = 0;
            } else {
                if (distToPlayer > 96) {
                    WolfMoveToPlayer(*this);
                } else if (!attack) {
                    WolfBeginStrike(*this);
                }
                WolfPrepareToDraw(*this);
            }
        }
    }

    if (dead || knockBack) {
        // A set deathFrame makes the body keep its current sheet instead of changing to the dead
        // wolf's.
        WolfFallRules fall;
        fall.landing = WolfFallRules::Landing::Pogo;
        fall.deathGrav = 1;
        fall.deathDepth = false;
        fall.deathFrame = wolfFrame::kPogoDead;
        WolfKnockbackStep(*this, fall);
    }
    if (WolfLeavesAndBounds(*this)) return;
    WolfStrikeStep(*this, pig);
}

}  // namespace game
