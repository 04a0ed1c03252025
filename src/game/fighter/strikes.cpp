/*
 * Turns one frame's presses into turns, jumps, poses and strike instances. PlayerProcessInputs
 * reads keys or a swipe, sets the jump, duck or slam state and calls PlayerDoStrike, which asks
 * Choose for a StrikePlan and carries it out. Choose is no plain query: it may throw a held item
 * or a hooked enemy, spawn dust or change the pig's speed before the plan comes back. The pose now
 * shown, lastStrike, lastStrikeStep and turnsInRow tie each strike to the ones before it, so they
 * must be read before the new strike overwrites them.
 */
#include "game/fighter/strikes.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/items.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/interface/TutorialThumb.h"
#include "game/progress/progress.h"
#include "game/services/services.h"
#include "game/base/Config.h"
#include "game/base/DustLine.h"
#include "game/base/directions.h"
#include "game/fighter/input_translation.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool OneOf(int v, std::initializer_list<int> set) {
    for (int s : set)
        if (v == s) return true;
    return false;
}

// What one chooser case decides.
struct StrikePlan {
    int frame = -1;            // -1: the pose stays
    bool make = true;          // a strike instance is made
    bool armReset = true;      // the stance reset is armed
    // Offsets from the pig: fwd is multiplied by strikeDir and height is subtracted from y, so a
    // positive height lies above it. With fwd 88, height -40 and strikeDir -1, a pig at (200, 300)
    // strikes at (112, 340).
    double fwd = 68, height = 16;
    double fwd2 = -68, height2 = 16;
    // An angled strike ignores fwd and height and sits on a circle of `radius` round the pig, at
    // `angle` degrees.
    bool angled = false;
    double angle = 0, radius = 0;
    bool twin = false;         // a second strike
    // This turns only the facing of the second strike; the side it appears on comes from the sign
    // of fwd2.
    bool twinAway = true;      // the second strike faces away
    bool canCatch = true;
};

// A strike faces `facing` and hits toward `dir`; it travels along `travelDir` (the chooser's
// strikeDir for the main strike: a flip strike facing away from it still travels toward it).
PlayerStrike& MakeStrike(Player& self, double px, double py, int facing, int dir, int travelDir, int frame,
                         long long gap, bool canCatch, double angle) {
    engine::World& w = self.world();
    PlayerStrike& s = w.create<PlayerStrike>(px, py);
    s.player = self.handle();
    s.gap = gap;
    s.imageXscale = facing;
    s.canCatch = canCatch;
    s.dir = dir;
    s.setDirection(travelDir == 1 ? 0 : 180);
    s.angle = angle;
    s.idx = frame;
    // The two upward poses replace the level direction set above, so this test has to stay after
    // it.
    if (frame == pose::kUpStrike || frame == pose::kUppercut) {
        s.sprite = w.sprites().find("sprite_strike_vertical");
        s.setDirection(90);
    }
    return s;
}

