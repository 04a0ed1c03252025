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

namespace game {

namespace {

void Feathers(VehicleParrot& self, int count) {
    engine::World& w = self.world();
    if (GameParticles* p = FindParticles(w)) PartCircle(w, p->ps, self.x, self.y, p->feathers, count);
}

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
    hSpeed = std::min(5.0, hSpeed + 0.5);
    x += hSpeed * dir;
    y = G(w).groundPos - altitude + 10 * std::sin(step * 0.1);
    imageXscale = dir;
    const Player* pig = w.first<Player>();
    if (pig && !pig->dead) {
        const engine::View& v = w.view();
        if ((dir == 1 && x > v.x + v.w) || (dir == -1 && x < v.x)) {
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
    ParrotDropBomb(*this);
}

void VehicleParrot::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    // The far wing, the body, the near wing: both flap about the shoulder.
    const int wing = w.sprites().find("sprite_parrot_wing");
    const double a = imageAngle + wingAngle * dir;
    const double sx = x - 6 * dir, sy = y - 10;
    r.drawSprite(wing, 0, sx + 8 * dir, sy - 2, imageXscale, 1, a - 15 * dir, imageBlend);
    drawSelf();
    r.drawSprite(wing, 0, sx, sy, imageXscale, 1, a, imageBlend);
}

void ParrotGrabBomb(VehicleParrot& self) {
    if (self.world().get(self.bomb)) return;
    ++self.bombsTaken;
    self.hSpeed = 0;
}

void ParrotCarryBomb(VehicleParrot& self) { (void)self; }

void ParrotDropBomb(VehicleParrot& self) {
    if (!self.world().get(self.bomb)) return;
    self.hSpeed = 0;
    self.bomb = engine::noone;
}

void ParrotDies(VehicleParrot& self) {
    self.dead = true;
    ParrotDropBomb(self);
    Feathers(self, 9);
}

void ParrotTouchesStrike(VehicleParrot& self, PlayerStrike& strike) {
    if (self.dead) return;
    VehicleGetsHit(self.world().get(strike.player), &strike, self);
}

}  // namespace game
