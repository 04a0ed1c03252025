/*
 * Flies a parrot across the view with a bomb that it lets go when the pig is near. At the view's
 * edge it turns and takes a new bomb, until its third has been taken and it leaves. A punch
 * reaches ParrotDies by way of VehicleGetsHit, after which the step only lets it fall. The `bomb`
 * handle and the bomb's `owner` together tell whether the parrot still holds it, and the grab,
 * carry and drop functions keep to that.
 */
#include "game/enemies/VehicleParrot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/ProjectileBomb.h"

namespace game {

namespace {

void Feathers(VehicleParrot& self, int count) {
    engine::World& w = self.world();
    if (GameParticles* p = FindParticles(w)) PartCircle(w, p->ps, self.x, self.y, p->feathers, count);
}

// Without a Config this is 0, which holds the wings and tilt still.
double Ticker(engine::World& w) {
    const Config* cfg = FindConfig(w);
    return cfg ? static_cast<double>(cfg->ticker.step) : 0;
}

}  // namespace

void VehicleParrot::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_vehicle_parrot");
    imageSpeed = 0;
    depth = -30;
    autonomous = countAsEnemy = true;
    hSpeed = 0;
    dir = x > w.roomWidth() / 2.0 ? -1 : 1;
    y = G(w).groundPos - altitude;
    ParrotGrabBomb(*this);
    w.onCollision<VehicleParrot, PlayerStrike>(&ParrotTouchesStrike);
}

void VehicleParrot::onStep() {
    engine::World& w = world();
    ++step;
    // The dead parrot is pulled down at up to 14 a frame and spins at least 4 degrees a frame. The
    // return matters: the flight code below would set `y` back to its altitude.
    if (dead) {
        if (step % 5 == 0) Feathers(*this, 1);
        motionAdd(270, 0.495);
        if (speed() > 14) setSpeed(14);
        imageAngle += std::max(4.0, speed());
        const engine::View& v = w.view();
        if (y > v.y + v.h + 64) {
            DropLeaves(*this);
            destroy();
        }
        return;
    }
    const double t = Ticker(w);
    wingAngle = 30 * std::sin(t * 0.3);
    imageAngle = 10 * std::sin(t * 0.075);
    // Regains full speed in ten steps after a grab or a drop has set it to 0.
    hSpeed = std::min(5.0, hSpeed + 0.5);
    x += hSpeed * dir;
    // Worked out afresh each step, so it bobs between 254 and 274 px above the ground.
    y = G(w).groundPos - altitude + 10 * std::sin(step * 0.1);
    imageXscale = dir;
    const Player* pig = w.first<Player>();
    // With no living pig it does not turn back but flies on.
    if (pig && !pig->dead) {
        if (VehiclePastViewEdge(*this)) {
            // The first bomb is taken on creation, so dropping each one gives turns with 1 and 2
            // taken, and at the third edge it leaves.
            if (bombsTaken < 3) {
                dir = -dir;
                countAsEnemy = false;
                ParrotGrabBomb(*this);
            } else {
                quiet = true;
                destroy();
                return;
            }
        }
    }
    if (pig && std::abs(pig->x - x) < dropDistance)
        ParrotDropBomb(*this);
    else
        ParrotCarryBomb(*this);
}

void VehicleParrot::onDestroy() {
    Vehicle::onDestroy();
    if (!quiet) Feathers(*this, 9);
    // Lets a bomb still held fall free instead of leaving it with an owner that is gone.
    ParrotDropBomb(*this);
}

void VehicleParrot::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    // The far wing, the body, the near wing: both flap about the shoulder.
    const int wing = w.sprites().find("sprite_parrot_wing");
    // Multiplying angles and offsets by `dir` mirrors the wings when it flies left.
    const double a = imageAngle + wingAngle * dir;
    const double sx = x - 6 * dir, sy = y - 10;
    r.drawSprite(wing, 0, sx + 8 * dir, sy - 2, imageXscale, 1, a - 15 * dir, imageBlend);
    drawSelf();
    r.drawSprite(wing, 0, sx, sy, imageXscale, 1, a, imageBlend);
}

void ParrotGrabBomb(VehicleParrot& self) {
    engine::World& w = self.world();
    // A bomb still in the claws is kept and not counted again.
    if (w.get(self.bomb)) return;
    ++self.bombsTaken;
    self.hSpeed = 0;
    ProjectileBomb& bomb = w.create<ProjectileBomb>(self.x, self.y);
    bomb.setDirection(270);
    bomb.setSpeed(0);
    bomb.owner = bomb.lastOwner = self.handle();
    // Nonzero, this keeps BombTouchesVehicle from blowing up the parrot with its own bomb.
    bomb.ignoreFor = 60;
    self.bomb = bomb.handle();
}

void ParrotCarryBomb(VehicleParrot& self) {
    engine::World& w = self.world();
    auto* bomb = w.get<ProjectileBomb>(self.bomb);
    if (!bomb) return;
    if (bomb->owner != self.handle()) {
        // Caught or set off: no longer the parrot's.
        self.bomb = engine::noone;
        return;
    }
    // Both cases hang the bomb 64 px away, about 63 below and 11 behind: 260 degrees facing right,
    // 280 facing left.
    const double a = self.dir == 1 ? self.imageAngle + 260 : self.imageAngle - 80;
    bomb->x = self.xprevious + engine::LengthdirX(64, a);
    bomb->y = self.yprevious + engine::LengthdirY(64, a);
    bomb->depth = self.depth - 1;
    bomb->imageAngle = 5 * std::sin(self.step * 0.1);
    // Set back to 5 on each carrying step, so the alarm cannot run out in the claws.
    bomb->alarm[ProjectileBomb::kArmAlarm] = 5;
}

void ParrotDropBomb(VehicleParrot& self) {
    engine::World& w = self.world();
    auto* bomb = w.get<ProjectileBomb>(self.bomb);
    // Cleared before the ownership test, so repeated calls while the pig is in range do nothing,
    // not even slow the parrot.
    self.bomb = engine::noone;
    if (!bomb || bomb->owner != self.handle()) return;
    self.hSpeed = 0;
    bomb->dropped = true;
    bomb->rotSpeed = -5 * self.dir;
    bomb->setSpeed(2);
    bomb->setDirection(self.dead ? 90 : 270);
    bomb->grav = 0.22;
    bomb->catchable = true;
    bomb->owner = engine::noone;
}

void ParrotDies(VehicleParrot& self) {
    // Set before the drop, which reads it to toss the bomb up instead of down.
    self.dead = true;
    ParrotDropBomb(self);
    Feathers(self, 9);
}

void ParrotTouchesStrike(VehicleParrot& self, PlayerStrike& strike) {
    if (self.dead) return;
    VehicleGetsHit(self.world().get(strike.player), &strike, self);
}

}  // namespace game