// Picks the pose and the offsets: the first case that applies.
StrikePlan Choose(Player& self, int strikeDir, int vertDir, bool turning, long long gap) {
    engine::World& w = self.world();
    StrikePlan p;
    const int frame = self.pose();
    const bool air = self.inAir();
    auto set = [&](int f, double fwd, double height) {
        p.frame = f;
        p.fwd = fwd;
        p.height = height;
    };

    // A catch wins over every other case. It still makes a strike, and the item is taken when that
    // strike meets it.
    if (PlayerCanCatch(self, strikeDir)) {
        set(pose::kHold, 82, 24);
        self.duck = false;
        return p;
    }
    // The throw or swing happens inside this call. With make false, PlayerDoStrike returns before
    // it touches dir, the stance alarm or lastStrikeStep, so the pose and the shorter alarm of a
    // swing survive.
    if (StrikeWithProjectile(self, !turning, vertDir)) {
        p.make = false;
        p.armReset = false;
        return p;
    }
    // The press is spent here even when the hooked enemy no longer exists; the call then just
    // clears the handle.
    if (self.hookedEnemy) {
        PlayerThrowHookedEnemy(self);
        p.make = false;
        p.armReset = false;
        return p;
    }
    if (turning && !air) {
        if (self.duck) {
            // Turning within 20 steps of a slam strike gives two low strikes on the same side, 108
            // and 88 ahead, both facing strikeDir.
            if (self.lastStrike == pose::kSlamLand && gap < 20) {
                set(pose::kDuckDouble, 108, -40);
                p.twin = true;
                p.twinAway = false;
                p.fwd2 = 88;
                p.height2 = -30;
                DustLine& d = w.create<DustLine>(self.x + 48 * strikeDir, G(w).ground);
                d.times = 3;
                d.partCount = 16;
                d.partChange = -2;
                d.delay = 3;
                d.dist = 48 * strikeDir;
                d.yChange = -6;
            } else if (self.lastStrike == pose::kDuckStrike2) {
                set(pose::kDuckStrike1, 88, -40);
                // The second low turn strike in a row stands the pig up, so the next turn goes by
                // turnsInRow below.
                self.duck = false;
            } else {
                set(pose::kDuckStrike2, 88, -40);
            }
            return p;
        }
        // PlayerDoStrike has already counted this turn, so the first one in a row is 1: the order
        // is raised 1, 3, 5, raised 2, then round again. Turns made while ducking count too.
        switch (self.turnsInRow % 4) {
            case 0: set(pose::kRaised2, 88, -8); break;
            case 1: set(pose::kRaised1, 88, -8); break;
            case 2: set(3, 74, 10); break;
            default: set(5, 82, 24); break;
        }
        return p;
    }
    if (air && !self.slam) {
        if (self.flip) {
            p.frame = pose::kFlip;
            p.canCatch = false;
            p.angled = true;
            // self.dir is still the old facing here, as PlayerDoStrike sets it after Choose. With
            // dir 1 and imageAngle 90 the angle is 60, which puts the strike about 45 ahead of the
            // pig and 78 above it.
            p.angle = self.dir == 1 ? self.imageAngle - 30 : self.imageAngle - 150;
            p.radius = 90;
            self.vSpeed = self.strikeJumpSpeed;
            return p;
        }
        if (vertDir == kStrikeUp) {
            set(pose::kUpStrike, 68, 32);
            return p;
        }
        // A positive vSpeed is upward, so a rising kick lands 8 above the pig's y and a falling
        // one 20 below it.
        const double kickHeight = self.vSpeed > 0 ? 8 : -20;
        if (frame != pose::kAirKick && frame != pose::kAirDoubleKick) {
            // A turn in the air kicks to both sides at once, 90 ahead and 90 behind, each strike
            // facing outward.
            if (turning && self.lastStrike != pose::kAirDoubleKick) {
                p.frame = pose::kAirDoubleKick;
                p.fwd = 90;
                p.twin = true;
                p.fwd2 = -90;
                // The lift shares secondJumpUsed with the flip jump, so one jump gives either of
                // them once. Later double kicks get no lift and strike lower, 32 below instead of
                // 10.
                if (!self.secondJumpUsed) {
                    self.secondJumpUsed = true;
                    self.vSpeed = self.strikeJumpSpeed;
                    p.height = p.height2 = -10;
                } else {
                    p.height = p.height2 = -32;
                }
                return p;
            }
            set(pose::kAirKick, 108, kickHeight);
            // Replaces the 15 that PlayerDoStrike put in before calling Choose; the stance alarm
            // is armed from this field afterwards.
            self.stanceReset = 10;
            return p;
        }
        if (frame == pose::kAirKick) {
            set(pose::kAirKick, 108, kickHeight);
            self.stanceReset = 15;
            self.dir = strikeDir;
            return p;
        }
        // Frame 28: a turn shows at once and strikes nothing.
        self.dir = strikeDir;
        // `turning` was worked out before dir changed just above, so it still refers to the old
        // facing.
        if (turning) {
            p.make = false;
            p.armReset = false;
            return p;
        }
        set(pose::kAirDoubleKick, 68, 16);
        return p;
    }
    // Slams in the air come here too, since the air case leaves them out. Once made, this strike
    // leaves kSlamLand in lastStrike, which opens the low follow-ups above and below.
    if (self.slam) {
        set(pose::kSlamLand, 88, -40);
        return p;
    }
    // Only the plain duck pose strikes, alternating between the two low poses. A down press while
    // a low strike still shows makes nothing and keeps that pose.
    if (self.duck && vertDir == kStrikeDown) {
        if (frame == pose::kDuck) {
            set(self.lastStrike == pose::kDuckStrike1 ? pose::kDuckStrike2 : pose::kDuckStrike1, 88, -40);
        } else {
            p.make = false;
            p.armReset = false;
        }
        return p;
    }
    // Presses toward the same side walk a chain by the pose now shown: 3, 2, 4, raised 1, raised
    // 2, up strike, then 3 again. Pose 5, from a turn, joins at raised 1. There is no counter, so
    // the chain starts over once another pose shows.
    switch (frame) {
        case 3: set(2, 68, 16); return p;
        case 2: set(4, 62, 24); return p;
        case 4: set(pose::kRaised1, 88, -8); return p;
        case pose::kRaised1: set(pose::kRaised2, 88, -8); return p;
        case pose::kRaised2: set(pose::kUpStrike, 78, 16); return p;
        case 5: set(pose::kRaised1, 88, -8); return p;
        default: break;
    }
    // Must come before the uppercut test: the first strike after a slam stays low, and the low
    // pose it leaves lets the next press be the uppercut.
    if (self.lastStrike == pose::kSlamLand && self.duck) {
        set(pose::kDuckStrike2, 88, -40);
        return p;
    }
    if (OneOf(frame, {pose::kDuck, pose::kDuckStrike1, pose::kDuckStrike2, pose::kDuckDouble})) {
        set(pose::kUppercut, 78, 16);
        self.duck = false;
        // The uppercut lifts the pig off the ground, so the presses that follow are judged by the
        // air cases.
        self.vSpeed = 6;
        self.midAir = true;
        return p;
    }
    set(3, 74, 10);
    return p;
}

}  // namespace

