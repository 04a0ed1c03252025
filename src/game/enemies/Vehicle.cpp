/*
 * Ties an enemy rider to a vehicle and lets the vehicle take blows, deal them and be drawn along
 * with its rider. The tie is kept on both sides, as the vehicle's `owner` and as the rider's
 * `vehicle` handle plus `hookedToVehicle`, so it is made in HookToVehicle and undone in
 * UnhookFromVehicle. A blow aimed at the rider passes through VehicleAbsorbsHit, which may wear
 * down `hp` and break the vehicle. The carry and draw hooks find the vehicle through RiderVehicle
 * and do nothing for an enemy without one. Children build on VehicleRoll, VehicleKeepHitbox and
 * the edge tests in their own steps.
 */
#include "game/enemies/Vehicle.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/Camera.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/shadow_caster.h"
#include "game/base/sound.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/VehicleBarrel.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/VehicleShield.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/hits.h"
#include "game/fighter/Item.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileBomb.h"
#include "game/fighter/items.h"
#include "game/fighter/ProjectileAxe.h"

namespace game {

namespace {

// The facing a strike carries (the pig's strikes and items have one).
int StrikeDir(const engine::Instance& strike) {
    if (strike.is<PlayerStrike>()) return static_cast<const PlayerStrike&>(strike).dir;
    if (strike.is<Item>()) return static_cast<const Item&>(strike).dir;
    if (strike.is<Vehicle>()) return static_cast<const Vehicle&>(strike).dir;
    // A strike of another kind counts as facing right.
    return 1;
}

// Strikes that are neither PlayerStrike nor Item are left unchanged.
void SetStrikeDir(engine::Instance& strike, int d) {
    if (strike.is<PlayerStrike>()) static_cast<PlayerStrike&>(strike).dir = d;
    else if (strike.is<Item>()) static_cast<Item&>(strike).dir = d;
}

// `line` is the vehicle's own `groundY`, which a child may set apart from the world's ground, as
// the barrel does by 48 px.
std::optional<ShadowSpot> VehicleShadow(engine::Instance& i) {
    auto& v = static_cast<Vehicle&>(i);
    if (!v.visible || v.ownShadow) return std::nullopt;
    ShadowInput in;
    in.x = v.x;
    in.y = v.y;
    in.dir = v.dir;
    in.line = v.groundY;
    in.ground = G(v.world()).ground;
    in.scale = v.size;
    return ShadowOf(ShadowKind::Vehicle, in);
}

void StarRing(engine::World& w, double x, double y, int count) {
    if (GameParticles* p = FindParticles(w)) PartCircle(w, p->ps, x, y, p->starSparks, count);
}

}  // namespace

void Vehicle::onCreate() {
    Attack::onCreate();
    engine::World& w = world();
    isVehicle = true;
    depth = -999;
    imageSpeed = 0.1;
    groundY = G(w).groundPos;
    // Start values wait for this alarm because children call this onCreate first and set their own
    // `maxHp` afterwards.
    alarm[kStartAlarm] = 1;
    ShadowCasterAdd<Vehicle>(w, VehicleShadow);
    w.onCollision<ProjectileBomb, Vehicle>(&BombTouchesVehicle);
}

// The box is a separate instance and would otherwise outlive the vehicle that moves it.
void Vehicle::onDestroy() {
    if (engine::Instance* box = world().get(hitbox)) box->destroy();
}

void Vehicle::onAlarm(int index) {
    if (index != kStartAlarm) return;
    hp = maxHp;
    // The cast keeps the fraction: a `maxHp` of 5 over 3 levels gives about 1.67 per level, where
    // integer division would give 1.
    dmgPerLevel = static_cast<double>(maxHp) / dmgLevels;
}

void Vehicle::onDraw() {
    // A ridden vehicle is drawn with its rider.
    if (world().get(owner)) return;
    VehicleDraw(*this);
}

// Needs both the flag and a live handle, so a rider whose vehicle has been destroyed gets null
// even while its flag is still set.
Vehicle* RiderVehicle(const Enemy& rider) {
    if (!rider.hookedToVehicle) return nullptr;
    return rider.world().get<Vehicle>(rider.vehicle);
}

// Both sides are linked before RigIdle runs. `lastOwner` is not cleared by UnhookFromVehicle, so
// it still names the rider after the two part.
void HookToVehicle(Enemy& rider, Vehicle& vehicle) {
    vehicle.owner = vehicle.lastOwner = rider.handle();
    rider.vehicle = vehicle.handle();
    rider.hookedToVehicle = true;
    if (rider.is<BodyCore>()) RigIdle(static_cast<BodyCore&>(rider));
}

void UnhookFromVehicle(Enemy& rider) {
    engine::World& w = rider.world();
    if (Vehicle* v = w.get<Vehicle>(rider.vehicle)) {
        Log(*v, std::to_string(rider.serial()) + " UnhookFromVehicle");
        // Thrown from a barrel, the rider is stunned, faces the pig and is knocked back. Callers
        // that want other values, such as BarrelTouchesPlatform, set them after this call.
        if (v->is<VehicleBarrel>()) {
            rider.stunTime = 60;
            if (const Player* pig = EnemyPig(rider)) rider.dir = rider.x < pig->x ? 1 : -1;
            RigKnockback(rider, 6, -7);
        }
        // Cleared only if the vehicle still names this rider, so an owner hooked since then is
        // kept.
        if (v->owner == rider.handle()) v->owner = engine::noone;
        // The freed vehicle starts upward. It is made visible again because from now on its own
        // onDraw draws it.
        v->vSpeed = -6;
        v->knockable = true;
        v->visible = true;
        if (v->unhookDestroysHitbox)
            if (engine::Instance* box = w.get(v->hitbox)) box->destroy();
    }
    // With or without a vehicle the rider stands on its own again.
    rider.act = "idle";
    // A dragging vehicle tilts its rider in VehicleCarryRider, so the tilt is undone here.
    rider.imageAngle = 0;
    rider.vehicle = engine::noone;
    rider.hookedToVehicle = false;
}

// False leaves the blow to the caller; true means the vehicle used it up, even when it lost no hp.
// The early exits come before anything is changed.
bool VehicleAbsorbsHit(Enemy& enemy, engine::Instance& strikeInst) {
    engine::World& w = enemy.world();
    Vehicle* v = RiderVehicle(enemy);
    if (!v || !strikeInst.is<Attack>()) return false;
    auto& strike = static_cast<Attack&>(strikeInst);
    if (strike.is<Item>()) {
        const auto& item = static_cast<const Item&>(strike);
        const double d = item.direction();
        // A loose catchable item moving straight up or down passes the vehicle by.
        if (item.catchable && !item.inHand && (d == 90 || d == 270)) return false;
        if (item.inHand && !item.damageEnemy) return false;
        if (item.broken) return false;
    }
    if (!v->absorbHits) return false;
    // A strike facing against the vehicle comes from its front: with the vehicle at `dir` 1, a
    // punch with `dir` -1 ends here without costing hp. Projectiles skip this test and do damage
    // from either side.
    if (!v->absorbFrontHits && !strike.isProjectile && StrikeDir(strike) != v->dir) return true;
    const engine::Handle riderHandle = enemy.handle();
    // One strike may touch over several frames; comparing its id with the last one taken makes it
    // cost hp once.
    if (strike.strikeid != v->lastHitId) {
        PlaySoundAtGain(w, "snd_shield", 0.1);
        ShowPow(*v, strike.x, strike.y);
        StarRing(w, strike.x, strike.y, 4);
        if (strike.idx == 10 && v->uppercutUnhook) {
            // Copied out first, because the vehicle is destroyed before the item that replaces it
            // is created.
            const int spr = v->sprite;
            const std::string kind = v->dropItemId;
            const double vx = v->x, vy = v->y;
            UnhookFromVehicle(enemy);
            v->destroy();
            PogoStick& drop = w.create<PogoStick>(vx, vy);
            drop.ID = kind;
            drop.sprite = spr;
            drop.setDirection(90);
            drop.setSpeed(18);
            drop.uses = 1;
            drop.catchable = false;
            drop.ignorable = true;
            drop.depthSwitch = true;
        } else {
            // A projectile strike that is not throwable costs 2 hp, others 1. A vehicle with 5 hp
            // breaks on the third such blow: 5, 3, 1, -1.
            const bool heldMelee = strike.isProjectile && !strike.throwable;
            v->hp -= heldMelee ? 2 : 1;
            Log(*v, "vehicle hp: " + std::to_string(v->hp));
            if (v->hp <= 0) {
                v->absorbHits = false;
                enemy.ignoreHits = 10;
                // Unhooking comes before destroy() because it reaches the vehicle through the
                // rider's handle.
                UnhookFromVehicle(enemy);
                v->destroy();
            }
        }
    }
    // The rider records the strike too, though the vehicle took it, and its last-id alarm is set
    // anew.
    enemy.alarm[Enemy::kLastIdAlarm] = 10;
    enemy.lastHitId = HitKey::Strike(strike.strikeid);
    v->lastHitId = strike.strikeid;
    if (v->passKb && !strike.isVehicle) {
        // The strike's own facing is overwritten, so that the knock pushes away from the pig's
        // side whichever way the blow was facing. Vehicles used as strikes are left out.
        SetStrikeDir(strike, VehicleAwayFromPig(*v));
        if (w.get(riderHandle)) EnemyKnockback(enemy, strike);
    }
    if (strike.is<Item>()) {
        auto& item = static_cast<Item&>(strike);
        if (item.throwable) {
            // A thrown item is replaced by a ProjectileAxe with the same picture that bounces
            // straight up from the point of contact.
            ProjectileAxe& bounce = w.create<ProjectileAxe>(item.x, item.y);
            bounce.throwable = item.throwable;
            bounce.sprite = item.sprite;
            bounce.imageIndex = item.imageIndex;
            bounce.setDirection(90);
            bounce.setSpeed(13);
            bounce.stuckSprite = -1;
            bounce.bounced = true;
            item.destroy();
        } else if (item.inHand) {
            // A held weapon breaks on it. A loose one is only stopped: its break would hand
            // the pig the pieces of a weapon he never held.
            ProjectileShouldBreak(item);
        }
    }
    return true;
}

// False means the vehicle was already destroyed or dead and nothing happened. ParrotDies sets
// `dead`, so a second punch on a falling parrot stops at the first test.
bool VehicleGetsHit(engine::Instance* player, engine::Instance* strike, Vehicle& v) {
    engine::World& w = v.world();
    if (v.destroyed() || v.dead) return false;
    if (v.is<VehicleParrot>()) ParrotDies(static_cast<VehicleParrot&>(v));
    const engine::Instance* from = strike ? strike : player;
    if (from) {
        double d = engine::PointDirection(from->x, from->y, v.x, v.y);
        // Turned 15 degrees toward straight up.
        double diff = engine::WrapDegrees(90 - d);
        // Brings the difference into -180 to 180 so the turn takes the shorter way. Hit from the
        // left, `d` is 0 and becomes 15; from the right, 180 becomes 165; at 80 it goes exactly to
        // 90.
        if (diff > 180) diff -= 360;
        d += std::abs(diff) < 15 ? diff : (diff > 0 ? 15 : -15);
        v.setDirection(d);
    }
    v.setSpeed(12);
    // Without a player this is -1.
    v.kbDir = player && player->x < v.x ? 1 : -1;
    if (const Camera* cam = FindCamera(w)) v.depth += cam->itemDropDepthFix;
    if (strike && strike->is<PlayerStrike>()) ShowPow(v, strike->x, strike->y);
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
    ShowPow(v, v.x, v.y);
    return true;
}

// Skips the vehicle's own rider, checked from both sides of the tie, so a swinging vehicle cannot
// knock off the enemy it carries.
void VehicleHitsAnotherEnemy(Enemy& enemy, Vehicle& v) {
    engine::World& w = enemy.world();
    if (RiderVehicle(enemy) == &v || v.owner == enemy.handle()) return;
    if (!v.hitOthers || !EnemyCanBeHitBy(enemy, v)) return;
    // Looked at before this knock sets its own knockback: a wolf already flying is not lifted again.
    const bool wasInKnockback = enemy.kb;
    enemy.lastHitId = HitKey::Strike(v.strikeid);
    EnemyKnockback(enemy, v);
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.1);
    double headY = enemy.y;
    // On a rig the burst is placed by the head instance, otherwise by the enemy's own y.
    if (enemy.is<BodyCore>())
        if (engine::Instance* hd = w.get(enemy.head)) headY = hd->y;
    ShowPow(v, enemy.x, headY - 24);
    StarRing(w, enemy.x, headY - 24, 4);
    enemy.alarm[Enemy::kLastIdAlarm] = 10;
    // If the enemy rides something itself, it loses it here. This must precede the values below:
    // leaving a barrel sets a stun of 60 and a knockback, which are then replaced by this hit's
    // own.
    UnhookFromVehicle(enemy);
    if (enemy.is<BodyCore>()) ClearWeaponHitboxes(static_cast<BodyCore&>(enemy));
    engine::Random& r = w.random();
    if (!wasInKnockback) {
        enemy.vSpeed = -4 - static_cast<double>(r.irandom(5));
        enemy.y -= 8 + static_cast<double>(r.irandom(8));
    }
    enemy.kb = enemy.hit = enemy.stun = true;
    // The speed is signed by the vehicle's facing, at least 12 either way.
    enemy.kbSpeed = v.dir * (12 + static_cast<double>(r.irandom(4)));
    enemy.kbDir = v.dir;
    enemy.hSpeed = enemy.kbSpeed;
    enemy.stunTime = 15;
}

