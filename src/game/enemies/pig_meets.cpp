#include "game/enemies/pig_meets.h"

#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyStrike.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/Firework.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/ProjectileBomb.h"
#include "game/fighter/health.h"
#include "game/fighter/items.h"
#include "game/progress/progress.h"

namespace game {

namespace {

// The enemy's part of the pig's throw: knocked back at kbSpeed, and a rat no longer clings.
void ThrownOffThePig(Character& thrown, double kbSpeed) {
    if (thrown.is<Enemy>()) {
        auto& enemy = static_cast<Enemy&>(thrown);
        enemy.kbSpeed = kbSpeed;
        enemy.knockBack = true;
    }
    if (thrown.is<EnemyWolfRat>()) {
        auto& rat = static_cast<EnemyWolfRat&>(thrown);
        rat.thrown = true;
        rat.hookedToPlayer = false;
    }
}

// A rig's head stands for its body: what touches the head meets the body, through the same
// handler (and so the same once-per-blow guards) as a touch of the body itself.
template <class Self, void (*Meet)(Self&, Enemy&)>
void TouchesHead(Self& self, BodyHead& head) {
    if (BodyCore* body = head.body()) Meet(self, *body);
}

}  // namespace

void EnemyFightHooks(Game& g) {
    auto& up = g.upward;
    up.enemyType = engine::TypeOf<Enemy>();
    up.throwHooked = &ThrownOffThePig;
    up.enemiesRevive = &EnemiesRevive;
    // Registered once, ahead of every instance (the fighter's create events cannot: these
    // name enemies). A route acts only once both sides exist, and no pair of instance types
    // these serve has a second route, so registering early changes no handler order.
    g.onCollision<ProjectileAxe, Enemy>(&ProjectileTouchesEnemy);
    g.onCollision<ProjectileBomb, ProjectileAxe>(&BombTouchesItem);
    g.onCollision<ProjectileAxe, BodyHead>(&TouchesHead<ProjectileAxe, &ProjectileTouchesEnemy>);
    g.onCollision<PogoStick, Enemy>(&PogoStickTouchesEnemy);
    g.onCollision<PogoStick, BodyHead>(&TouchesHead<PogoStick, &PogoStickTouchesEnemy>);
    g.onCollision<PogoStick, Vehicle>(&PogoStickTouchesVehicle);
    g.onCollision<PogoStickTrail, Enemy>(&TrailTouchesEnemy);
    g.onCollision<PlayerStrike, EnemyWolf>(&PlayerStrikeHitsWolf);
    g.onCollision<Player, EnemyStrike>(&PlayerTouchesStrike);
    g.onCollision<Player, Firework>(&PlayerTouchesRocket);
    g.onCollision<Player, Vehicle>(&PlayerTouchesVehicle);
}

// --- the pig's things on enemies ---

void ProjectileHitsEnemy(ProjectileAxe& self, Enemy& enemy) {
    engine::World& w = self.world();
    const double d = self.direction();
    self.dir = (d > 90 && d < 270) ? -1 : 1;
    const bool straightUp = d == 90;
    if ((self.safe || self.catchable) && !enemy.dead && !straightUp) {
        self.safe = false;
        if (SpriteIsOneOf(w, self.sprite, {"sprite_rig_basket"})) {
            EnemyTakesHit(enemy, self);
            // A rig wears it on its head; any other wolf as its own hat.
            BodyHead* head = enemy.is<BodyCore>() ? RigHead(static_cast<BodyCore&>(enemy)) : nullptr;
            if (head) head->hat = 4;
            else enemy.hat = 4;
            RunStatIncrease(w, "stat_baskethat");
            Achieve(w, "a_basket_hat");
            self.destroy();
            return;
        }
        EnemyTakesHit(enemy, self);
        StickProjectile(enemy, self);
        if (self.bounce) {
            self.bounced = true;
            self.setDirection(90);
            self.setSpeed(10);
            self.catchable = false;
            self.ignorable = true;
        } else {
            self.destroy();
        }
        return;
    }
    auto* rat = enemy.is<EnemyWolfRat>() ? static_cast<EnemyWolfRat*>(&enemy) : nullptr;
    if (rat && (rat->hookedToPlayer || rat->thrown) && !self.bounced) {
        rat->hp -= 8;
        EnemyTakesHit(*rat, self);
        StickProjectile(*rat, self);
        self.destroy();
    }
}

void ProjectileTouchesEnemy(ProjectileAxe& self, Enemy& enemy) {
    if (self.inHand || !EnemyCanBeHitBy(enemy, self)) return;
    ProjectileHitsEnemy(self, enemy);
}

void WeaponHitsEnemy(ProjectileAxe& self, Enemy& enemy) {
    engine::World& w = self.world();
    if (self.reflected) {
        ProjectileHitsEnemy(self, enemy);
        return;
    }
    if (!self.damageEnemy || enemy.lastHitId.isInstance(self.handle()) || enemy.strikeCounter == self.strikes) return;
    if (!enemy.dead) {
        if (enemy.handle() == self.lastOwner && enemy.ID == "skaterWolf") Achieve(w, "a_skateboard");
        if (const Player* pig = w.first<Player>(); pig && self.x != pig->x) self.dir = self.x > pig->x ? 1 : -1;
        --self.uses;
        enemy.lastHitId = HitKey::Of(self.handle());
        enemy.strikeCounter = self.strikes;
        enemy.alarm[Enemy::kLastIdAlarm] = 10;
        EnemyTakesHit(enemy, self);
    }
    EnemyKnockback(enemy, self);
    if (self.uses <= 0) ProjectileShouldBreak(self);
}

void PogoStickTouchesEnemy(PogoStick& self, Enemy& enemy) {
    if (!self.live() || !EnemyCanBeHitBy(enemy, self)) return;
    if (self.inHand) WeaponHitsEnemy(self, enemy);
    else ProjectileHitsEnemy(self, enemy);
}

void PogoStickTouchesVehicle(PogoStick& self, Vehicle& vehicle) {
    engine::World& w = self.world();
    if (!self.live() || !self.inHand || !self.damageEnemy || vehicle.destroyed() || vehicle.dead) return;
    if (vehicle.autonomous) {
        VehicleGetsHit(w.get(self.owner), &self, vehicle);
        return;
    }
    // A ridden vehicle takes the blow for its rider, unless the weapon broke on it.
    auto* rider = w.get<Enemy>(vehicle.owner);
    if (vehicle.absorbHits && rider && !self.broken) VehicleAbsorbsHit(*rider, self);
}

void TrailTouchesEnemy(PogoStickTrail& self, Enemy& enemy) {
    auto* weapon = self.world().get<ProjectileAxe>(self.projectile);
    if (!weapon || !weapon->live()) return;
    // The trail is its weapon's swing: a shield that takes the weapon's blow takes the
    // trail's, or the rider behind it would be hit by the swing that cracked it.
    if (VehicleAbsorbsHit(enemy, *weapon)) return;
    WeaponHitsEnemy(*weapon, enemy);
}

void PlayerStrikeHitsWolf(PlayerStrike& strike, EnemyWolf& wolf) {
    if (!strike.live()) return;
    if (wolf.is<BodyCore>()) {
        PlayerStrikeHitsRig(strike, static_cast<BodyCore&>(wolf), false);
        return;
    }
    if (wolf.dead || wolf.hookedToPlayer || wolf.lastHitIndex == strike.idx) return;
    EnemyTakesHit(wolf, strike);
    wolf.lastHitIndex = strike.idx;
    wolf.alarm[Enemy::kLastIndexAlarm] = 10;
    strike.destroy();
}

// --- the enemies on the pig ---

void PlayerTouchesStrike(Player& self, EnemyStrike& strike) {
    if (strike.ignoreDuck && self.duck) return;
    if (strike.idx == 300 && self.duck) return;
    if (!strike.active) return;
    if (EnemyStrikeOwnerInKnockback(strike)) return;
    // A rat clinging to the pig takes the blow for him.
    if (RatTakesStrikeFor(self, strike)) return;
    PlayerTakesHit(self, strike);
    if (strike.kbPlayer) PlayerJump(self, strike.kbForce);
    strike.destroy();
}

void PlayerTouchesRocket(Player& self, Firework& rocket) {
    if (rocket.hadCollision || self.dead) return;
    self.vSpeed = 16;
    self.knockBack = true;
    PlayerTakesHit(self, rocket);
    rocket.hadCollision = true;
    RocketExplode(rocket, rocket.x, rocket.y, 8);
    RocketThrowRider(rocket, true);
}

void PlayerTouchesVehicle(Player& self, Vehicle& vehicle) {
    // Only a fighter coming down on top of it, faster than gravity alone would.
    if (!vehicle.knocksPlayer || vehicle.dead || self.dead) return;
    if (!(self.y < vehicle.y && self.vSpeed < -self.grav)) return;
    engine::World& w = self.world();
    if (self.slam) {
        ShowPow(self, vehicle.x, vehicle.y);
        PlaySoundAtGain(w, "snd_break", 0.4);
        PlaySoundAtGain(w, "snd_explode", 0.05);
        MakeBoom(w, vehicle.x, vehicle.y, 1, 0);
        if (Enemy* rider = w.get<Enemy>(vehicle.owner)) {
            rider->ignoreHits = 10;
            rider->act = "idle";
            rider->stunTime = 35;
            rider->dir = -self.dir;
            rider->kbAngle = rider->dir * 6;
            RigKnockback(*rider, self.dir * 7, -9);
        }
        vehicle.destroy();
    } else {
        PlayerJump(self, 8);
        self.canJump = true;
    }
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.07);
}

// --- a carried bomb ---

void BombTouchesItem(ProjectileBomb& self, ProjectileAxe& other) {
    if (self.dropped || !self.live()) return;
    if (!other.throwable || !other.passedPlayer || !other.damageEnemy) return;
    engine::World& w = self.world();
    if (!w.mixer().isPlaying("snd_explode")) PlaySoundAtGain(w, "snd_explode", 0.2);
    MakeBoom(w, self.x, self.y, 1, 3);
    if (auto* carrier = w.get<Enemy>(self.owner)) {
        carrier->dead = true;
        ShowPow(*carrier, carrier->x, carrier->y);
        carrier->destroy();
    } else if (auto* parrot = w.get<Vehicle>(self.owner)) {
        parrot->dead = true;
        ShowPow(*parrot, parrot->x, parrot->y);
        parrot->destroy();
    }
    self.owner = engine::noone;
    self.destroy();
}

}  // namespace game