void HoldReset(Player& self, int direction) {
    // The default of -1 marks no key and only clears the counters below.
    if (direction >= 37 && direction <= 40) {
        self.holdingOf(direction) = true;
        self.releasedOf(direction) = false;
    }
    self.holdOf(38) = 0;
    self.holdOf(37) = 0;
    self.holdOf(39) = 0;
}

void PlayerQueueAction(Player& self, PlayerAction action, int frames, bool cancelable, double arg) {
    // There is one slot, so a new action replaces one that is still waiting.
    self.actNext = action;
    self.actIn = frames;
    self.actCancelable = cancelable;
    self.actArgs[0] = arg;
}

void PlayerClearActionQueue(Player& self) {
    self.actIn = 0;
    self.actNext = nullptr;
    self.actArgs[0] = self.actArgs[1] = 0;
}

void PlayerProcessInputs(Player& self) {
    engine::World& w = self.world();
    Config& cfg = Cfg(w);
    // Switched on again at every read; only the slam press below turns it off, so a strike asked
    // for before the next read escapes the gap rule.
    self.gapCheck = true;
    const bool touch = TouchBuild(w);
    if (touch) {
        self.leftPressed = self.rightPressed = self.upPressed = self.downPressed = false;
    } else {
        const int scheme = PlayerControls(w, self.ID);
        self.leftPressed = KeyPressTranslated(w, &self, KeyLeft, scheme);
        self.upPressed = KeyPressTranslated(w, &self, KeyUp, scheme);
        self.rightPressed = KeyPressTranslated(w, &self, KeyRight, scheme);
        self.downPressed = KeyPressTranslated(w, &self, KeyDown, scheme);
        // The network client sends these to the peer.
        self.mpInput(KeyLeft) = self.leftPressed;
        self.mpInput(KeyUp) = self.upPressed;
        self.mpInput(KeyRight) = self.rightPressed;
        self.mpInput(KeyDown) = self.downPressed;
    }
    // Has to follow the reads above, since both branches overwrite all four flags and would wipe
    // out a swipe.
    if ((touch && !IsWeb(w)) || cfg.edition.mweb) SwipeCheck(self);
    const bool any = self.leftPressed || self.rightPressed || self.upPressed || self.downPressed;
    if (cfg.rules.firstPlay && any) {
        cfg.rules.firstPlay = false;
        PortalGameEvent(w, "FirstPlay");
    }
    // The tutorial's hints answer these presses; its "down" balloons read the swipe themselves.
    if (self.tutorial) TutorialThumbsAnswer(w, self.leftPressed, self.rightPressed, self.upPressed, self.downPressed);

    // Left wins when both sides are pressed. Up and down are tested separately below, so left with
    // up strikes to the left and then jumps in the same frame.
    if (self.leftPressed) {
        HoldReset(self, KeyLeft);
        self.lastPlayerAction = 2;
        PlayerDoStrike(self, -1, kStrikeLevel);
    } else if (self.rightPressed) {
        HoldReset(self, KeyRight);
        self.lastPlayerAction = 3;
        PlayerDoStrike(self, 1, kStrikeLevel);
    }

    if (self.upPressed && self.canJump) {
        PlayerJump(self, self.jumpSpeed);
        // Each jump from canJump gives back the one flip or lifting double kick.
        self.secondJumpUsed = false;
        self.imageIndex = pose::kRiseFirst;
        PlayerDoStrike(self, self.dir, kStrikeUp);
    } else if (self.upPressed && !self.secondJumpUsed) {
        PlayerJump(self, self.jumpSpeed * 0.6);
        self.flip = true;
        self.flipStep = self.flipStepStart;
        // One full turn is spread over the flip's steps: 20 steps give 18 degrees each.
        // flipStepStart must not be 0. This press makes no strike; those come from later side
        // presses during the flip.
        self.flipAngle = 360.0 / self.flipStep;
        self.secondJumpUsed = true;
    } else if (self.downPressed) {
        HoldReset(self, KeyDown);
        if (!self.inAir()) {
            const int f = self.pose();
            if (!OneOf(f, {pose::kDuck, pose::kDuckStrike1, pose::kDuckStrike2, pose::kSwingLow}))
                self.imageIndex = pose::kDuck;
            self.imageSpeed = 0;
            // Set before the strike, because Choose takes its low case only for a ducking pig.
            self.duck = true;
            PlayerDoStrike(self, self.dir, kStrikeDown);
            self.lastPlayerAction = 1;
        } else if (!self.duck) {
            // A slam ends any flip and drives the pig down, but this press makes no strike itself.
            self.gapCheck = false;
            self.slam = true;
            self.imageIndex = pose::kSlamDive;
            self.vSpeed = -14;
            self.imageAngle = 0;
            self.flipStep = 0;
            self.flip = false;
        }
    }
}