void VehicleDraw(Vehicle& self) {
    if (self.customDraw) return;
    engine::World& w = self.world();
    engine::Renderer& r = w.renderer();
    self.drawSelf();
    if (self.is<VehicleShield>()) {
        // A negative frame means there are no cracks to draw.
        const int frame = ShieldCrackFrame(self);
        if (frame >= 0)
            r.drawSprite(w.sprites().find("sprite_shield_cracks"), frame, self.x, self.y, self.imageXscale,
                         self.imageYscale, self.imageAngle, self.imageBlend);
    }
    if (self.shadowTop >= 0 && w.get(self.owner))
        r.drawSprite(self.shadowTop, 0, self.x, self.y, self.imageXscale, self.imageYscale, self.imageAngle,
                     self.imageBlend);
}

// With `drag` the rider is placed at the hook point and takes the vehicle's tilt and facing;
// otherwise the vehicle is placed relative to the rider and false is returned. With the default
// hook (90 degrees, 36 px) and no tilt, a dragged rider sits 36 px above the vehicle's origin. The
// hook point turns with `imageAngle`.
bool VehicleCarryRider(BodyCore& rider) {
    Vehicle* v = RiderVehicle(rider);
    if (!v) return false;
    const double along = v->imageAngle + v->hookDir;
    if (v->drag) {
        rider.x = v->x + engine::LengthdirX(v->hookLen, along);
        rider.y = v->y + engine::LengthdirY(v->hookLen, along);
        rider.imageAngle = v->imageAngle + v->hookAngle * v->dir;
        rider.dir = v->dir;
        rider.imageXscale = v->dir;
        return true;
    }
    v->x = rider.x + engine::LengthdirX(v->hookLen, along);
    v->y = rider.y + engine::LengthdirY(v->hookLen, along);
    return false;
}

