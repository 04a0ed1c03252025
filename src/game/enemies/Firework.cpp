/*
 * Flies a rocket and ends it in one explosion. While hadCollision is false, onStep steers between
 * the room's ends and counts the turns; once it is true, the rocket turns by rotDir and gains
 * speed. The touch handlers deal the blow first, then RocketExplode sets destruct and arms the
 * alarm, and onAlarm throws the rider off dead and destroys the rocket. Rocket and rider know each
 * other by handle and look it up at each use, so either may be gone first.
 */
#include "game/enemies/Firework.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/PowAlert.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/progress/progress.h"

namespace game {

namespace {

// Straight up (90) and straight down (270) count as moving right, so a direction always gives a
// sign of 1 or -1.
bool MovingLeft(double direction) { return direction > 90 && direction < 270; }

// A rider thrown off dead or alive goes by where the rocket travels.
int TravelSign(const Firework& self) { return MovingLeft(self.direction()) ? -1 : 1; }

double AheadX(const Firework& self) { return self.direction() == 0 ? self.x + 64 : self.x - 64; }

void Explode(Firework& self) {
    self.hadCollision = true;
    RocketExplode(self, AheadX(self), self.y, 4);
}

}  // namespace

// Callers check destruct before coming here. A second call would repeat the sound and the boom and
// set the alarm back to 1, putting off the end.
void RocketExplode(Firework& self, double x, double y, int children) {
    engine::World& w = self.world();
    self.destruct = true;
    PlaySoundAtGain(w, "snd_explode", 0.2);
    MakeBoom(w, x, y, 1, children);
    self.alarm[Firework::kExplodeAlarm] = 1;
}

void Firework::onCreate() {
    Attack::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_firework");
    depth = -100;
    imageSpeed = 0.1;
    isExplosive = true;
    idx = 200;
    dmg = 100;
    y = G(w).ground - 256;
    const engine::View& v = w.view();
    // The x it was created with only picks the side. Beyond the room's right end it starts 512 px
    // right of the view heading left, and with any other x it starts 512 px left of the view
    // heading right.
    if (x > w.roomWidth()) {
        x = v.x + v.w + 512;
        setDirection(180);
        w.create<PowAlert>(v.x + v.w, y);
    } else {
        x = v.x - 512;
        setDirection(0);
        w.create<PowAlert>(0, y);
    }
    setSpeed(10);
    dir = MovingLeft(direction()) ? -1 : 1;
    FireworkBuddy& rider = w.create<FireworkBuddy>(x, y);
    // The rider's own onCreate leaves hookTo at -1, so the hook and both handles are set after it
    // exists. Any value but -1 means it is riding.
    rider.hookTo = 1;
    rider.rocket = handle();
    buddy = rider.handle();
    w.onCollision<Firework, Enemy>(&RocketTouchesEnemy);
    w.onCollision<Firework, BodyHead>(&RocketTouchesHead);
}

double RocketEngineGain(double distance) {
    // Close in the engine is as loud as it gets; the division would reach the cap at 256 px.
    if (distance < 256) return 0.12;
    // The two branches meet at 256 px: 0.02 + min(0.1, 0.1) = 0.12. At 512 px, where onStep stops
    // playing the sound, the gain is down to 0.07. The early return also keeps a distance of 0 out
    // of the division.
    return 0.02 + std::min(0.1, 25.6 / distance);
}

void Firework::onStep() {
    engine::World& w = world();
    Globals& g = G(w);
    if (!hadCollision) {
        imageXscale = dir;
        // In flight step rises here and again below, so it goes up by 2 a frame and the engine
        // sound comes every 6 frames. After a collision only the lower count runs, and the sound
        // comes every 12.
        ++step;
        dir = MovingLeft(direction()) ? -1 : 1;
        const double wobble = 0.5 * std::sin(step * 0.1);
        // dir is taken from the heading before this test, so the frame after a turn it already
        // points back into the room and the same end is not counted twice.
        if (dir == 1 && x > w.roomWidth() + 256) {
            setDirection(180);
            ++dirChanges;
        } else if (dir == -1 && x < -256) {
            setDirection(0);
            ++dirChanges;
        } else {
            setDirection(dir == 1 ? wobble : 180 + wobble);
        }
        // A rocket that starts from the left turns at the right end (1), then at the left end (2),
        // and only then drops to the low sweep. Height and speed are set again each frame, so the
        // wobble cannot carry it off its line.
        if (dirChanges > 1) {
            attackMode = true;
            y = g.groundPos + 48;
            setSpeed(12);
        }
    } else {
        setDirection(direction() + rotSpeed * rotDir);
        setSpeed(speed() + 0.1);
        // With destruct set the alarm is already armed, so leaving the height range must not set
        // off a second explosion.
        if (!destruct && (y > g.groundPos + 64 || y < 0)) {
            RocketExplode(*this, x, y, 6);
        }
    }
    imageAngle = dir == 1 ? direction() : direction() + 180;
    ++step;
    if (step % 12 == 0) {
        if (const Player* pig = w.first<Player>()) {
            const double d = engine::PointDistance(x, y, pig->x, pig->y);
            if (d < 512) PlaySoundAtGain(w, "snd_fu", RocketEngineGain(d));
        }
    }
    if (step % 2 == 0) {
        if (GameParticles* p = FindParticles(w)) {
            // The angle is the heading plus about 90 degrees, which puts the smoke 140 px behind:
            // near x - 140 when heading 0, near x + 140 when heading 180.
            const double a = engine::DegToRad(direction() + 88 + static_cast<double>(w.random().irandom(4)));
            p->manager.create(p->ps, x - 140 * std::sin(a), y - 140 * std::cos(a), p->smoke, 1);
            // The exact comparison works because the low sweep set y to this very value earlier in
            // the same step. Once the rocket has collided, y is no longer held there.
            if (attackMode && y == g.groundPos + 48) p->manager.create(p->ps, x + dir * 70, g.ground + 12, p->dust, 2);
        }
    }
}

void Firework::onAlarm(int index) {
    if (index != kExplodeAlarm) return;
    engine::World& w = world();
    // The handle still finds a rider that RocketThrowRider has already unhooked, so this throw
    // replaces the earlier one. The rider gets upward speed 10 and is marked dead, which makes it
    // skip its bounce.
    if (auto* rider = w.get<FireworkBuddy>(buddy)) {
        const int d = TravelSign(*this);
        rider->knockBack = true;
        BuddyLetGo(*rider);
        rider->kbAngle = -d * 10;
        rider->vSpeed = 10;
        rider->kbSpeed = d * 8;
        rider->dead = true;
    }
    destroy();
}

void RocketThrowRider(Firework& self, bool byTouch) {
    engine::World& w = self.world();
    auto* rider = w.get<Enemy>(self.buddy);
    // A rider already off is left alone, so one blast cannot add two combo hits.
    if (!rider || rider->hookTo == -1) return;
    if (!byTouch) Call(Game::Of(w).upward.comboAddHit, w);
    rider->knockBack = true;
    rider->imageSpeed = 0.1;
    rider->vSpeed = rider->y < self.y ? 12 : 6;
    // The pig's touch throws it by the side the rocket travels to; a blast only on a
    // rocket travelling straight (the wobble of its flight leaves the push as it was).
    const bool right = byTouch ? !MovingLeft(self.direction()) : self.direction() == 0;
    const bool left = byTouch ? MovingLeft(self.direction()) : self.direction() == 180;
    if (right) {
        rider->kbSpeed = 8;
        rider->kbAngle = -10;
    } else if (left) {
        rider->kbSpeed = -8;
        rider->kbAngle = 10;
    }
    rider->hookTo = -1;
    if (rider->is<FireworkBuddy>()) BuddyLetGo(static_cast<FireworkBuddy&>(*rider));
}

void RocketWolfDestroy(Firework& self, engine::Instance& other) {
    MakeBoom(self.world(), other.x, other.y, 1, 2);
    Explode(self);
    RocketThrowRider(self, false);
}

void RocketTouchesEnemy(Firework& self, Enemy& other) {
    // Once it goes off its contacts are over: no second blow, no re-armed explosion.
    if (self.destruct || other.handle() == self.buddy) return;
    // Read before Explode, which sets hadCollision itself; read later, it would grant the
    // achievement for every such hit.
    const bool spinning = self.hadCollision;
    // A rocket in normal flight passes through a wolf that is not being knocked back. It takes
    // either a knocked wolf or a rocket that has already collided.
    if (!other.knockBack && !spinning) return;
    engine::World& w = self.world();
    self.dir = MovingLeft(self.direction()) ? -1 : 1;
    EnemyTakesHit(other, self);
    MakeBoom(w, other.x, other.y, 1, 2);
    if (spinning) Achieve(w, "a_rocket_bender");
    Explode(self);
    RocketThrowRider(self, false);
}

void RocketTouchesHead(Firework& self, BodyHead& head) {
    if (self.destruct) return;
    BodyCore* rig = head.body();
    // A head stands for its whole rig: the rig is tested and takes the hit, while the boom is
    // placed at the head. A head with no body is ignored.
    if (!rig || rig->handle() == self.buddy) return;
    if (!rig->kb && !self.hadCollision) return;
    EnemyTakesHit(*rig, self);
    RocketWolfDestroy(self, head);
}

}  // namespace game