bool PlayerDoStrike(Player& self, int strikeDir, int vertDir) {
    engine::World& w = self.world();
    engine::Random& rnd = w.random();
    // Any value that is not negative counts as right, so 0 becomes 1.
    strikeDir = strikeDir < 0 ? -1 : 1;
    self.changeDir = false;
    self.strikeDir = strikeDir;
    self.stanceReset = 15;
    const long long gap = self.step - self.lastStrikeStep;
    const long long soundGap = self.step - self.lastSoundStep;
    if (self.knockBack) {
        self.knockBack = false;
        self.imageAngle = 0;
    }
    // Must be read before dir is set further down. A strike toward the same side puts the count of
    // turns back to 0.
    const bool turning = self.dir != strikeDir;
    self.turnsInRow = turning ? self.turnsInRow + 1 : 0;

    const StrikePlan plan = Choose(self, strikeDir, vertDir, turning, gap);
    if (plan.frame >= 0) self.imageIndex = plan.frame;
    // True here means not refused: a throw, a swing or a press that makes nothing also ends this
    // way.
    if (!plan.make) return true;
    const int frame = plan.frame >= 0 ? plan.frame : self.pose();

    double px = self.x + strikeDir * plan.fwd, py = self.y - plan.height;
    int facing = strikeDir;
    if (plan.angled) {
        px = self.x + plan.radius * std::cos(plan.angle * kPi / 180);
        py = self.y - plan.radius * std::sin(plan.angle * kPi / 180);
        facing = DirFromAngle(plan.angle);
    }

    // Comes before the gap rule, so a refused press still turns the pig and restarts its stance
    // alarm.
    self.dir = strikeDir;
    if (plan.armReset) self.alarm[Player::kStanceAlarm] = self.stanceReset;
    // Mashing is held back: too soon after the last strike nothing is made, but the pose stays.
    if (self.gapCheck && gap < Cfg(w).rules.minStrikeGap && !self.flip &&
        !OneOf(frame, {pose::kAirDoubleKick, pose::kHold, pose::kAirKick}))
        return false;
    // Refused presses never get here and so do not restart the gap. With a minStrikeGap of 5,
    // presses at steps 10, 13 and 16 strike at 10 and 16.
    self.lastStrikeStep = self.step;
    if (soundGap > 6) {
        self.lastSoundStep = self.step;
        PlaySoundAtGain(w, "sound_strike1", rnd.choose({0.09, 0.08}));
    }
    // A strike that is made drops the waiting action, whatever actCancelable says.
    PlayerClearActionQueue(self);
    if (!self.flip) RunStatIncrease(w, "stat_total_strikes");
    MakeStrike(self, px, py, facing, facing, strikeDir, frame, gap, plan.canCatch, plan.angle);
    // Recorded for made strikes only, so the follow-ups in Choose never build on a refused one.
    self.lastStrike = frame;
    if (plan.twin) {
        const int twinDir = plan.twinAway ? -strikeDir : strikeDir;
        MakeStrike(self, self.x + strikeDir * plan.fwd2, self.y - plan.height2, twinDir, twinDir, twinDir, frame, gap,
                   plan.canCatch, 0);
    }
    return true;
}

