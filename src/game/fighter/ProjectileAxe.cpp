#include "game/fighter/ProjectileAxe.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/fighter/items.h"
#include "game/progress/progress.h"

namespace game {

void ProjectileAxe::onCreate() {
    Item::onCreate();
    engine::World& w = world();
    depth = -100;
    setDirection(180);
    setSpeed(6);
    throwable = true;
    dmg = 2;
    idx = 100;
    bounced = false;
    sprite = w.sprites().find("sprite_axe_new");
    w.onCollision<ProjectileAxe, Enemy>(&ProjectileTouchesEnemy);
    // Creators set the picture after creation.
    alarm[kStuckAlarm] = 2;
}

void ProjectileAxe::onAlarm(int index) {
    if (index == kStuckAlarm && stuckSprite == -1) stuckSprite = ProjectileStuckSprite(world(), sprite);
}

bool ProjectileFly(ProjectileAxe& self) {
    engine::World& w = self.world();
    if (self.destroyIn > 0 && --self.destroyIn == 0) {
        self.destroy();
        return true;
    }
    if (self.ignoreFor > 0) --self.ignoreFor;
    if (self.inHand) {
        const Player* holder = w.get<Player>(self.owner);
        if (!holder || !(holder->projectile == self.handle())) {
            self.inHand = false;
            self.owner = engine::noone;
        }
        return false;
    }
    const auto* pig = static_cast<Player*>(w.nearest(self.x, self.y, engine::TypeOf<Player>()));
    if (self.delayIgnorable > 0 && --self.delayIgnorable == 0) self.ignorable = false;

    const double d = self.direction();
    if (d == 0 || d == 180) {
        self.dir = d == 0 ? 1 : -1;
        self.imageXscale = self.dir;
        self.imageAngle -= (self.speed() + 4) * self.dir;
        if (pig) {
            auto pastBy = [&](double n) { return (self.x - pig->x) * self.dir > n; };
            const bool thrownByPig = self.thrower == pig->handle();
            if (!self.catchable && !self.safe && pastBy(8) && !thrownByPig) {
                self.catchable = true;
                if (self.enemyThrow && !self.dodged) {
                    self.dodged = true;
                    RunStatIncrease(w, "stat_projectiles_dodged");
                }
            } else {
                self.ignorable = pastBy(96);
            }
        }
        self.indAngle += self.indRotSpeed;
    } else if (d == 90 && self.grav == 0) {
        self.imageAngle += self.rotSpeed;
        self.setSpeed(self.speed() - 0.5);
        self.catchable = true;
        self.indAngle -= self.indRotSpeed;
    } else {
        self.imageAngle -= (self.autoRotation ? self.speed() + 4 : self.rotSpeed) * self.dir;
        if (self.grav != 0) self.motionAdd(270, self.grav);
    }
    if (self.forceIgnore) self.ignorable = true;
    self.tooFar = !pig || std::abs(self.x - pig->x) > 164;
    if (self.ignoreFor == 0) {
        const engine::View& v = w.view();
        const bool outside = self.x < v.x - self.boundMargin || self.x > v.x + v.w + self.boundMargin;
        if ((self.destroyAtBounds && outside) || self.y > w.roomHeight() + 64) {
            self.destroy();
            return true;
        }
    }
    return false;
}

void ProjectileAxe::onStep() { ProjectileFly(*this); }

void ProjectileAxe::onDraw() {
    engine::World& w = world();
    if (!ignorable && !inHand) {
        const int marker = w.sprites().find("sprite_axe_indicators");
        if (marker >= 0 && catchable && !tooFar)
            w.renderer().drawSprite(marker, 1, x, y, 1, 1, indAngle, engine::kWhite, 0.7);
        else if (marker >= 0 && !safe && !catchable)
            w.renderer().drawSprite(marker, 0, x, y, 1, 1, indAngle, engine::kWhite, 0.7);
    }
    drawSelf();
}

}  // namespace game
