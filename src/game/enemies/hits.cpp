#include "game/enemies/hits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyHead.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/EnemyStrike.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/Firework.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/EnemyWreckingWolf.h"
#include "game/enemies/WolfParts.h"
#include "game/base/Attack.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/ProjectileCustom.h"
#include "game/fighter/items.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/particles.h"
#include "game/base/effects.h"
#include "game/base/sound.h"

namespace game {

namespace {

double R(engine::World& w, double n) { return w.random().random(n); }

// Where a popped or dropped thing comes out: `away` px from the pig on the hit's side when
// `x` (the enemy, or the part it leaves from) is within 144 px of it, else at `x`; without a
// pig, at `x`.
double NearPigX(const Player* pig, double x, double away, int side) {
    return pig && std::abs(x - pig->x) < 144 ? pig->x + away * side : x;
}

// Where a popped item comes out: 78 px from the pig on the hit's side, near it.
double PopX(const Enemy& self, const Player* pig, int side) { return NearPigX(pig, self.x, 78, side); }

void SetStun(Enemy& self, bool hitFor20) {
    self.stun = self.hit = true;
    if (hitFor20) self.alarm[Enemy::kHitAlarm] = 20;
    self.alarm[Enemy::kStunAlarm] = 5;
}

// Turns a knocked wolf toward the pig (mirrored when the hit came from the pig's right).
void FacePig(Enemy& self, const Player* pig, int side, bool mirror) {
    if (!pig) return;
    double a = engine::PointDirection(self.x, self.y, pig->x, pig->y);
    if (side == 1) {
        a += 180;
        if (mirror) self.imageXscale = -std::abs(self.imageXscale);
    }
    self.imageAngle = a;
}

// --- the knockback rows, by strike code: one table that both hit rules read ---

// A lift or a push of a row: `base` and a random real 0..`spread` added; when `whole`, a
// random whole 0..`spread` taken further from zero.
struct Roll {
    double base = 0, spread = 0;
    bool whole = false;
};

// A row's cells for the rig rule. The lift is the stored vertical speed (a rig's counts
// downward); the push is times the hit's side, its random part only when whole; the tilt
// times -side, none to leave the spin as it is.
struct RigCells {
    Roll lift, push;
    std::optional<double> tilt;
    int stun = 10;              // stun frames, before the rig's `kbMod`
    bool dropHat = false;
    bool onlyStun = false;      // the rocket and the held weapon leave `knockBack` and `hit` alone
};

// A wolf knocked by the row turns toward the pig, mirrored when the hit came from its right.
enum class Facing { no, mirrored, plain };

// A row's cells for the sprite rule (a wolf that lives on); the lift counts upward.
struct SpriteCells {
    bool has = false;           // false: the light hit of any other code
    Roll lift, push;
    double tilt = 0;
    bool dropHat = false;
    Facing face = Facing::no;   // a wolf that faces the pig shows its kicked frame
    bool knocksAxeOut = false;  // a living wolf that can drop throws its axe up
};

struct KnockRow {
    std::array<int, 3> codes{-1, -1, -1};
    RigCells rig;
    SpriteCells sprite;
};

// Code 16 shares the row of 4 but for its lift: a value of its own, with no random part, in
// both rules.
constexpr KnockRow kKnockRows[] = {
    {{100, -1, -1}, {{-8}, {4}, 10, 20}, {true, {8}, {4}, 10}},
    {{10, -1, -1}, {{-16}, {0.7}, 10, 30, true}, {true, {16}, {0.7}, 10, true}},
    {{4, -1, -1}, {{-9, 2}, {2}, 10, 20}, {true, {8, 2}, {4, 2}, 10}},
    {{16, -1, -1}, {{-14}, {2}, 10, 20}, {true, {14}, {4, 2}, 10}},
    {{29, -1, -1}, {{-6}, {6, 2}, 8, 20}, {true, {6, 2}, {6, 2}, 8}},
    {{27, 33, -1}, {{-5}, {8}, 0, 20}, {true, {5, 2}, {8, 4}, 0, false, Facing::mirrored}},
    {{5, 19, -1}, {{-4}, {8}, 0, 10}, {true, {4}, {8}, 0, false, Facing::plain}},
    {{13, 28, 34}, {{-5}, {16}, 0, 40, true}, {true, {4, 2}, {16, 2}, 0, false, Facing::mirrored, true}},
    {{200, 500, -1}, {{-4, 1, true}, {2, 1, true}, std::nullopt, 40, false, true}, {}},
};
// Any other code.
constexpr KnockRow kLightRow = {{-1, -1, -1}, {{-2}, {2}, std::nullopt, 10}, {}};

const KnockRow& KnockRowOf(int idx) {
    for (const KnockRow& row : kKnockRows)
        if (std::find(row.codes.begin(), row.codes.end(), idx) != row.codes.end()) return row;
    return kLightRow;
}

// A whole random 0..spread, taken further from zero than the base.
double WholeAway(engine::World& w, const Roll& r) {
    const double n = static_cast<double>(w.random().irandom(static_cast<long long>(r.spread)));
    return r.base < 0 ? r.base - n : r.base + n;
}

double RollLift(engine::World& w, const Roll& r) {
    if (r.spread == 0) return r.base;
    return r.whole ? WholeAway(w, r) : r.base + R(w, r.spread);
}

double RollPush(engine::World& w, const Roll& r, int side) {
    if (r.spread == 0) return side * r.base;
    return r.whole ? side * WholeAway(w, r) : side * r.base + R(w, r.spread);
}

// The knockback row of a sprite wolf that lives on, by the strike's code.
void SpriteKnockback(Enemy& self, const StrikeInfo& s, const Player* pig, int side) {
    engine::World& w = self.world();
    const SpriteCells& k = KnockRowOf(s.idx).sprite;
    if (!k.has) {
        SetStun(self, true);
        self.imageIndex = wolfFrame::kLightHit;
        return;
    }
    self.vSpeed = RollLift(w, k.lift);
    self.kbSpeed = RollPush(w, k.push, side);
    self.kbAngle = -side * k.tilt;
    self.knockBack = self.hit = self.stun = true;
    self.imageSpeed = 0;
    if (k.dropHat) DropHat(self);
    if (k.face == Facing::no) return;
    FacePig(self, pig, side, k.face == Facing::mirrored);
    if (k.knocksAxeOut && self.canDrop && pig) {
        ProjectileAxe& axe = w.create<ProjectileAxe>(pig->x + 78 * side, self.y - 24);
        axe.setDirection(90);
        axe.setSpeed(12);
        self.stuckProjectile = -1;
    }
    self.imageIndex = wolfFrame::kKicked;
}

void Kill(Enemy& self, const StrikeInfo& s, const Player* pig, int side) {
    engine::World& w = self.world();
    if (self.dead) return;
    Call(Game::Of(w).upward.addKill, w);
    RunStatIncrease(w, "stat_total_kills");
    EnemyWasKilled(self);
    PlaySoundAtGain(w, self.is<EnemyWolfRat>() ? std::string("snd_rawr4") : ChooseRawrSound(w), 0.15);
    const bool rig = self.is<BodyCore>();
    self.dead = true;
    self.vSpeed = 12;
    if (!rig) self.imageIndex = wolfFrame::kKilled;
    self.imageSpeed = 0;
    self.kbSpeed = side * 4;
    self.kbAngle = -side * 5;
    if (self.canBeBeheaded && ShowBeheadings(w) && (s.idx == 13 || s.idx == 10)) {
        self.knockBack = false;
        self.kbSpeed = side * 3;
        self.kbAngle = -side * 2;
        self.vSpeed = 6;
        self.beheaded = true;
        self.imageAngle = side * 20;
        const double toward = s.idx == 10 ? 90 : (pig && pig->strikeDir == 1 ? 0 : 180);
        EnemyPopHead(self, toward);
    }
    if (s.idx == 500) RunStatIncrease(w, "stat_weapon_kills");
    if (s.idx == 100) {
        RunStatIncrease(w, "stat_projectile_kills");
        if (s.sprite >= 0 && s.sprite == w.sprites().find("sprite_hat_drops")) RunStatIncrease(w, "stat_hat_kills");
        if (s.isHead) RunStatIncrease(w, "stat_head_kills");
    }
    if (s.isExplosive) {
        self.vSpeed = 20;
        self.kbSpeed = 10;
        self.visible = false;
        EnemyExplode(self);
        if (s.isFirework) RunStatIncrease(w, "stat_rocket_kills");
    }
    if (!rig) return;
    if (s.idx == 100) {
        if (s.sprite >= 0 && s.sprite == w.sprites().find("sprite_hat_drops") && s.frame == 9) Achieve(w, "a_wig_kill");
        if (s.sprite >= 0 && s.sprite == w.sprites().find("sprite_rig_pokeball") && s.lastOwner == self.handle())
            Achieve(w, "a_pokeball");
    }
    // A rig's body always leaves upward (its vertical speed counts downward).
    if (self.vSpeed >= 0) self.vSpeed = -5;
    self.vSpeed -= w.random().random(2);
    self.y += self.vSpeed;
}

// A rig's head flies off with its hat and hair.
void TakeRigHat(Enemy& self, EnemyHead& flying) {
    if (!self.is<BodyCore>()) return;
    if (BodyHead* part = RigHead(static_cast<BodyCore&>(self))) {
        flying.hat = part->hat;
        flying.hair = part->hair;
    }
}

// A stuck item pops out of the body, whatever the hit.
void PopStuck(Enemy& self, const Player* pig, int side) {
    if (self.stuckProjectile < 0) return;
    engine::World& w = self.world();
    const double a = engine::DegToRad(self.stuckAngle + self.imageAngle);
    ProjectileAxe& item = w.create<ProjectileAxe>(PopX(self, pig, side), self.y - (self.stuckRad - 24) * std::sin(a) - 24);
    const int flying = ProjectileUnstuckSprite(w, self.stuckProjectile);
    if (flying >= 0) item.sprite = flying;
    item.setDirection(90);
    item.setSpeed(self.dead ? 12 : 10);
    self.stuckProjectile = -1;
}

}  // namespace

StrikeInfo StrikeInfoOf(const engine::Instance& strike) {
    StrikeInfo s;
    s.x = strike.x;
    s.y = strike.y;
    s.sprite = strike.sprite;
    s.frame = strike.frame();
    if (strike.is<Attack>()) {
        const auto& a = static_cast<const Attack&>(strike);
        s.idx = a.idx;
        s.dmg = a.dmg;
        s.isExplosive = a.isExplosive;
        s.isFirework = strike.is<Firework>();
        s.isHead = strike.is<EnemyHead>();
        if (strike.is<PlayerStrike>()) s.dir = static_cast<const PlayerStrike&>(strike).dir;
        else if (strike.is<Item>()) {
            s.dir = static_cast<const Item&>(strike).dir;
            s.lastOwner = static_cast<const Item&>(strike).lastOwner;
        } else if (strike.is<Vehicle>()) s.dir = static_cast<const Vehicle&>(strike).dir;
        else if (strike.is<Firework>()) s.dir = static_cast<const Firework&>(strike).dir;
    } else if (strike.is<EnemyWolfRat>()) {
        const auto& rat = static_cast<const EnemyWolfRat&>(strike);
        s.idx = rat.idx;
        s.dmg = rat.dmg;
        s.isExplosive = rat.isExplosive;
        s.dir = rat.dir;
    } else if (strike.is<EnemyStrike>()) {
        const auto& box = static_cast<const EnemyStrike&>(strike);
        s.idx = box.idx;
        s.isExplosive = box.isExplosive;
        s.dir = box.imageXscale < 0 ? -1 : 1;
    }
    return s;
}

bool EnemyCanBeHitBy(const Enemy& enemy, const Attack& strike) {
    if (enemy.dead || enemy.hp <= 0) return false;
    if (enemy.ignoreHits > 0) return false;
    if (strike.bounced || enemy.lastHitId.isStrike(strike.strikeid)) return false;
    if (strike.is<Item>()) {
        const auto& item = static_cast<const Item&>(strike);
        // A bomb hurts only once the pig sent it; a ball only once past the pig.
        if (item.isExplosive && !item.damageEnemy) return false;
        if (item.is<ProjectileCustom>() && !item.passedPlayer) return false;
    }
    // A vehicle that takes the blow for its rider uses it up (cracks, sounds): the gate's one
    // step with effects, so the strike is handed on as the vehicle's own to change.
    if (VehicleAbsorbsHit(const_cast<Enemy&>(enemy), const_cast<Attack&>(strike))) return false;
    return true;
}

void EnemyTakesHit(Enemy& self, engine::Instance& strike) {
    if (self.is<BodyCore>()) {
        EnemyTakesCoreHit(self, strike);
        return;
    }
    engine::World& w = self.world();
    const Globals& g = G(w);
    const StrikeInfo s = StrikeInfoOf(strike);
    Player* pig = EnemyPig(self);
    const double pivot = pig ? pig->x : w.roomWidth() / 2.0;
    const int side = s.x < pivot ? -1 : 1;
    self.deadRotAngle = side == -1 ? 8 : -8;
    self.deadWSpeed = side == -1 ? -4 : 4;
    auto* wolf = self.is<EnemyWolf>() ? static_cast<EnemyWolf*>(&self) : nullptr;
    auto* rat = self.is<EnemyWolfRat>() ? static_cast<EnemyWolfRat*>(&self) : nullptr;
    auto* pogo = self.is<EnemyWolfPogo>() ? static_cast<EnemyWolfPogo*>(&self) : nullptr;
    auto* buddy = self.is<FireworkBuddy>() ? static_cast<FireworkBuddy*>(&self) : nullptr;
    auto* wrecking = self.is<EnemyWreckingWolf>() ? static_cast<EnemyWreckingWolf*>(&self) : nullptr;
    bool stickPops = false;

    if (!self.dead) {
        CameraShake(w, 10);
        Call(Game::Of(w).upward.comboAddHit, w);
        ShowPow(self, self.x + 32 * self.dir, s.y);
        auto i = [&](long long n) { return static_cast<double>(w.random().irandom(n)); };
        AddBloodDecal(w, s.x + side * 24 + i(36), g.ground - 12 + i(24));
        AddBloodDecal(w, s.x + side * 32 + i(64), g.ground - 24 + i(24));
        // Damage by the strike's code.
        switch (s.idx) {
            case 100:
                self.hp -= s.dmg;
                PlaySoundAtGain(w, "snd_break", 0.1);
                if (self.hat >= 0) DropHat(self);
                break;
            case 200:
            case 500:
                self.hp -= 8;
                PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
                break;
            case 600:
                self.hp -= 1;
                PlaySoundAtGain(w, "snd_break", 0.1);
                break;
            default:
                PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
                self.hp -= 1;
                break;
        }
        // Kinds with their own reaction.
        if (rat) {
            rat->hookedToPlayer = false;
            if (pig && pig->hookedEnemy == rat->handle()) pig->hookedEnemy = engine::noone;
            rat->knockBack = true;
            // No wish to attack: nor a leap still under way, which would latch it on again.
            rat->wantsToAttack = rat->attack = false;
            if (!rat->thrown) {
                rat->kbSpeed = side * 6;
                rat->vSpeed = 4;
                rat->kbAngle = -side * 10;
            }
        } else if (pogo && pogo->onStick) {
            pogo->vSpeed = 8;
            pogo->kbSpeed = side * 4;
            pogo->kbAngle = -side * 10;
            pogo->sprite = pogo->bodySprite = w.sprites().find("sprite_w_basic");
            pogo->onStick = false;
            pogo->gY = pogo->baseGroundPos;
            pogo->knockBack = true;
            w.destroy(pogo->dmgBox);
            pogo->dmgBox = engine::noone;
            stickPops = true;
        } else if (buddy) {
            buddy->kbSpeed = side * 6;
            buddy->vSpeed = 4;
            buddy->kbAngle = -side * 10;
            if (auto* rocket = w.get<Firework>(buddy->rocket)) {
                rocket->depth -= 1;
                rocket->hadCollision = true;
                rocket->rotSpeed = 2;
                rocket->rotDir = rocket->attackMode ? rocket->dir : -rocket->dir;
            }
            Call(Game::Of(w).upward.addKill, w);
            RunStatIncrease(w, "stat_total_kills");
            PlaySoundAtGain(w, ChooseRawrSound(w), 0.15);
            BuddyLetGo(*buddy);
            buddy->dead = true;
        }
        if (wolf) {
            wolf->canStrike = false;
            wolf->alarm[Enemy::kStrikeAlarm] = 10;
        }
        if (GameParticles* p = FindParticles(w)) {
            const int type = BloodParticles(w);
            if (engine::ParticleType* t = p->manager.type(type)) {
                if (s.x < pivot) t->setDirection(45, 180, 0, 0);
                else t->setDirection(360, 495, 0, 0);
            }
            p->manager.create(p->ps, s.x, s.y, type, 24);
        }
        // The wrecking rider is knocked off its ball, not killed: the wolf in its place can die.
        if (self.hp <= 0 && !self.dead && !wrecking) Kill(self, s, pig, side);
        else if (!self.dead) SpriteKnockback(self, s, pig, side);
    }
    if (stickPops) {
        PogoStick& stick = w.create<PogoStick>(PopX(self, pig, side), self.y);
        stick.setDirection(90);
        stick.setSpeed(12);
        self.canDrop = true;
    }
    if (self.hookedToVehicle) UnhookFromVehicle(self);
    PopStuck(self, pig, side);
    if (wrecking) WreckingWolfKnockedOff(*wrecking);
}

void EnemyTakesCoreHit(Enemy& self, engine::Instance& strike, bool /*headHit*/) {
    engine::World& w = self.world();
    const Globals& g = G(w);
    const StrikeInfo s = StrikeInfoOf(strike);
    auto* core = self.is<BodyCore>() ? static_cast<BodyCore*>(&self) : nullptr;
    Player* pig = EnemyPig(self);
    // A rig is knocked the way the blow travels.
    const int side = s.dir < 0 ? -1 : 1;
    auto i = [&](long long n) { return static_cast<double>(w.random().irandom(n)); };
    // A blow stops the swing it lands in: no box of it will come.
    self.kbAngle = 0;
    if (core) {
        ClearWeaponHitboxes(*core);
        RigCancelHandMoves(*core);
    }
    if (!self.dead) {
        self.kb = true;
        CameraShake(w, 10);
        Call(Game::Of(w).upward.comboAddHit, w);
        ShowPow(self, s.x, s.y);
        AddBloodDecal(w, s.x + side * 24 + i(48), g.ground - 24 + i(24));
        AddBloodDecal(w, s.x + side * 32 + i(64), g.ground - 24 + i(24));
        const bool unhooked = self.hookedToVehicle;
        if (unhooked) UnhookFromVehicle(self);
        self.kbWithDamage = true;
        switch (s.idx) {
            case 100:
                self.hp -= s.dmg;
                PlaySoundAtGain(w, "snd_break", 0.1);
                DropHat(self);
                break;
            case 200:
            case 500:
                self.hp -= s.dmg;
                PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
                break;
            case 600:
                self.hp -= 1;
                PlaySoundAtGain(w, "snd_break", 0.1);
                break;
            default:
                PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
                self.hp -= 1;
                break;
        }
        if (auto* wolf = self.is<EnemyWolf>() ? static_cast<EnemyWolf*>(&self) : nullptr) {
            wolf->canStrike = false;
            wolf->alarm[Enemy::kStrikeAlarm] = 10;
        }
        SplatBloodParticles(w, s.x, s.y, side, 45, 125, 24);
        if (self.hp <= 0) {
            self.hp = 0;
            Kill(self, s, pig, side);
        }
        // The knockback row by the strike's code, the killing blow's too: it sends the body off.
        const KnockRow& row = KnockRowOf(s.idx);
        const RigCells& k = row.rig;
        const double lift = RollLift(w, k.lift);
        double push = RollPush(w, k.push, side);
        if (s.idx == 100) {
            self.ignoreHits = 10;
            if (unhooked) {
                self.act = "idle";
                push *= 1.3;
            }
        }
        if (k.dropHat) DropHat(self);
        if (&row == &kLightRow && !self.dead) {
            self.hit = true;
            self.alarm[Enemy::kHitAlarm] = 20;
            self.alarm[Enemy::kStunAlarm] = 5;
        }
        self.vSpeed = lift;
        self.kbSpeed = push;
        if (k.tilt) self.kbAngle = -side * *k.tilt;
        if (!k.onlyStun) self.knockBack = self.hit = true;
        self.stun = true;
        if (self.vSpeed < 0) self.y += self.vSpeed;
        self.stunTime = static_cast<int>(std::ceil(k.stun * self.kbMod));
        self.hSpeed = self.kbSpeed;
        self.kbDir = side;
    }
    // A dead rig lets its weapon go.
    if (core && self.dead) DropWeapon(*core, strike);
    // The face shows the damage.
    if (core && !FamilySafe(w)) {
        if (auto* head = w.get(core->head)) {
            const int hp = self.hp;
            head->imageIndex = hp <= 0 ? 4 : hp == 1 ? 3 : hp == 2 ? 2 : hp == 3 ? 1 : 0;
        }
    }
    PopStuck(self, pig, side);
}

bool EnemyKnockback(Enemy& self, const Attack& strike) {
    if (self.ignorable) return false;
    engine::World& w = self.world();
    if (self.is<BodyCore>()) ClearWeaponHitboxes(static_cast<BodyCore&>(self));
    const int dir = StrikeInfoOf(strike).dir < 0 ? -1 : 1;
    double push = 3, stun = 5, deadFactor = 1, delay = 1;
    const double floor = strike.vdir == -1 ? 0.3 : 0.1;
    if (self.dead) {
        deadFactor = 1.1;
        push = 2;
        self.ignorable = true;
    }
    // A long swing carries less.
    if (strike.striketime > 2) delay = std::max(floor, 1 - 0.1 * (strike.striketime - 2));
    double lift = -3;  // negative is up, as a rig counts it
    if (strike.vdir == -1) {
        lift = -3 * strike.powerv * deadFactor * delay;
        if (strike.powerv >= 4) self.kbAngle = -dir * (strike.powerv + 3);
    } else if (strike.vdir == 0) {
        push += 4;
    } else {
        stun += 10;
        push += 2;
    }
    // A sprite wolf counts its vertical speed upward: the same lift, its own sign.
    self.vSpeed = self.is<BodyCore>() ? lift : -lift;
    self.y -= 5;
    self.kb = self.hit = self.stun = true;
    self.kbSpeed = dir * push * strike.powerh * delay + dir * w.random().random(2);
    self.kbDir = dir;
    self.hSpeed = self.kbSpeed;
    self.stunTime = static_cast<int>(stun * strike.stun);
    CameraShake(w, 20);
    return true;
}

void PlayerStrikeHitsRig(PlayerStrike& strike, BodyCore& rig, bool head) {
    if (!strike.live() || !rig.live()) return;
    // One strike lands once on a rig, whether it meets the body or the head first.
    if (rig.lastHitId.isInstance(strike.handle()) || !EnemyCanBeHitBy(rig, strike)) return;
    rig.kbSpeed = 0;
    EnemyTakesCoreHit(rig, strike, head);
    rig.lastHitIndex = strike.idx;
    rig.lastHitId = HitKey::Of(strike.handle());
    rig.alarm[Enemy::kLastIndexAlarm] = 10;
    rig.kb = true;
    if (++strike.hits >= strike.maxHits) strike.destroy();
}

void EnemyPopHead(Enemy& self, double direction) {
    engine::World& w = self.world();
    const bool up = direction == 90;
    const double offset = up ? 48 : 32;
    self.beheaded = true;
    EnemyHead& head = w.create<EnemyHead>(self.x, self.y - offset);
    TakeRigHat(self, head);
    head.setDirection(direction);
    head.setSpeed(up ? 14 : 12);
    head.bounce = true;
    head.kickable = true;
    RunStatIncrease(w, "stat_heads_knocked");
}

void EnemyExplode(Enemy& self) {
    engine::World& w = self.world();
    if (FamilySafe(w)) return;
    const Player* pig = w.first<Player>();
    const int d = pig && pig->x > self.x ? -1 : 1;
    EnemyHead& head = w.create<EnemyHead>(PopX(self, pig, d), self.y);
    TakeRigHat(self, head);
    head.setDirection(90);
    head.setSpeed(14);
    struct Gib {
        int frame;
        double grav, hSpeed, drift;
    };
    const Gib gibs[] = {
        {1, 0.5, R(w, 7), 0},   {1, 0.51, R(w, 5), 0},  {1, 0.5, -R(w, 7), 0}, {1, 0.53, -R(w, 5), 0},
        {2, 0.62, 1, R(w, 5)}, {3, 0.4, 1, R(w, 5) - R(w, 5)},
    };
    for (const Gib& g : gibs) {
        WolfParts& part = w.create<WolfParts>(self.x, self.y);
        part.imageIndex = g.frame;
        part.grav = g.grav;
        part.hSpeed = g.hSpeed;
        part.drift = g.drift;
    }
}

void EnemyWasKilled(Enemy& self) {
    struct Row {
        std::string_view kind, stat;
    };
    static constexpr Row kRows[] = {
        {"chainsawWolf", "stat_killed_chainsaw_wolves"},
        {"grannyWolf", "stat_killed_granny_wolves"},
        {"rocketRider", "stat_killed_rocket_wolves"},
        {"pogoWolf", "stat_killed_pogo_wolves"},
    };
    // An enemy counts once, however many roads report its end.
    if (self.killCounted) return;
    self.killCounted = true;
    for (const Row& r : kRows)
        if (self.ID == r.kind) RunStatIncrease(self.world(), r.stat);
}

// --- what a hit leaves on and off an enemy ---

void StickProjectile(Enemy& self, const Item& item) {
    engine::World& w = self.world();
    const Player* pig = w.first<Player>();
    if (item.stuckSprite < 0 || !pig || pig->dead || FamilySafe(w)) return;
    self.stuckRad = 30;
    self.stuckAngle = engine::PointDirection(self.x, self.y, item.x, item.y);
    self.stuckXScale = item.imageXscale;
    self.stuckYScale = item.imageYscale;
    self.stuckProjectile = item.stuckSprite;
    const double wobble = w.random().random(10);
    self.stuckAngleFix = item.direction() == 180 ? -20 + wobble : 20 + wobble;
}

void DropHat(Enemy& self) {
    engine::World& w = self.world();
    int hat = -1;
    double hx = self.x, hy = self.y;
    auto* core = self.is<BodyCore>() ? static_cast<BodyCore*>(&self) : nullptr;
    if (core) {
        if (core->shield > 0 || !core->dropsHat || core->beheaded) return;
        BodyHead* head = RigHead(*core);
        if (!head || head->hat < 0) return;
        hat = core->hat = head->hat;
        head->hat = -1;
        hx = head->x;
        hy = head->y - 32;
    } else {
        if (self.hat < 0) return;
        hat = self.hat;
        self.hat = -1;
        const double a = self.stuckAngle + self.imageAngle;
        hy = self.y - (self.stuckRad - 24) * std::sin(engine::DegToRad(a)) - 24;
    }
    const Player* pig = w.first<Player>();
    const int side = pig && self.x < pig->x ? -1 : 1;
    hx = NearPigX(pig, hx, 78, side);
    ProjectileAxe& item = w.create<ProjectileAxe>(hx, hy);
    item.setDirection(90);
    item.setSpeed(11);
    item.inHand = false;
    item.throwable = true;
    item.bounce = true;
    item.catchable = true;
    if (core) item.lastOwner = core->handle();
    if (hat == 4) {
        item.sprite = w.sprites().find("sprite_rig_basket");
    } else if (core || hat <= 3) {
        item.sprite = w.sprites().find("sprite_hat_drops");
        item.imageIndex = hat;
    }
    // Any other hat of a sprite wolf keeps the cleaver's picture.
}

void DropWeapon(BodyCore& self, const engine::Instance& strike) {
    engine::World& w = self.world();
    BodyHands* hands = RigHands(self);
    auto* weapon = hands ? w.get<RigWeapon>(hands->weapon2) : nullptr;
    if (!weapon) return;
    self.hasWeapon = false;
    const int side = StrikeInfoOf(strike).dir < 0 ? -1 : 1;
    PogoStick& stick = w.create<PogoStick>(NearPigX(w.first<Player>(), hands->x, 80, side), hands->y - 32);
    stick.sprite = weapon->sprite;
    stick.lastOwner = self.handle();
    stick.setDirection(90);
    stick.setSpeed(12);
    stick.inHand = false;
    if (engine::Instance* box = w.get(weapon->hitbox)) box->destroy();
    weapon->destroy();
    hands->weapon2 = engine::noone;
}

}  // namespace game
