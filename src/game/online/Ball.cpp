/*
 * Moves the ball, bounces it off floor, ceiling and walls, and turns contacts into new motion.
 * onCreate registers the contact handlers; onStep applies gravity, settles the surfaces, then the
 * bounce limit and last the court side. The side picks the owner, who loses out when the ball
 * bounces too often or runs out of touches. Strikes and weapon hits reset the bounces, start the
 * `ignore` countdown and call BallAddHit, which may destroy the ball, so several handlers check
 * Gone first. A dummy stops at surfaces and gives no bounce points.
 */
#include "game/online/Ball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/directions.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/enemies/Firework.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/health.h"
#include "game/fighter/items.h"
#include "game/online/BallButton.h"
#include "game/online/BallMode.h"
#include "game/online/ScoreLine.h"

namespace game {

namespace {

// A ball that has just been removed takes no further part in the frame.
bool Gone(const Ball& b) { return b.destroyed(); }

void Decal(engine::World& w, double x) {
    const double ground = G(w).ground;
    AddBloodDecal(w, x, ground - 16 + w.random().random(16));
}

void Punch(engine::World& w, double gain) { PlaySoundAtGain(w, ChoosePunchSound(w), gain); }

// The rally's end after a point that a ball gave.
void PointEndsRally(engine::World& w, BallMode& m) {
    // After the game is over no new respawn is started, but BallCleanUp still runs.
    if (!m.gameOver) {
        CameraShake(w, 20);
        m.respawn = m.spawnTime;
    }
    BallCleanUp(w);
}

void BallTouchesWeapon(Ball& self, PogoStick& weapon) {
    // A hit sets `ignore` to 10 and onStep takes off one per step, so a weapon that still overlaps
    // the ball does not hit it again at once.
    if (self.ignore == 0) BallHitByWeapon(self, weapon);
}

void BallTouchesTrail(Ball& self, PogoStickTrail& trail) {
    if (self.ignore != 0) return;
    engine::World& w = self.world();
    // The trail only stands in for its weapon: the hit needs the projectile and its owner to exist
    // still.
    auto* weapon = w.get<ProjectileAxe>(trail.projectile);
    if (!weapon) return;
    const Player* holder = w.get<Player>(weapon->owner);
    // The trail counts only on the side its holder faces, so a ball behind the swing is left
    // alone.
    if (!holder || holder->dir != DirFromDistance(trail.x, self.x)) return;
    BallHitByWeapon(self, *weapon);
}

void Blast(Ball& self, Firework& rocket, double fromX, double fromY, double atLeast) {
    engine::World& w = self.world();
    Punch(w, 0.2);
    ShowPow(self, self.x, self.y);
    self.setDirection(engine::PointDirection(fromX, fromY, self.x, self.y));
    // A ball already faster than `atLeast` keeps its speed; a slower one is raised to it. With 20,
    // a ball at 8 leaves at 20 and one at 24 stays at 24.
    self.setSpeed(std::max(self.speed(), atLeast));
    // Both callers test this flag first, so a rocket blasts a ball once even if rider and rocket
    // touch it in the same frame. The rocket's own alarm does the rest.
    rocket.hadCollision = true;
    rocket.alarm[Firework::kExplodeAlarm] = 1;
    PlaySoundAtGain(w, "snd_explosion", 0.2);
    MakeBoom(w, rocket.x, rocket.y, 2, 4);
}

void BallTouchesRocket(Ball& self, Firework& rocket) {
    if (rocket.hadCollision) return;
    const BallMode* m = FindBallMode(self.world());
    // The rocket itself throws the ball at the mode's top speed or more, while its rider
    // guarantees just 20.
    Blast(self, rocket, rocket.x, rocket.y, m ? m->maxSpeed : 25);
}

void BallTouchesRider(Ball& self, FireworkBuddy& rider) {
    engine::World& w = self.world();
    auto* rocket = w.get<Firework>(rider.rocket);
    // The blast needs a living, hooked rider and a rocket that has not gone off yet. The ball is
    // pushed away from the rider, though the boom appears at the rocket.
    if (rider.dead || rider.hookTo == -1 || !rocket || rocket->hadCollision) return;
    Blast(self, *rocket, rider.x, rider.y, 20);
}

void BallTouchesButton(Ball& self, BallButton& button) {
    engine::World& w = self.world();
    if (button.on || !button.canBeOn) return;
    if (self.dummy) {
        Log(w, "DUMMY BALL CLICK");
        return;
    }
    ShowPow(button, button.x, button.y);
    PlaySoundAtGain(w, "snd_break", 0.1);
    // Set before the click is handled, so further contacts return early until the button is
    // switched off again.
    button.on = true;
    button.alarm[BallButton::kOffAlarm] = BallButton::kOnFrames;
    BallButtonClicked(button);
}

}  // namespace

void Ball::onCreate() {
    engine::World& w = world();
    depth = -99;
    sprite = w.sprites().find("sprite_ball");
    imageSpeed = 0;
    index = w.count<Ball>() - 1;
    // Angles run anticlockwise with 90 pointing up the screen, so the ball starts with a small
    // upward hop that gravity, at 270, soon turns.
    setMotion(90, 5);
    const BallMode* m = FindBallMode(w);
    // Where a mode exists and this side is not its server, the ball is a dummy; without a mode it
    // plays in full.
    dummy = m ? !m->isServer : false;
    // A quarter of the sprite's height serves as the ball's radius, so a sprite 128 high gives 32.
    // Without sprite info the field keeps its earlier value.
    if (const engine::SpriteInfo* info = w.sprites().info(sprite)) halfSize = info->height / 4.0;
    if (GameParticles* p = FindParticles(w)) hitParticles = p->bloodStars;
    w.onCollision<Ball, PlayerStrike>(&BallTouchesStrike);
    w.onCollision<Ball, PogoStick>(&BallTouchesWeapon);
    w.onCollision<Ball, PogoStickTrail>(&BallTouchesTrail);
    w.onCollision<Ball, Firework>(&BallTouchesRocket);
    w.onCollision<Ball, FireworkBuddy>(&BallTouchesRider);
    w.onCollision<Ball, Player>(&BallTouchesPlayer);
    w.onCollision<Ball, BallButton>(&BallTouchesButton);
}

void Ball::onStep() {
    engine::World& w = world();
    BallMode* m = FindBallMode(w);
    const double grav = m ? m->ballGrav : 0.3;
    const double size = m ? m->ballSize : 0.9;
    const double ground = G(w).ground;
    const double W = w.roomWidth();
    ++step;
    // Taken before gravity is added, so spin and effects in this step follow the direction the
    // ball arrived with.
    dir = DirFromAngle(direction());
    motionAdd(270, grav);
    if (ignore > 0) --ignore;
    imageXscale = imageYscale = size;
    // The spin follows the speed but stays between 4 and 10 degrees per step, so even a resting
    // ball keeps turning.
    imageAngle -= dir * std::clamp(speed(), 4.0, 10.0);
    GameParticles* parts = FindParticles(w);
    if (speed() > 12 && parts) {
        // Straight back would be direction + 180; 178 plus a random part of 4 spreads the smoke
        // about 2 degrees to either side. The sine is subtracted below because y grows downwards.
        const double a = engine::DegToRad(direction() + 178 + w.random().random(4));
        parts->manager.create(parts->psBack, x + 32 * std::cos(a), y - 32 * std::sin(a), parts->smoke, 1);
        if (step % 3 == 0 && mFromGround == 0)
            parts->manager.create(parts->psBack, x - dir * 32, ground + 12, parts->dust, 2);
    }
    // Floor.
    if (y > ground - halfSize) {
        ++bounces;
        if (dummy) {
            setSpeed(0);
        } else {
            // Negating the angle mirrors it about the horizontal: a ball falling at 300 leaves at
            // -300, which is 60.
            setDirection(-direction());
            setSpeed(speed() * 0.9);
        }
        if (speed() > 4) LandingDustDir(*this, dir);
        // Puts the ball back on the surface, so the same contact is not found again from below the
        // floor in the next step.
        y = ground - halfSize;
        AddBloodDecal(w, x + dir * 12 + w.random().random(24), ground - 16 + w.random().random(16));
        // Louder with speed, up to a cap: speed 5 gives 0.04, and from 12.5 on the gain stays at
        // 0.1.
        Punch(w, std::min(0.1, speed() * 0.008));
        if (speed() > 6) ShowPow(*this, x, ground - halfSize + 24);
    }
    // Height in units of 50 pixels, rounded: 20 pixels up is 0 and 60 is 1. It follows the floor
    // clamp, so it can't be negative here.
    mFromGround = static_cast<int>(std::round((ground - halfSize - y) * 0.02));
    // Ceiling: the view's top, which stands on the room's floor and so moves with the window.
    const double top = w.view().top();
    if (y < top + halfSize) {
        ++bounces;
        if (dummy) {
            setSpeed(0);
        } else {
            // The ball may be above the limit while already falling, for instance after the view's
            // top has moved, and mirroring it then would send it upwards again.
            if (DirectionUp(direction())) setDirection(360 - direction());
            setSpeed(speed() * 0.8);
        }
        y = top + halfSize;
    }
    // Walls: the right one, then the left one mirrored.
    for (const int wall : {1, -1}) {
        const double edge = wall == 1 ? W - halfSize : halfSize;
        // Multiplying by `wall` lets one test serve both sides. With halfSize 32 and x = 20 at the
        // left wall, (20 - 32) * -1 is 12, so the ball is outside.
        if ((x - edge) * wall <= 0) continue;
        ++bounces;
        if (!FamilySafe(w)) Decal(w, edge - wall * w.random().random(24));
        if (dummy) {
            setSpeed(0);
        } else {
            // Mirrors about the vertical: a ball flying at 30 leaves at 150.
            setDirection(180 - direction());
            setSpeed(speed() * 0.9);
        }
        x = edge;
    }
    // Tested after all the surfaces, so a corner contact counts each one it touched. The limit
    // itself is still allowed; with maxBounces 2 the third bounce gives the point.
    if (!dummy && bounces > maxBounces && m) {
        BallScoreAddToOther(*m, w.get<Player>(owner));
        PointEndsRally(w, *m);
        // The rally clean-up has run by now, so the step stops before a side change could alter
        // this ball or the court line.
        return;
    }
    const double mid = W / 2;
    // A new ball has side 0 and gets a half at once, with the exact middle counting as right.
    // Later the ball must pass the middle to change, so resting on the line does not flip it back
    // and forth.
    int now = side;
    if (side == 0)
        now = x < mid ? -1 : 1;
    else if (side == 1 && x < mid)
        now = -1;
    else if (side == -1 && x > mid)
        now = 1;
    if (now != side) {
        side = now;
        BallSideChanged(*this);
    }
}

void BallSideChanged(Ball& self) {
    engine::World& w = self.world();
    Ball* first = w.first<Ball>();
    BallMode* m = FindBallMode(w);
    if (!first || !m) return;
    // Each ball's own half sets its owner and touches; the court line follows the first ball.
    if (ScoreLine* line = w.first<ScoreLine>(); line && &self == first) {
        line->tint = self.side == 1 ? line->red : line->green;
        line->imageXscale = self.side == 1 ? 1 : -1;
    }
    self.owner = self.side == 1 ? m->p2 : m->p1;
    // Each crossing gives the new owner a full set of touches.
    self.hits = m->maxHits;
}

void BallAddHit(Ball& self) {
    engine::World& w = self.world();
    BallMode* m = FindBallMode(w);
    // A maxHits of -1 means touches are not limited.
    if (!m || m->maxHits == -1) return;
    --self.hits;
    // With maxHits 3 the count goes 2, 1, 0, and the third touch kills the owner of this half,
    // whoever made it, and pops the ball.
    if (self.hits > 0) return;
    if (Player* owner = w.get<Player>(self.owner)) {
        SetHp(*owner, 0);
        PlayerDies(*owner);
    }
    // The death may already have ended the rally and popped this ball.
    if (!Gone(self)) BallDestroy(self);
}

void BallDestroy(Ball& self) {
    engine::World& w = self.world();
    // The effects read the ball's position, so they come before destroy().
    if (GameParticles* p = FindParticles(w)) {
        p->manager.create(p->psBack, self.x, self.y - 24, p->confeti, 24);
        p->manager.create(p->ps, self.x, self.y - 24, p->confeti, 16);
    }
    ShowPow(self, self.x, self.y);
    PlaySoundAtGain(w, "snd_pop", 0.2);
    self.destroy();
}

void BallTouchesStrike(Ball& self, PlayerStrike& strike) {
    // The strike is checked too: it is used up by its first hit, so one strike can't also hit a
    // second ball in the same frame.
    if (self.ignore != 0 || Gone(self) || strike.destroyed()) return;
    engine::World& w = self.world();
    BallMode* m = FindBallMode(w);
    self.bounces = 0;
    const engine::Aabb ball = w.boxOf(self).bounds();
    const engine::Aabb box = w.boxOf(strike).bounds();
    const int facing = strike.dir < 0 ? -1 : 1;
    // The edge of the strike's box behind the attacker. Aiming from there instead of the centre
    // sends the ball forward even when it overlaps the box deeply.
    const double back = facing == 1 ? box.left : box.right;
    // A clean hit needs the strike's height within the ball's box and the ball's centre in front
    // of that back edge.
    const bool clean = strike.y > ball.top && strike.y < ball.bottom && (facing == 1 ? back < self.x : back > self.x);
    Punch(w, clean ? 0.2 : 0.1);
    ShowPow(self, self.x, self.y);
    const double toBall = engine::PointDirection(back, strike.y, self.x, self.y);
    const double forward = facing == 1 ? 0 : 180;
    if (!self.dummy) {
        // A strike pointing straight up sends the ball straight up, whatever their positions. The
        // small tolerance absorbs rounding in the computed angle.
        if (std::abs(NormalizedAngle(strike.direction()) - 90) < 1e-9) {
            self.setDirection(90);
            self.setSpeed(self.speed() < 5 ? 5 : self.speed() + 2);
        } else if (clean) {
            self.setDirection(toBall);
            // A slow ball jumps to 12 and a fast one gains 3, so 7 becomes 12 and 15 becomes 18,
            // before the forward push and the cap below.
            self.setSpeed(self.speed() < 12 ? 12 : self.speed() + 3);
            self.motionAdd(forward, 2);
            // A low ball hit from above its centre gets a slight lift, up and forward: 90 - 45 is
            // 45 facing right, and 90 + 45 is 135 facing left.
            if (self.mFromGround < 2 && strike.y < self.y) self.motionAdd(90 - facing * 45, 1);
        } else {
            self.setDirection(toBall);
            self.setSpeed(std::max(8.0, self.speed()));
            self.motionAdd(forward, 3);
        }
    }
    self.ignore = 10;
    SplatBloodParticles(w, self.x, self.y, facing, 0, 60, 24, self.hitParticles);
    AddBloodDecal(w, self.x + self.dir * 24 + w.random().random(48), G(w).ground - 16 + w.random().random(16));
    AddBloodDecal(w, self.x + self.dir * 12 + w.random().random(24), G(w).ground - 16 + w.random().random(16));
    // Comes after every push, since the added motion can take the ball past the limit.
    if (m && self.speed() > m->maxSpeed) self.setSpeed(m->maxSpeed);
    strike.destroy();
    // Last, because it may destroy the ball; nothing after it should touch `self` as a live ball.
    BallAddHit(self);
}

void BallHitByWeapon(Ball& self, ProjectileAxe& weapon) {
    if (!weapon.damageEnemy || Gone(self)) return;
    engine::World& w = self.world();
    self.bounces = 0;
    Log(w, "STRIKE VDIR: " + std::to_string(weapon.vdir));
    const double seen = NormalizedAngle(engine::PointDirection(weapon.x, weapon.y, self.x, self.y));
    // Angles strictly between 90 and 270 point left, so `s` tells on which side of the weapon the
    // ball is.
    const int s = seen > 90 && seen < 270 ? -1 : 1;
    // Angles are written for a ball on the right and mirrored for the left: 25 stays 25 or becomes
    // 155, and -45 points down right or, as 225, down left.
    auto toward = [s](double above) { return NormalizedAngle(s == 1 ? above : 180 - above); };
    if (weapon.vdir == 1) {
        self.setDirection(toward(-45));
        self.motionAdd(self.direction(), 3);
    } else if (weapon.vdir == -1) {
        self.setDirection(toward(65));
    } else {
        self.setDirection(toward(25));
    }
    // Adding motion along the ball's own direction only raises its speed: by 6 here, and by 9 in
    // all for vdir 1 with the 3 added above.
    self.motionAdd(self.direction(), 6);
    Punch(w, 0.1);
    ShowPow(self, self.x, self.y);
    self.ignore = 10;
    BallAddHit(self);
    const BallMode* m = FindBallMode(w);
    if (m && m->weapons == 1) ProjectileShouldBreak(weapon);
}

void BallTouchesPlayer(Ball& self, Player& fighter) {
    if (self.dummy || Gone(self)) return;
    engine::World& w = self.world();
    const engine::Aabb box = w.boxOf(fighter).bounds();
    const double d = self.direction();
    // The ball is over the fighter's body: it bounces only while falling, so one already rising is
    // not turned back down.
    if (self.y < fighter.y && self.x >= box.left && self.x <= box.right) {
        if (d > 180 && d < 360) {
            self.setDirection(-d);
            PlaySoundAtGain(w, ChoosePunchSound(w), 0.05);
            // Leans the bounce the way the fighter faces: 70 for dir 1, 110 for dir -1.
            self.motionAdd(90 - fighter.dir * 20, 3);
        }
    } else if (self.x > box.right && DirectionLeft(d)) {
        // Reached only when the ball flies towards the fighter; one moving away keeps its path.
        // 170 becomes 10, and the small upward push keeps it in play. Body contact uses up no
        // touches and leaves the bounce count alone.
        self.setDirection(180 - d);
        self.setSpeed(self.speed() * 0.7);
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.05);
        self.motionAdd(90, 1);
    } else if (self.x < box.left && DirectionRight(d)) {
        self.setDirection(180 - d);
        self.setSpeed(self.speed() * 0.7);
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.05);
        self.motionAdd(90, 1);
    }
}

}  // namespace game