// `hSpeed` is written only when this returns true, that is for a rider that carries its vehicle.
bool VehicleRideSpeed(BodyCore& rider, double& hSpeed) {
    Vehicle* v = RiderVehicle(rider);
    if (!v || v->drag) return false;
    hSpeed = v->hSpeed;
    return true;
}

// A vehicle with `front` set is left for VehicleDrawInFrontOfRider, so it is drawn once, on the
// proper side.
bool VehicleDrawBehindRider(BodyCore& rider) {
    Vehicle* v = RiderVehicle(rider);
    if (!v) return false;
    if (!v->front) VehicleDraw(*v);
    return v->drawsChar;
}

void VehicleDrawInFrontOfRider(BodyCore& rider) {
    if (Vehicle* v = RiderVehicle(rider); v && v->front) VehicleDraw(*v);
}

engine::Handle VehicleMakeHitbox(Vehicle& self, double x, double y) {
    WeaponHitbox& box = self.world().create<WeaponHitbox>(x, y);
    box.owner = self.owner;
    // Half width, mirrored by the facing at the moment the box is made.
    box.imageXscale = 0.5 * self.dir;
    self.hitbox = box.handle();
    return self.hitbox;
}

// The timer runs only while there is no box. With a delay of 60, the 60 calls after a box is gone
// count down and the 61st makes a new one. The timer starts at 0, so the first box comes at once.
void VehicleKeepHitbox(Vehicle& self, double x, double y, bool make, bool ignoreDuck) {
    engine::World& w = self.world();
    if (engine::Instance* box = w.get(self.hitbox)) {
        box->x = x;
        box->y = y;
        return;
    }
    self.hitbox = engine::noone;
    if (self.hitboxTimer > 0) {
        --self.hitboxTimer;
        return;
    }
    if (!make) return;
    VehicleMakeHitbox(self, x, y);
    if (auto* box = w.get<WeaponHitbox>(self.hitbox)) box->ignoreDuck = ignoreDuck;
    self.hitboxTimer = self.hitboxDelay;
}

