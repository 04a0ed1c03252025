/*
 * Sets up a bomb's flight for ProjectileFly, which bounces it and starts the fuse in destroyIn at
 * the second bounce. When that runs out the item is destroyed, and onDestroy turns the removal
 * into the blast. Drawing blinks the picture while the fuse burns and keeps a sparkle at its end.
 */
#include "game/fighter/ProjectileBomb.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"

namespace game {

void ProjectileBomb::onCreate() {
    ProjectileAxe::onCreate();
    engine::World& w = world();
    depth = -25;
    isExplosive = true;
    dmg = 10;
    bounceDestroyDelay = kFuse;
    rotSpeed = 0;
    autoRotation = false;
    bounceOffGround = true;
    maxBounces = 2;
    groundOff = -32;
    boundMargin = 32;
    destroyAtPlatform = false;
    sprite = w.sprites().find("sprite_bomb");
    // Switches off the stuck picture lookup that ProjectileAxe::onCreate has just armed.
    alarm[kStuckAlarm] = -1;
    // Its carrier re-arms this every frame it holds the bomb: it counts from the release.
    alarm[kArmAlarm] = 5;
}

void ProjectileBomb::onAlarm(int index) {
    ProjectileAxe::onAlarm(index);
    if (index == kArmAlarm) {
        lastOwner = engine::noone;
        destroyAtPlatform = true;
    }
}

void ProjectileBomb::onDestroy() {
    // Removal by other routes, such as leaving the bounds, sets it off too; throwDestroy is the
    // one exception.
    if (!throwDestroy) BombGoOff(*this);
}

void BombGoOff(ProjectileBomb& self) {
    engine::World& w = self.world();
    // The reach is a square, not a circle: a pig 100 off on both axes is hit, though about 141
    // away.
    if (Player* pig = w.first<Player>();
        pig && !self.damageEnemy && std::abs(pig->x - self.x) < self.dangerDist &&
        std::abs(pig->y - self.y) < self.dangerDist) {
        if (self.inHand && pig->projectile == self.handle()) {
            pig->hasProjectile = false;
            pig->projectile = engine::noone;
            // The empty hand goes back to the rest pose, as after a drop.
            pig->stanceReset = 5;
            pig->alarm[Player::kStanceAlarm] = 5;
        }
        PlayerTakesHit(*pig, self);
        const double toward = engine::PointDirection(pig->x, pig->y, self.x, self.y);
        ShowPow(*pig, pig->x + engine::LengthdirX(64, toward), pig->y + engine::LengthdirY(64, toward));
    }
    PlaySoundAtGain(w, "snd_explode", 0.2);
    MakeBoom(w, self.x, self.y, 1, 3);
}

void ProjectileBomb::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    ++step;
    // The fuse burns: the frame blinks every `blink` drawn frames.
    const int frame = destroyIn > 0 ? (step / blink) % 2 : 0;
    r.drawSprite(sprite, frame, x, y, imageXscale, imageYscale, imageAngle, imageBlend, imageAlpha);
    if (!drawSparkle) return;
    const int sparkle = w.sprites().find("sprite_bomb_sparkle");
    if (sparkle < 0) return;
    // With sparkleUpdate 4 this picks anew at steps 1, 5 and 9; the step 1 test matters for an
    // interval of 1, whose remainder is never 1.
    if (step % sparkleUpdate == 1 || step == 1) {
        engine::Random& rnd = w.random();
        sparkleScale = rnd.choose({0.8, 0.9, 1.0, 1.1}) * rnd.choose({-1.0, 1.0});
        sparkleAngle = rnd.random(360);
    }
    // A mirrored bomb has its fuse end on the other side: at angle 0 the sparkle goes 64 to the
    // left.
    const double along = imageXscale < 0 ? imageAngle - 180 : imageAngle;
    r.drawSprite(sparkle, 0, x + engine::LengthdirX(64, along), y + engine::LengthdirY(64, along), sparkleScale,
                 sparkleScale, sparkleAngle);
}

}  // namespace game