bool PlayerCanCatch(Player& self, int catchDir) {
    engine::World& w = self.world();
    if (self.inAir() || self.slam || self.pose() == pose::kHold || self.pose() == pose::kThrow || self.hasProjectile)
        return false;
    if (!w.exists(engine::TypeOf<ProjectileAxe>()) || !self.controllable || self.downPressed) return false;
    // A wolf right in front takes the blow instead.
    const engine::TypeRef enemies = Game::Of(w).upward.enemyType;
    // Looks at a single point 96 ahead at the pig's own height; a dead pig skips this test.
    if (!self.dead && enemies && w.collisionPoint(self.x + catchDir * 96, self.y, enemies)) return false;
    bool possible = false, danger = false;
    for (ProjectileAxe* item : w.all<ProjectileAxe>()) {
        // Only the horizontal distance counts, so an item far above or below is weighed as well.
        if (std::abs(item->x - self.x) >= 96) continue;
        const bool takeable = item->catchable && !item->safe;
        // The item must lie on the catch side, but one that can't be taken blocks the catch from
        // either side. For a pig at 300 catching right, a takeable item at 360 allows it, and an
        // item at 250 that can't be taken forbids it.
        if (takeable && (item->x - self.x) * catchDir > 0) possible = true;
        else if (!takeable) danger = true;
    }
    return possible && !danger;
}

void PlayerThrowHookedEnemy(Player& self) {
    engine::World& w = self.world();
    auto* rat = w.get<Character>(self.hookedEnemy);
    if (!rat) {
        self.hookedEnemy = engine::noone;
        return;
    }
    // PlayerDoStrike has set strikeDir but not yet dir, so the two differ exactly when the enemy
    // is thrown behind the pig.
    self.imageIndex = self.dir != self.strikeDir ? pose::kThrowBack : pose::kThrow;
    rat->x += 16 * self.strikeDir;
    double push = 8;
    // A downward throw pushes harder (12 against 8) and rises less; up and level differ only in
    // the rise, 14 against 10.
    if (self.downPressed || self.slam) {
        rat->y -= 10;
        rat->vSpeed = 4;
        push = 12;
    } else if (self.upPressed) {
        rat->y -= 32;
        rat->vSpeed = 14;
    } else {
        rat->y -= 32;
        rat->vSpeed = 10;
    }
    rat->kbAngle = -10 * self.strikeDir;
    rat->imageAngle -= 45;
    // The rest of the throw (its knockback, no longer clinging) is the enemy's own.
    Call(Game::Of(w).upward.throwHooked, *rat, push * self.strikeDir);
    self.hookedEnemy = engine::noone;
    self.changeDir = true;
    // Armed here because the plan for this throw tells PlayerDoStrike to leave the alarm alone.
    self.alarm[Player::kStanceAlarm] = 15;
}

bool StrikeIsAirKick(int code) { return code == 28 || code == 13 || code == 34; }

}  // namespace game