void BombTouchesVehicle(ProjectileBomb& bomb, Vehicle& v) {
    // A nonzero `ignoreFor` on the bomb or `god` on the vehicle blocks the hit.
    if (!bomb.damageEnemy || bomb.destroyed || bomb.ignoreFor != 0 || v.god != 0) return;
    engine::World& w = v.world();
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
    ShowPow(v, v.x, v.y);
    // A parrot or a loose shield has nobody to throw off.
    if (auto* rider = w.get<Enemy>(v.owner)) {
        UnhookFromVehicle(*rider);
        RigKnockback(*rider, 10, -10);
    }
    // Set before the destroy calls, so another vehicle met by the same bomb stops at the first
    // test.
    bomb.destroyed = true;
    v.destroy();
    bomb.destroy();
}

// Moves first and adds gravity afterwards, so a hop of -5 climbs 25.25 px in ten frames before it
// falls. At `groundY` the fall speed is cleared so that it does not build up while rolling.
void VehicleRoll(Vehicle& self) {
    self.x += self.hSpeed * self.dir;
    self.y += self.vSpeed;
    self.vSpeed += 0.55;
    if (self.y >= self.groundY) {
        self.y = self.groundY;
        self.vSpeed = 0;
    }
}

// Looks only at the edge ahead, so once the caller flips `dir` the test is false and the vehicle
// does not turn again on the next frame.
bool VehiclePastViewEdge(const Vehicle& self) {
    const engine::View& v = self.world().view();
    return (self.dir == 1 && self.x > v.x + v.w) || (self.dir == -1 && self.x < v.x);
}

bool VehicleRolledAway(const Vehicle& self) {
    // The 128 px margin lets it roll well out of the room before it is removed.
    return !self.world().get(self.owner) && (self.x < -128 || self.x > self.world().roomWidth() + 128);
}

// -1 when the vehicle is left of the pig, otherwise 1, also when there is no pig.
int VehicleAwayFromPig(const Vehicle& self) {
    const Player* pig = self.world().first<Player>();
    return pig && self.x < pig->x ? -1 : 1;
}

}  // namespace game
