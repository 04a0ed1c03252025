/*
 * Runs a sprite wolf as a set of flags that each step turns into movement and then into a frame.
 * onStep measures the distance to the pig, lets WolfMoveToPlayer choose between moving, throwing
 * and striking, and has WolfPrepareToDraw pick the pose. Death or knockback replaces that with
 * WolfKnockbackStep, and a wait holds the wolf in place. The bounds check comes next, because it
 * may destroy the wolf, and the strike box is made last. Alarms end the hit, stun and rest states,
 * and the free functions also serve other kinds of wolf.
 */
#include "game/enemies/EnemyWolf.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/base/shadow_caster.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyStrike.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/fighter/Player.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/particles.h"
#include "game/base/sound.h"

namespace game {

namespace {

// Where the wolf heads: its pig, or the room centre when it has none.
double TargetX(EnemyWolf& self, const Player* pig) { return pig ? pig->x : self.world().roomWidth() / 2.0; }

// A missing pig counts as dead, so a false answer also proves that the pointer may be used.
bool PigDead(const Player* pig) { return !pig || pig->dead; }

// The first member of the wolf family overlapping the wolf is a plain wolf that holds no wait.
bool OverlapsAnIdleWolf(EnemyWolf& self) {
    auto* other = self.world().instancePlace(self, self.x, self.y, engine::TypeOf<EnemyWolf>());
    if (!other || !other->isExactly(engine::TypeOf<EnemyWolf>())) return false;
    // A wolf that is itself waiting gives no cause to wait, so the newcomer holds back only for
    // one that is free to move.
    return static_cast<EnemyWolf*>(other)->waiting == 0;
}

// With no pig in the room a wolf walks to the room centre and stands there.
void WolfWithoutPig(EnemyWolf& self) {
    const double cx = self.world().roomWidth() / 2.0;
    self.attack = false;
    self.dir = self.x > cx ? -1 : 1;
    self.imageXscale = self.dir;
    self.imageAngle = 0;
    // It stops anywhere within attackDistance of the centre, not on the exact point, so it does
    // not step back and forth across it.
    if (std::abs(self.x - cx) > self.attackDistance) {
        self.x += self.dir * (self.running ? self.hSpeedRun : self.hSpeed);
        if (self.imageIndex > 3.8) self.imageIndex = 0;
        self.imageSpeed = 0.1;
    } else {
        self.imageIndex = wolfFrame::kHold;
        self.imageSpeed = 0;
    }
}

// A rig wolf's shadow follows its own ground line and size; a sprite wolf's (the rat's
// smaller) follows the fight's ground line. A hidden body casts none.
std::optional<ShadowSpot> WolfShadow(engine::Instance& inst) {
    // The cast relies on this function being registered for EnemyWolf, as onCreate does.
    auto& wolf = static_cast<EnemyWolf&>(inst);
    if (!wolf.visible) return std::nullopt;
    const Globals& g = G(wolf.world());
    ShadowInput in;
    in.x = wolf.x;
    in.y = wolf.y;
    in.dir = wolf.dir;
    in.ground = g.ground;
    if (wolf.is<BodyCore>()) {
        const auto& rig = static_cast<const BodyCore&>(wolf);
        in.line = rig.gY;
        in.shadowPos = rig.shadowPos;
        in.scale = rig.size;
        return ShadowOf(ShadowKind::RigWolf, in);
    }
    in.line = g.groundPos;
    return ShadowOf(wolf.is<EnemyWolfRat>() ? ShadowKind::RatWolf : ShadowKind::SpriteWolf, in);
}

}  // namespace

void EnemyWolf::onCreate() {
    Enemy::onCreate();
    engine::World& w = world();
    depth = -11;
    canBeBeheaded = true;
    beheaded = false;
    hp = 5;
    imageSpeed = 0.1;
    hSpeed = 3;
    vSpeed = 0;
    kbSpeed = 0;
    kbAngle = 0;
    canDrop = true;
    // gY is the height at which knockback lands. baseGroundPos keeps the plain wolf's value for a
    // child that changes gY and later needs it back.
    gY = baseGroundPos = G(w).groundPos - 6;
    y = gY;
    // bodySprite remembers this sheet because death may change sprite, while the headless frame is
    // taken from here.
    sprite = bodySprite = w.sprites().find("sprite_wolf");
    ShadowCasterAdd<EnemyWolf>(w, WolfShadow);
    if (const Config* cfg = FindConfig(w); cfg && cfg->rules.spreadSpaws && OverlapsAnIdleWolf(*this)) waiting = 60;
}

// Counts down `wait`, which is separate from the `waiting` that onStep uses. A wait of 2 gives
// true twice and then false.
bool Waiting(Enemy& self) {
    if (self.wait > 0) {
        --self.wait;
        return true;
    }
    return false;
}

// The checks run in order of priority, and true means the wolf is busy this frame. A hit wolf
// stays put but still returns true, so no strike begins. A walker 500 px away comes in 3 px a
// frame until it is within 344 px, then spends its one throw. A runner closes in at 7 px a frame
// until it is within 96 px.
bool WolfMoveToPlayer(EnemyWolf& self) {
    if (self.hit) return true;
    if (self.running && self.distToPlayer > self.attackDistance) {
        self.attack = false;
        self.x += self.hSpeedRun * self.dir;
        return true;
    }
    if (self.distToPlayer > self.rangedDistance && self.walking) {
        self.attack = false;
        self.x += self.hSpeed * self.dir;
        return true;
    }
    if (self.canThrow) {
        // Clearing canThrow here makes this branch run once, since nothing in these functions sets
        // it again.
        self.walking = self.running = self.canThrow = false;
        self.throwing = true;
        self.imageIndex = wolfFrame::kThrow;
        self.imageSpeed = 0.1;
        return true;
    }
    return false;
}

void WolfPrepareToDraw(EnemyWolf& self) {
    engine::World& w = self.world();
    const Player* pig = EnemyPig(self);
    self.dir = self.x > TargetX(self, pig) ? -1 : 1;
    self.imageXscale = self.dir;
    // The order of this chain decides which pose wins when several flags are set: hit, walking,
    // throwing, running, attack.
    if (self.hit) {
        self.imageIndex = wolfFrame::kStrike;
        self.imageAngle = (self.stun ? 30 : 10) * self.dir;
    } else if (self.walking) {
        if (self.imageIndex > 3.8) self.imageIndex = 0;
    } else if (self.throwing) {
        if (self.imageIndex > 5.8) {
            ProjectileAxe& axe = w.create<ProjectileAxe>(self.x + 24 * self.dir, self.y - 48);
            axe.enemyThrow = true;
            axe.setSpeed(7);
            axe.setDirection(self.dir == 1 ? 0 : 180);
            axe.imageAngle = 90;
            axe.imageXscale = self.dir;
            // The handle lets the axe alarm ask later whether the axe still exists.
            self.ax = axe.handle();
            self.throwing = false;
            self.imageSpeed = 0;
            self.alarm[EnemyWolf::kAxeAlarm] = 10;
        }
    } else if (self.running) {
        self.imageSpeed = 0.15;
        // The run loops over frames 6 to 9.8. The lower test also pulls in a wolf whose frame was
        // left over from another pose.
        if (self.imageIndex < 6 || self.imageIndex > 9.8) self.imageIndex = wolfFrame::kRunFirst;
    } else if (self.attack) {
        if (self.imageIndex < 12 || self.imageIndex > 14) self.imageIndex = wolfFrame::kStrike;
    }
    if (!self.hit) self.imageAngle = 0;
}

void WolfMakeStrike(EnemyWolf& self) {
    engine::World& w = self.world();
    // y grows downward, so the random part puts the box up to 24 px below the wolf's y.
    EnemyStrike& s = w.create<EnemyStrike>(self.x + 54 * self.dir, self.y + w.random().random(24));
    s.imageXscale = self.dir;
}

// Here vSpeed is positive upward, the reverse of the pogo and rat bounces. With grav 1, a vSpeed
// of 8 climbs 8, 7.5, 7 and so on, 68 px in 16 frames, before the fall begins. The rules switch
// parts off or change them for each kind of wolf, and the return value reports the landing frame
// alone.
bool WolfKnockbackStep(EnemyWolf& self, const WolfFallRules& rules) {
    using Landing = WolfFallRules::Landing;
    engine::World& w = self.world();
    Globals& g = G(w);
    engine::Random& r = w.random();
    bool landed = false;
    self.attack = false;
    if (self.knockBack) {
        self.y -= self.vSpeed;
        self.x += self.kbSpeed;
        // Only movement toward the wall is stopped, so a wolf hit while standing near a wall can
        // still fly inward. Gravity goes on below, so a stopped wolf drops from that spot.
        if (rules.wallStop &&
            ((self.x > w.roomWidth() - 32 && self.kbSpeed > 0) || (self.x < 32 && self.kbSpeed < 0))) {
            self.vSpeed = self.kbSpeed = self.kbAngle = 0;
            PlaySoundAtGain(w, "snd_punch", 0.1);
        }
        self.vSpeed -= self.grav / 2;
        self.imageAngle += self.kbAngle;
        // A dead wolf never lands: it falls past gY until WolfLeavesAndBounds removes it.
        if (self.y > self.gY && !self.dead) {
            landed = true;
            LandingDust(self, self.gY);
            if (rules.landing != Landing::Rat) {
                AddBloodDecal(w, self.x - self.dir * static_cast<double>(r.irandom(48)),
                              g.ground - 24 + static_cast<double>(r.irandom(32)));
                PlaySoundAtGain(w, "snd_land", 0.1);
            }
            self.vSpeed = 0;
            self.y = self.gY;
            self.knockBack = false;
            if (rules.landing != Landing::Rat && self.distToPlayer > 96) {
                self.imageSpeed = 0.1;
                // A wolf thrown out of reach walks in again if it still has its throw, and
                // otherwise runs.
                self.walking = self.canThrow;
                self.running = !self.canThrow;
            }
            const bool plain = rules.landing == Landing::Plain;
            // A plain wolf is released from hit and stun after 10 frames and also waits 10. The
            // others keep hit for 20 but lose stun after 5.
            self.alarm[Enemy::kHitAlarm] = plain ? 10 : 20;
            self.alarm[Enemy::kStunAlarm] = plain ? 10 : 5;
            if (rules.landing != Landing::Pogo) self.imageAngle = 0;
            if (plain) self.waiting = 10;
        }
    } else if (self.dead) {
        if (rules.deathDepth) self.depth = self.deadDepth;
        self.y -= self.vSpeed;
        self.x += self.kbSpeed;
        self.vSpeed -= rules.deathGrav * self.grav;
        self.imageAngle += self.deadRotAngle;
        if (rules.deathFrame >= 0) self.imageIndex = rules.deathFrame;
    }
    // This stands outside the branches above so that a wolf that dies while still in knockback
    // takes the dead picture too.
    if (self.dead && rules.deathFrame < 0) {
        if (self.beheaded) {
            self.sprite = self.bodySprite;
            self.imageIndex = wolfFrame::kHeadless;
        } else {
            self.sprite = w.sprites().find("sprite_wolf_dead");
            self.imageIndex = FamilySafe(w) ? 1 : 0;
        }
        self.imageSpeed = 0;
    }
    return landed;
}

// Frame 12 is the wind-up. At the default 0.05 a frame it takes about 20 frames to pass 13, where
// WolfStrikeStep makes the box.
void WolfBeginStrike(EnemyWolf& self) {
    self.running = self.walking = false;
    self.attack = self.canStrike = true;
    self.imageIndex = wolfFrame::kStrike;
    self.imageSpeed = self.attackImageSpeed;
}

void WolfStrikeStep(EnemyWolf& self, const Player* pig) {
    if (!(self.attack && self.imageIndex > 13 && self.canStrike)) return;
    // Clearing canStrike limits a swing to one box although the frame stays past 13. The strike
    // alarm sets it again after the rest, 10 frames or 30 when the pig is dead or missing.
    self.canStrike = false;
    self.alarm[Enemy::kStrikeAlarm] = PigDead(pig) ? 30 : 10;
    WolfMakeStrike(self);
    self.imageSpeed = 0;
}

// After true the wolf has been destroyed, so the caller must leave its step at once.
bool WolfLeavesAndBounds(EnemyWolf& self) {
    engine::World& w = self.world();
    if (self.dead && !self.leaves && self.y > w.roomHeight() - 64) {
        self.leaves = true;
        DropLeaves(self);
    }
    if (self.y > w.roomHeight()) {
        self.destroy();
        return true;
    }
    return false;
}

void EnemyWolf::onStep() {
    engine::World& w = world();
    const Player* pig = EnemyPig(*this);
    // Without a pig the distance is measured to the room centre.
    distToPlayer = std::abs(x - TargetX(*this, pig));
    ++step;

    if (dance) {
        imageSpeed = 0.1;
    } else if (!dead && !knockBack && waiting <= 0) {
        if (!pig) {
            WolfWithoutPig(*this);
        } else {
            if (!WolfMoveToPlayer(*this) && !attack) WolfBeginStrike(*this);
            WolfPrepareToDraw(*this);
        }
    } else if (waiting > 0) {
        --waiting;
        imageAngle = 2 * std::sin(static_cast<double>(step) * 0.1);
        imageIndex = wolfFrame::kHold;
        // The PigDead test must come before pig is read below. A wolf still on top of an idle one
        // and more than 256 px from the pig waits another 30 frames, which spreads the group out.
        if (waiting <= 0 && !PigDead(pig)) {
            stun = false;
            if (OverlapsAnIdleWolf(*this) && engine::PointDistance(x, y, pig->x, pig->y) > 256) waiting = 30;
        }
    }

    if (dead || knockBack) WolfKnockbackStep(*this);
    if (WolfLeavesAndBounds(*this)) return;
    WolfStrikeStep(*this, EnemyPig(*this));
    (void)w;
}

void WolfCommonAlarm(EnemyWolf& self, int index) {
    switch (index) {
        case Enemy::kHitAlarm: self.hit = false; break;
        case Enemy::kStunAlarm: self.stun = false; break;
        case Enemy::kStrikeAlarm:
            self.canStrike = true;
            // If the wolf is still attacking, the frame goes back to the wind-up and the next
            // swing follows. If it has moved off, only canStrike is restored.
            if (self.attack) {
                self.imageIndex = wolfFrame::kStrike;
                self.imageSpeed = self.attackImageSpeed;
            }
            break;
        case Enemy::kLastIdAlarm:
            // Both go together, so an old swing's count never refuses a later weapon's.
            self.lastHitId = HitKey{};
            self.strikeCounter = Enemy::kNoStrikeCount;
            break;
        case Enemy::kLastIndexAlarm: self.lastHitIndex = kNoHitIndex; break;
        default: break;
    }
}

void EnemyWolf::onAlarm(int index) {
    if (index == kAxeAlarm) {
        engine::World& w = world();
        const Item* axe = w.get<Item>(ax);
        const Player* pig = EnemyPig(*this);
        if (axe && !throwing) {
            // True while the axe has not yet passed the pig. For a wolf facing left with the pig
            // at 500, an axe at 700 keeps it standing for another 30 frames, while one at 450 lets
            // it run. An axe that no longer exists also lets it run.
            const bool onOurSide = pig && ((dir == -1 && axe->x > pig->x) || (dir == 1 && axe->x < pig->x));
            if (onOurSide) {
                imageIndex = wolfFrame::kRunFirst;
                alarm[kAxeAlarm] = 30;
            } else {
                running = true;
            }
        } else if (!axe) {
            running = true;
        }
        return;
    }
    WolfCommonAlarm(*this, index);
}

void WolfDraw(EnemyWolf& self) {
    engine::World& w = self.world();
    engine::Renderer& r = w.renderer();
    self.drawSelf();
    const double a = self.imageAngle;
    // A hat takes precedence: while one is worn, the stuck item is not drawn.
    if (self.hat >= 0) {
        const int hats = w.sprites().find("sprite_hats");
        // With no tilt the angles are 105 and 75, mirrored about straight up.
        const double dirAngle = self.dir == 1 ? a + 105 : 75 - a;
        r.drawSprite(hats, self.hat, self.x + engine::LengthdirX(5, dirAngle), self.y + engine::LengthdirY(5, dirAngle),
                     self.imageXscale, self.imageYscale, a + 5 * self.dir);
    } else if (self.stuckProjectile >= 0) {
        const double dirAngle = a + 90 - 10 * self.dir;
        r.drawSprite(self.stuckProjectile, 1, self.x + engine::LengthdirX(32, dirAngle),
                     self.y + engine::LengthdirY(32, dirAngle), self.stuckXScale, self.stuckYScale,
                     self.stuckAngleFix + a);
    }
}

void EnemyWolf::onDraw() { WolfDraw(*this); }

}  // namespace game
