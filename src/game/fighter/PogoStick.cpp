/*
 * Moves a weapon item between three states: flying under ProjectileFly, held, and lying on the
 * ground. Gravity-free flight pops it up and brings it back down until onStep stops it at the rest
 * height. The trail copies its weapon's place and angle during a live swing, and both pass their
 * meetings with flying items to WeaponHitsProjectile.
 */
#include "game/fighter/PogoStick.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/base/game.h"
#include "game/fighter/Player.h"
#include "game/fighter/items.h"
#include "game/fighter/weapons.h"

namespace game {

void PogoStick::onCreate() {
    ProjectileAxe::onCreate();
    engine::World& w = world();
    idx = 500;
    type = "melee";
    throwable = false;
    depth = -100;
    setSpeed(0);
    sprite = w.sprites().find("sprite_pogo");
    canBeReflected = false;
    alarm[kReflectAlarm] = 20;
    w.onCollision<PogoStick, ProjectileAxe>(&PogoStickTouchesItem);
}

void PogoStick::onAlarm(int index) {
    ProjectileAxe::onAlarm(index);
    if (index == kReflectAlarm) canBeReflected = true;
}

void PogoStick::onStep() {
    engine::World& w = world();
    // A lying weapon skips ProjectileFly, so the ignoreFor countdown and the tooFar test are
    // repeated here.
    if (lying && !inHand) {
        if (ignoreFor > 0) --ignoreFor;
        catchable = !safe;
        const auto* pig = static_cast<Player*>(w.nearest(x, y, engine::TypeOf<Player>()));
        tooFar = !pig || std::abs(x - pig->x) > 164;
        if (++lyingFor >= kLieFrames) destroy();
        return;
    }
    // Being picked up clears the count, so a weapon dropped again lies its full 600 frames.
    lying = false;
    lyingFor = 0;
    if (ProjectileFly(*this)) return;
    if (inHand) {
        if (damageEnemy) ++striketime;
        return;
    }
    // Falling back down from its pop, it comes to rest on the ground instead of through it.
    const double rest = G(w).ground - kRestAbove;
    // Direction stays 90 while ProjectileFly takes 0.5 off the speed a frame, so falling shows as
    // a negative speed and not as direction 270.
    if (direction() == 90 && speed() < 0 && y >= rest) {
        y = rest;
        setSpeed(0);
        lying = true;
        const engine::SpriteInfo* info = w.sprites().info(sprite);
        imageAngle = info && info->height > info->width ? 90 : 0;
    }
}

void PogoStick::onEndStep() {
    // A timeToBreak of 0 means no break is pending; 3 breaks the weapon at the third end step.
    if (timeToBreak > 0 && --timeToBreak == 0) ProjectileBreak(*this);
}

void PogoStickTouchesItem(PogoStick& self, ProjectileAxe& item) {
    if (self.live() && item.live()) WeaponHitsProjectile(self, item);
}

void PogoStickTrail::onCreate() {
    Attack::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_pogo_trail");
    visible = false;
    depth = -12;
    alarm[kShowAlarm] = 1;
    alarm[kLifeAlarm] = 15;
    w.onCollision<PogoStickTrail, ProjectileAxe>(&TrailTouchesItem);
}

void PogoStickTrail::onAlarm(int index) {
    if (index == kShowAlarm) visible = true;
    if (index == kLifeAlarm) destroy();
}

void PogoStickTrail::onStep() {
    engine::World& w = world();
    auto* weapon = w.get<Item>(projectile);
    // A weapon broken or gone leaves its trail to fade where it is.
    if (weapon && weapon->damageEnemy) {
        const bool close = SpriteIsOneOf(w, weapon->sprite, {"sprite_weapon_pirate_sword", "sprite_weapon_telescope"});
        const bool tight = SpriteIsOneOf(w, weapon->sprite, {"sprite_chainsaw", "sprite_chainsaw_swingable",
                                                        "sprite_weapon_fish", "sprite_rig_axe"});
        const double dist = close ? 15 : tight ? 8 : 30;
        // With imageAngle 0 the trail sits at 140 degrees, or 55 for the close and tight weapons;
        // a mirrored weapon gets 40 or 125.
        double a = weapon->imageAngle + 90 + ((close || tight) ? -35 : 50);
        if (weapon->imageXscale < 0) a = 180 - a;
        x = weapon->x + engine::LengthdirX(dist, a);
        y = weapon->y + engine::LengthdirY(dist, a);
        imageAngle = weapon->imageAngle;
        imageXscale = weapon->imageXscale;
    }
    imageAlpha = std::max(0.0, imageAlpha - alphaDec);
}

void TrailTouchesItem(PogoStickTrail& self, ProjectileAxe& item) {
    auto* weapon = self.world().get<ProjectileAxe>(self.projectile);
    // An item already reflected is left alone, so the trail does not turn it back again while they
    // overlap.
    if (!weapon || !weapon->live() || item.handle() == weapon->handle() || item.reflected) return;
    WeaponHitsProjectile(*weapon, item);
}

}  // namespace game
