/*
 * Hops across the room, leaps at its pig and clings to it. The main states are the free hop,
 * hookedToPlayer (on the back or in front) and thrown, and onStep runs the code for whichever
 * holds. The collision handlers registered in onCreate change these states: touching the pig hooks
 * the rat, and touching a wolf while thrown hurts that wolf. The pig's hookedEnemy names a rat
 * held in front, so both sides must be cleared together when it lets go. Knockback and death use
 * the shared wolf functions.
 */
#include "game/enemies/EnemyWolfRat.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/enemies/EnemyStrike.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/items.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/particles.h"

namespace game {

namespace {

// True while the pig is still ahead in the direction the rat faces. A rat level with the pig or
// past it does not count.
bool ShortOf(const EnemyWolfRat& self, const Player& pig) {
    return (self.dir == 1 && self.x < pig.x) || (self.dir == -1 && self.x > pig.x);
}

void Face(EnemyWolfRat& self, int dir) {
    self.dir = dir;
    self.imageXscale = dir;
}

// One heart, turned by up to 25 degrees to one side and then the other.
void Heart(EnemyWolfRat& self, double x, double y, double direction) {
    engine::World& w = self.world();
    GameParticles* p = FindParticles(w);
    if (!p) return;
    // The flip makes successive hearts alternate sides. The direction belongs to the particle
    // type, so it is set just before each heart is created.
    self.swingState = !self.swingState;
    const double turn = static_cast<double>(w.random().irandom(25)) * (self.swingState ? 1 : -1);
    if (engine::ParticleType* t = p->manager.type(p->hearts)) t->setDirection(direction + turn, direction + turn, 0, 0);
    p->manager.create(p->ps, x, y, p->hearts, 1);
}

void LetGo(EnemyWolfRat& self, Player* pig) {
    self.hookedToPlayer = false;
    // The pig's link is cleared only if it names this rat, so that another rat's hold is left
    // alone.
    if (pig && pig->hookedEnemy == self.handle()) pig->hookedEnemy = engine::noone;
}

}  // namespace

void EnemyWolfRat::onCreate() {
    // The base setup comes first because much of what it sets, such as hp, speed, ground line and
    // sprite, is replaced below.
    EnemyWolf::onCreate();
    engine::World& w = world();
    depth = -11;
    step = 0;
    canBeBeheaded = false;
    attackDistance = 512;
    hSpeed = 10;
    imageSpeed = 0;
    hp = 2;
    canDrop = false;
    Face(*this, x < 0 ? 1 : -1);
    gY = G(w).groundPos + 48;
    y = gY;
    sprite = w.sprites().find("sprite_wolf_rat");
    w.onCollision<EnemyWolfRat, Player>(&RatTouchesPlayer);
    w.onCollision<EnemyWolfRat, EnemyWolf>(&RatTouchesWolf);
    w.onCollision<EnemyWolfRat, EnemyStrike>(&RatTouchesStrike);
}

void WolfRatToPlayer(EnemyWolfRat& self) {
    const Player* pig = EnemyPig(self);
    const double cx = self.world().roomWidth() / 2.0;
    if (!pig && std::abs(self.x - cx) <= 32 && self.y >= self.gY) {
        // Nobody to leap at: it sits in the middle.
        self.imageIndex = 0;
        self.imageAngle = 0;
        return;
    }
    if (!pig) Face(self, self.x > cx ? -1 : 1);
    self.x += self.hSpeed * self.dir;
    const bool grounded = self.y >= self.gY;
    // A leap can start only from the ground, while the pig is ahead and within attackDistance. In
    // the air neither branch changes vSpeed, so a leap that passes the pig finishes its arc and
    // attack ends at the next ground contact.
    if (pig && self.wantsToAttack && self.distToPlayer < self.attackDistance && ShortOf(self, *pig)) {
        if (grounded) {
            self.attack = true;
            self.vSpeed = self.attackJumpSpeed;
        }
    } else if (grounded) {
        self.attack = false;
        self.vSpeed = self.baseJumpSpeed;
    }
    // The tilt follows the speed: on a plain hop, a vSpeed of -4 gives 12 degrees times dir, and 4
    // gives the same tilt the other way.
    const double size = std::abs(self.vSpeed);
    if (self.attack && self.vSpeed < 0) {
        self.imageIndex = 6;
        self.imageAngle = 2 * size * self.dir;
    } else if (self.vSpeed == self.baseJumpSpeed) {
        self.imageIndex = 0;
        self.imageAngle = 0;
    } else if (self.vSpeed < 0) {
        self.imageIndex = 1;
        self.imageAngle = 3 * size * self.dir;
    } else {
        self.imageIndex = 2;
        self.imageAngle = -3 * size * self.dir;
    }
    self.y += self.vSpeed;
    // vSpeed is positive downward here, while WolfKnockbackStep reads it as positive upward.
    self.vSpeed += 0.25;
    if (!self.attack && self.imageIndex > 3) self.imageIndex = 0;
}

void EnemyWolfRat::onStep() {
    engine::World& w = world();
    ++step;
    Player* pig = EnemyPig(*this);
    distToPlayer = pig ? std::abs(x - pig->x) : 999;

    if (!dead && !knockBack && !thrown && !hookedToPlayer) {
        WolfRatToPlayer(*this);
        const bool outLeft = x < -64 && dir == -1, outRight = x > w.roomWidth() + 64 && dir == 1;
        // A rat more than 64 px outside and still heading out is placed 164 px outside, facing in.
        // It then takes the furthest player as its pig, or none if there is no player.
        if (outLeft || outRight) {
            x = outLeft ? -164 : w.roomWidth() + 164;
            Face(*this, outLeft ? 1 : -1);
            y = gY;
            vSpeed = 0;
            wantsToAttack = true;
            auto* far = static_cast<Player*>(w.furthest(x, y, engine::TypeOf<Player>()));
            pig = far;
            this->pig = far ? far->handle() : engine::noone;
        }
    }
    if (thrown && step % 3 == 0) {
        // Hearts trail behind the flight, so the direction of travel is turned by 180 degrees.
        const double travel = engine::PointDirection(xprevious, yprevious, x, y);
        Heart(*this, x, y, travel + 180);
    }
    if (hookedToPlayer && !thrown && !dead && !knockBack && pig) {
        if (step % 4 == 0) {
            const double a = 90 + imageAngle * imageXscale;
            Heart(*this, x + engine::LengthdirX(96, a), y + engine::LengthdirY(96, a), a);
        }
        imageSpeed = 0.1;
        if (imageIndex < 3 || imageIndex >= 6) imageIndex = 3;
        if (onBack) {
            // On the back the rat copies the pig's facing, so each turn of the pig shows as a
            // change of dir and counts as one shake.
            Face(*this, pig->dir);
            if (dir != playerLastDir) {
                imageIndex = 6;
                ++shakes;
                // Enough shakes swing the rat round to the front, but only while the pig holds no
                // other enemy. Otherwise this turn is an ordinary shake and the count goes on
                // rising.
                if (shakes >= maxShakes && !pig->hookedEnemy) {
                    Face(*this, -dir);
                    onBack = false;
                    pig->hookedEnemy = handle();
                    shakes = 0;
                } else {
                    wiggle = true;
                    alarm[kWiggleAlarm] = 10;
                    // An ordinary shake also makes a strike for the pig, 128 px behind it and
                    // facing backward.
                    PlayerStrike& s = w.create<PlayerStrike>(x - 128 * dir, y);
                    s.player = pig->handle();
                    s.idx = 0;
                    s.dir = -dir;
                    s.imageXscale = -dir;
                }
            }
            playerLastDir = dir;
        }
        if (wiggle) imageIndex = 6;
        // One formula serves both holds. With the pig at 400 facing right, a rat on its back has
        // dir 1 and sits at 376, while one in front has dir -1 and sits at 424.
        x = pig->x - 24 * dir;
        y = pig->y - 32;
        imageXscale = dir;
        imageAngle = onBack && pig->duck ? -20 * dir : 0;
    }
    if (dead || knockBack) {
        imageIndex = 5;
        imageSpeed = 0;
        wantsToAttack = false;
        attack = false;
        // The hold is released before the flight step, so the pig is not left linked to a rat that
        // is flying off or dying.
        LetGo(*this, pig);
        WolfFallRules fall;
        fall.landing = WolfFallRules::Landing::Rat;
        fall.wallStop = false;
        fall.deathGrav = 1;
        fall.deathDepth = false;
        fall.deathFrame = 5;
        // The landing frame is what ends thrown here.
        if (WolfKnockbackStep(*this, fall)) thrown = false;
    }
    if (WolfLeavesAndBounds(*this)) return;
    if (pig && pig->dead) {
        attack = false;
        imageIndex = 9;
    }
}

void EnemyWolfRat::onAlarm(int index) {
    if (index == kWiggleAlarm) {
        wiggle = false;
        return;
    }
    WolfCommonAlarm(*this, index);
}

void RatTouchesPlayer(EnemyWolfRat& self, Player& p) {
    engine::World& w = self.world();
    // Only the rat's own pig can be hooked, and only during a leap that has not passed it. Ducking
    // avoids the hook, as does a rat that is 32 px or more below the pig's y.
    if (!(p.handle() == self.pig) || self.hookedToPlayer || self.thrown || self.dead) return;
    if (!self.attack || p.duck || self.y >= p.y + 32 || !ShortOf(self, p)) return;
    self.hookedToPlayer = true;
    self.playerLastDir = p.dir;
    self.shakes = 0;
    // Opposite facings mean they met face to face, so the rat is held in front and becomes
    // hookedEnemy. Equal facings put it on the back, where that link stays unset.
    if (self.dir != p.dir) {
        self.onBack = false;
        p.hookedEnemy = self.handle();
    } else {
        self.onBack = true;
        Achieve(w, "a_get_humped");
    }
    RunStatIncrease(w, "stat_hugs");
    if (p.hasProjectile) DropProjectile(p, true);
}

void RatTouchesStrike(EnemyWolfRat& self, EnemyStrike& strike) {
    // A rat that is neither hooked nor thrown ignores enemy strikes.
    if (!(self.hookedToPlayer || self.thrown)) return;
    EnemyTakesHit(self, strike);
    strike.destroy();
}

void RatTouchesWolf(EnemyWolfRat& self, EnemyWolf& other) {
    if (!self.thrown) return;
    // The rat itself is passed as the striker. It then bounces 8 upward in the knockback sense,
    // and clearing thrown keeps it from hitting a second wolf.
    EnemyTakesHit(other, self);
    self.kbSpeed = 4 * self.dir;
    self.kbAngle = -10 * self.dir;
    self.vSpeed = 8;
    self.thrown = false;
}

// The first hooked or thrown rat that overlaps the strike takes it. After true the strike has been
// destroyed, so the caller must not apply it to the pig.
bool RatTakesStrikeFor(Player& pig, EnemyStrike& strike) {
    engine::World& w = pig.world();
    for (engine::Instance* i : w.instancePlaceList(strike, strike.x, strike.y, engine::TypeOf<EnemyWolfRat>())) {
        auto& rat = static_cast<EnemyWolfRat&>(*i);
        if (!rat.hookedToPlayer && !rat.thrown) continue;
        EnemyTakesHit(rat, strike);
        strike.destroy();
        return true;
    }
    return false;
}

}  // namespace game
