/*
 * Flies, marks and removes thrown items. ProjectileFly does the work of a frame: it counts the
 * timers down, moves the item by its direction, and keeps catchable, ignorable and tooFar up to
 * date against the nearest pig. The marker drawing reads those same flags. Derived items call the
 * base onCreate first and then overwrite its values.
 */
#include "game/fighter/ProjectileAxe.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/base/Platform.h"
#include "game/base/shadow_caster.h"
#include "game/fighter/Player.h"
#include "game/fighter/items.h"
#include "game/progress/progress.h"

namespace game {

namespace {

// A small shadow on the ground under an item in flight or lying there; one in a hand has
// its holder's.
std::optional<ShadowSpot> AxeShadow(engine::Instance& inst) {
    const auto& item = static_cast<const ProjectileAxe&>(inst);
    if (item.inHand || !item.visible) return std::nullopt;
    ShadowInput in;
    in.x = item.x;
    in.y = item.y;
    in.ground = G(item.world()).ground;
    return ShadowOf(ShadowKind::Axe, in);
}

}  // namespace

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
    w.onCollision<ProjectileAxe, Platform>([](ProjectileAxe& a, Platform&) { ProjectileTouchesPlatform(a); });
    ShadowCasterAdd<ProjectileAxe>(w, AxeShadow);
    // Creators set the picture after creation.
    alarm[kStuckAlarm] = 2;
}

void ProjectileAxe::onAlarm(int index) {
    // A stuckSprite the creator has set itself is kept; -1 means still unset.
    if (index == kStuckAlarm && stuckSprite == -1) stuckSprite = ProjectileStuckSprite(world(), sprite);
}

// Steps one of three motions by direction: level flight at exactly 0 or 180, a gravity-free pop at
// 90, and a free arc otherwise. On true the item has been destroyed, so a caller with more to do
// must stop there.
bool ProjectileFly(ProjectileAxe& self) {
    engine::World& w = self.world();
    if (self.destroyIn > 0 && --self.destroyIn == 0) {
        self.destroy();
        return true;
    }
    if (self.ignoreFor > 0) --self.ignoreFor;
    if (self.inHand) {
        const Player* holder = w.get<Player>(self.owner);
        // Both sides must agree: the holder has to exist and its projectile has to be this item,
        // or the item drops.
        if (!holder || !(holder->projectile == self.handle())) {
            // Its holder is gone.
            ItemFallFromHand(self);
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
            // How far the item has flown beyond the pig, signed by its course: flying left at x
            // 390 past a pig at 400 gives 10, more than 8.
            auto pastBy = [&](double n) { return (self.x - pig->x) * self.dir > n; };
            const bool thrownByPig = self.thrower == pig->handle();
            // The first frame past the pig makes the item catchable and may count a dodge; from
            // the next frame the else branch runs and makes it ignorable beyond 96.
            if (!self.catchable && !self.safe && pastBy(8) && !thrownByPig) {
                self.catchable = true;
                if (self.enemyThrow && !self.reflected && !self.dodged) {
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
        // The speed runs through zero and below, so the item rises, slows and falls without its
        // direction changing.
        self.setSpeed(self.speed() - 0.5);
        self.catchable = true;
        self.indAngle -= self.indRotSpeed;
        if (self.depthSwitch && std::abs(self.speed()) < 1 && Cfg(w).choice.level == Level::City) {
            Achieve(w, "a_shield_knock");
            PlaySoundAtGain(w, "snd_shield", 0.2);
            self.depth = 101;
            self.depthSwitch = false;
        }
    } else {
        self.imageAngle -= (self.autoRotation ? self.speed() + 4 : self.rotSpeed) * self.dir;
        if (self.grav != 0) self.motionAdd(270, self.grav);
        const double line = G(w).ground + self.groundOff;
        if (self.bounceOffGround && self.y > line && self.vspeed() > 0) {
            self.y = line;
            // Works out to minus the direction, which flips the vertical part: 300 becomes -300,
            // that is 60. The vspeed test above keeps a rising item from being flipped back down.
            self.setDirection(2 * 90 - self.direction() - 180);
            self.setSpeed(self.speed() * 0.9);
            // Equality starts the countdown once; later bounces do not restart it.
            if (++self.bounces == self.maxBounces) self.destroyIn = self.bounceDestroyDelay;
        }
    }
    // Applied after the flight branches because level flight may just have rewritten ignorable.
    if (self.forceIgnore) self.ignorable = true;
    self.tooFar = !pig || std::abs(self.x - pig->x) > 164;
    if (self.ignoreFor == 0) {
        const engine::View& v = w.view();
        const bool outside = self.x < v.x - self.boundMargin || self.x > v.x + v.w + self.boundMargin;
        // Falling 64 below the room removes the item even when destroyAtBounds is off.
        if ((self.destroyAtBounds && outside) || self.y > w.roomHeight() + 64) {
            self.destroy();
            return true;
        }
    }
    return false;
}

void ProjectileAxe::onStep() { ProjectileFly(*this); }

int ProjectileMarkerFrame(const ProjectileAxe& self) {
    // The tests run in order, so an ignorable item shows nothing even when it is catchable and
    // near.
    if (self.ignorable || self.inHand) return -1;
    if (self.catchable && !self.tooFar) return 1;
    if (!self.safe && !self.catchable) return 0;
    return -1;
}

void ProjectileDrawMarker(ProjectileAxe& self) {
    const int frame = ProjectileMarkerFrame(self);
    engine::World& w = self.world();
    const int marker = w.sprites().find("sprite_axe_indicators");
    if (frame < 0 || marker < 0) return;
    w.renderer().drawSprite(marker, frame, self.x, self.y, 1, 1, self.indAngle, engine::kWhite, 0.7);
}

void ProjectileAxe::onDraw() {
    ProjectileDrawMarker(*this);
    drawSelf();
}

void ProjectileTouchesPlatform(ProjectileAxe& self) {
    if (self.inHand) return;
    engine::World& w = self.world();
    const double d = self.direction();
    // Once turned to 90 the item no longer passes this test, so a lasting overlap knocks it up a
    // single time.
    if (self.bounceOffWalls && d != 90 && d != 270) {
        self.depth = self.dropDepth;
        self.setDirection(90);
        self.imageXscale = self.imageYscale = 1.1;
        ShowPow(self, self.x, self.y - 16);
        PlaySoundAtGain(w, "snd_punch", 0.1);
    }
    if (self.destroyAtPlatform && self.ignoreFor == 0) self.destroy();
}

void PogoBlade::onCreate() {
    ProjectileAxe::onCreate();
    depth = -101;
    sprite = world().sprites().find("sprite_pogo_blade");
    // A held weapon may deflect it only from its fifth frame.
    canBeReflected = false;
    alarm[kReflectAlarm] = 5;
}

void PogoBlade::onAlarm(int index) {
    ProjectileAxe::onAlarm(index);
    if (index == kReflectAlarm) canBeReflected = true;
}

void PogoHandle::onCreate() {
    ProjectileAxe::onCreate();
    depth = -101;
    sprite = world().sprites().find("sprite_pogo_handle");
}

void PogoStickHitbox::onCreate() {
    Attack::onCreate();
    idx = 500;
    depth = -100;
    // The blow is removed after two frames.
    alarm[0] = 2;
}

void PogoStickHitbox::onAlarm(int index) {
    if (index == 0) destroy();
}

}  // namespace game
