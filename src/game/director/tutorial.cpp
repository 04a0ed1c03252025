/*
 * Walks the pig through rows of balloons by means of an alarm and a counter. The alarm handler
 * does nothing while a balloon is alive; otherwise it raises targetSet and puts out the matching
 * row of kSteps. A balloon that goes, burst or timed out, sets the alarm again, and that keeps the
 * chain running. Once the counter passes setMax it jumps to kTutorialEnd, where the time is taken,
 * the axe thrown and the tally's pops scheduled. TutorialInit has to run before the alarm and the
 * tally drawing, because both read setMax.
 */
#include "game/director/tutorial.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/director/SpawnControl.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/PopMessage.h"
#include "game/interface/TutorialThumb.h"
#include "game/interface/ui_common.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"

namespace game {

namespace {

void Design(engine::World& w, const std::string& name, std::optional<double> value = {}) {
    auto& analytics = Game::Of(w).services.analytics;
    if (!analytics) return;
    if (value)
        analytics->designEvent(name, *value);
    else
        analytics->designEvent(name);
}

// Every director's tutorial timer, `frames` from now.
void TutorialRearm(engine::World& w, int frames) {
    // A pending alarm is overwritten, so two balloons burst within a few frames lead to one call,
    // counted from the second burst.
    for (SpawnControl* d : w.all<SpawnControl>())
        if (d->tutorial) d->alarm[SpawnControl::kTutorialAlarm] = frames;
}

// The down swipes of the touch editions, which duck toward the way the pig faces, reach a
// balloon on the swiped side.
bool SwipeEdition(engine::World& w) { return (TouchBuild(w) && !IsWeb(w)) || Cfg(w).edition.mweb; }

int Sign(double v) { return (v > 0) - (v < 0); }

// Where a step puts a balloon.
enum class Col { Left, Right, LeftOut, RightOut, CentreRight, CentreLeft };
// Heights above the ground line as RunStep works them out: Middle 104, Ground 0, Top 232, TopHigh
// 318, TopHigher 328.
enum class Row { Middle, Ground, Top, TopHigh, TopHigher };
struct Balloon {
    Col col;
    Row row;
    const char* dir;
};
struct Hint {
    const char* state;  // nullptr: none
    int edge, swipe;
};
struct Step {
    Balloon balloons[2];
    // Must match the entries filled in above: an unused second balloon has a null dir, which
    // cannot become a string_view.
    int count;
    int delay;
    Hint hint;
};
// Row n is step n + 1. Touch rules stop after the ninth row, so the last three are for the longer
// run; TutorialSteps may not exceed the number of rows.
constexpr Step kSteps[] = {
    {{{Col::Left, Row::Middle, "left"}}, 1, 1, {"tap", 1, 0}},
    {{{Col::Right, Row::Middle, "right"}}, 1, 1, {"tap", -1, 0}},
    {{{Col::Right, Row::Ground, "down"}}, 1, 1, {"swipe", -1, -1}},
    {{{Col::Left, Row::Ground, "left"}}, 1, 1, {"tap", 1, 0}},
    {{{Col::Left, Row::Top, "up"}, {Col::LeftOut, Row::Top, "left"}}, 2, 0, {"swipe", 1, 1}},
    {{{Col::Left, Row::Ground, "down"}}, 1, 0, {"swipe", 1, -1}},
    {{{Col::Right, Row::Ground, "right"}}, 1, 0, {nullptr, 0, 0}},
    {{{Col::Right, Row::Top, "up"}, {Col::RightOut, Row::Top, "right"}}, 2, 0, {"swipe", -1, 1}},
    {{{Col::Left, Row::Middle, "left"}}, 1, 0, {nullptr, 0, 0}},
    {{{Col::Left, Row::Ground, "down"}}, 1, 0, {nullptr, 0, 0}},
    {{{Col::Right, Row::Ground, "right"}}, 1, 0, {nullptr, 0, 0}},
    {{{Col::CentreRight, Row::TopHigh, "up"}, {Col::CentreLeft, Row::TopHigher, "up"}}, 2, 0, {nullptr, 0, 0}},
};

void RunStep(SpawnControl& self, const Step& s) {
    engine::World& w = self.world();
    // In a room 960 wide the columns are Left 384, Right 576, LeftOut 352, RightOut 608,
    // CentreRight 544 and CentreLeft 416.
    const double cx = w.roomWidth() / 2.0, lx = cx - 96, rx = cx + 96;
    const double ground = G(w).ground, middle = ground - 104, top = middle - 128;
    for (int i = 0; i < s.count; ++i) {
        const Balloon& b = s.balloons[i];
        double x = 0, y = 0;
        switch (b.col) {
            case Col::Left: x = lx; break;
            case Col::Right: x = rx; break;
            case Col::LeftOut: x = lx - 32; break;
            case Col::RightOut: x = rx + 32; break;
            case Col::CentreRight: x = cx + 64; break;
            case Col::CentreLeft: x = cx - 64; break;
        }
        switch (b.row) {
            case Row::Middle: y = middle; break;
            case Row::Ground: y = ground; break;
            case Row::Top: y = top; break;
            case Row::TopHigh: y = top - 86; break;
            case Row::TopHigher: y = top - 96; break;
        }
        TargetCreate(w, x, y, b.dir, s.delay);
    }
    if (s.hint.state) TutorialThumbCreate(w, s.hint.state, s.hint.edge, s.hint.swipe);
}

void TutorialEnd(SpawnControl& self) {
    engine::World& w = self.world();
    engine::Random& r = w.random();
    // Counted down by TutorialTallyDraw, so the icons pop from left to right four draws apart: the
    // first after 4, the twelfth after 48.
    for (std::size_t i = 0; i < self.bloons.size(); ++i) self.bloons[i].popIn = static_cast<int>(i + 1) * 4;
    CameraShake(w, 30);
    if (Player* p = w.first<Player>()) {
        // Ends the special handling of down swipes in Target::onEndStep.
        p->tutorial = false;
        SpawnProjectile(w, p->x + r.choose({-64.0, 64.0}), p->y - 48, "axe", 90, 11);
    }
    Cfg(w).rules.showTutorial = false;
    ControlsBannerHide(w);
    self.bloonTime = static_cast<double>(w.clock().millis()) - self.bloonStart;
    const double seconds = self.bloonTime / 1000;
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", seconds);
    Log(w, "BALLONS TOOK: " + std::to_string(static_cast<long long>(self.bloonTime)) + " " + secs);
    // The limit is inclusive and tested on the unrounded time: off mobile 5.004 seconds misses it,
    // though the message reads 5.00.
    if (seconds <= (Mobile(w) ? 7 : 5)) Achieve(w, "a_bloons");
    if (Player* p = w.first<Player>()) {
        char two[32];
        std::snprintf(two, sizeof two, "%.2f", seconds);
        PopMessage& m = w.create<PopMessage>(p->x, p->y);
        m.text = two;
    }
    Design(w, "Tutorial:Completed", std::round(seconds));
    RunStatIncrease(w, "stat_bloon_time", seconds);
    self.alarm[self.alarmIndex] = 30;
    TutorialThumbsRemove(w);
}

}  // namespace

int TutorialSteps(engine::World& w) { return Mobile(w) ? 9 : 12; }

void TutorialInit(SpawnControl& self) {
    engine::World& w = self.world();
    self.setMax = TutorialSteps(w);
    self.bloons.clear();
    // Alternate icons get opposite signs, which makes neighbours hang at different heights and
    // sway against each other.
    for (int i = 0; i < self.setMax; ++i) self.bloons.emplace_back(i % 2 == 0 ? 1 : -1);
    // Outside a tutorial in the game room the tally counts as cleared from the start and is never
    // drawn.
    self.bloonsCleared = !(self.tutorial && w.room() == RoomIndex(Room::Game));
}

void SpawnControlTutorialAlarm(SpawnControl& self) {
    engine::World& w = self.world();
    // The last balloon to go re-arms the timer.
    if (w.exists(engine::TypeOf<Target>())) return;
    if (self.targetSet >= kTutorialEnd) return;
    ++self.targetSet;
    // With 9 steps the tenth call would give 10, which is moved to 13; with 12 steps the count
    // reaches 13 by itself.
    if (self.targetSet > self.setMax) self.targetSet = kTutorialEnd;
    if (self.targetSet == kTutorialEnd) {
        TutorialEnd(self);
        return;
    }
    if (self.targetSet == 1) {
        if (Player* p = w.first<Player>()) p->tutorial = true;
        Design(w, "Tutorial:Started");
        // The clock starts with the first row of balloons, not with the level, and TutorialEnd
        // measures from here.
        self.bloonStart = static_cast<double>(w.clock().millis());
    }
    if (self.targetSet == 3) {
        for (ControlsBanner* b : w.all<ControlsBanner>()) {
            b->sprite = w.sprites().find(Mobile(w) ? "sprite_controls_swipe" : "sprite_controls_keyboard");
            b->yOff += 60;
        }
    }
    RunStep(self, kSteps[self.targetSet - 1]);
}

// Drawing also advances the animation, so the tally's easing, bumps and pops are timed in draws
// rather than in steps.
void TutorialTallyDraw(SpawnControl& self) {
    if (self.bloonsCleared) return;
    engine::World& w = self.world();
    engine::Renderer& r = w.renderer();
    const int icon = w.sprites().find("sprite_bloon_icon");
    const double sin01 = Cfg(w).ticker.sin01;
    self.yBloonOff += (50 - self.yBloonOff) / 10;
    const engine::View& v = w.view();
    // Icons stand 34 apart and half of that is taken off per icon: 12 icons start 204 left of the
    // view's middle.
    const double x0 = v.x + v.w / 2 - self.setMax * 17, y0 = v.y + self.yBloonOff;
    bool allGone = true;
    for (std::size_t n = 0; n < self.bloons.size(); ++n) {
        TutBloon& b = self.bloons[n];
        const int i = static_cast<int>(n);
        const double ix = x0 + i * 34, iy = y0;
        // The current step's icon stays open: at targetSet 3 icons 0 and 1 are done. At the end
        // the counter is 13, which covers the whole tally.
        if (!b.done && i < self.targetSet - 1) {
            b.done = true;
            b.scaleBump = 0.3;
        }
        const double s = b.scale + b.scaleBump;
        if (s > 0)
            r.drawSprite(icon, b.done ? 1 : 0, ix - sin01 * b.dir, iy + 10 * b.dir, s, s, 10 * b.dir + 2 * sin01 * b.dir);
        b.scaleBump = std::max(0.0, b.scaleBump - 0.05);
        // Zero means no pop is scheduled. The countdown reaches zero once, so burst and sound
        // happen a single time per icon.
        if (b.popIn > 0 && --b.popIn == 0) {
            b.scaleBump = 0.2;
            b.popped = true;
            if (GameParticles* p = FindParticles(w)) PartCircle(w, p->ps, ix, iy, p->confeti, 4);
            ShowPow(self, ix, iy);
            PlaySoundAtGain(w, "snd_pop", 0.04 + 0.02 * i);
        }
        // A popped icon shrinks by a quarter each draw, and the tally is cleared only when the
        // last one has reached zero.
        if (b.popped) b.scale = std::max(0.0, b.scale - 0.25);
        allGone = allGone && b.scale <= 0;
    }
    if (allGone) self.bloonsCleared = true;
}

// --- the balloon ---

Target& TargetCreate(engine::World& w, double x, double y, std::string_view dir, int delay) {
    Target& t = w.create<Target>(x, y);
    t.dir = std::string(dir);
    t.delay = delay;
    return t;
}

void Target::onCreate() {
    engine::World& w = world();
    // A random phase keeps balloons of the same row from bobbing in step.
    step = static_cast<int>(w.random().irandom(360));
    sprite = w.sprites().find("sprite_balloon");
    imageIndex = static_cast<double>(w.random().irandom(3));
    imageSpeed = 0;
    // Hidden until the delay has run out; TargetTouchesStrike ignores it for as long.
    visible = false;
    const Player* p = w.first<Player>();
    // With no pig about, the balloon takes the right-hand facing, -1.
    img_dir = p && x < p->x ? 1 : -1;
    imageXscale = scale * img_dir;
    imageYscale = scale;
    w.onCollision<Target, PlayerStrike>(&TargetTouchesStrike);
}

void Target::onStep() {
    ++step;
    if (delay > 0) {
        --delay;
    } else {
        visible = true;
        // Tenths kept whole, so ten steps reach exactly 1.
        if (scale < 1)
            scale = std::min(1.0, std::round(scale * 10 + 1) / 10);
        else
            ++life;
    }
    imageXscale = scale * img_dir;
    imageYscale = scale;
    // Adding up this cosine gives a sine of about 10 px either way, one bob taking some 126
    // frames.
    y += 0.5 * std::cos(step * 0.05);
    imageAngle = 5 * std::sin(step * 0.05);
    // Timing out goes through onDestroy as a burst does, so a missed balloon still lets the
    // tutorial move on.
    if (life > kLife) destroy();
}

void Target::onEndStep() {
    engine::World& w = world();
    const Player* p = w.first<Player>();
    if (!p || !p->tutorial || !p->downPressed || dir != "down" || !SwipeEdition(w)) return;
    const double touchX = w.touchRoomX(p->activeTouch);
    // Equal signs mean balloon and touch lie on the same side of the pig: pig at 480, balloon at
    // 576 and touch at 700 give -1 twice.
    if (Sign(p->x - x) == Sign(p->x - touchX)) destroy();
}

// The strike's direction is not compared with the arrow: a visible balloon bursts at whatever
// PlayerStrike touches it.
void TargetTouchesStrike(Target& self, PlayerStrike&) {
    if (!self.visible) return;
    CameraShake(self.world(), 10);
    self.destroy();
}

void Target::onDraw() {
    engine::World& w = world();
    drawSelf();
    double base = -90;
    if (dir == "right") base = 0;
    if (dir == "up") base = 90;
    if (dir == "left") base = 180;
    // A balloon right of the pig is drawn with a negative x scale, which mirrors the arrow; the
    // half turn makes it point the intended way again.
    const double angle = imageAngle + base + (img_dir == -1 ? 180 : 0);
    w.renderer().drawSprite(w.sprites().find("sprite_arrow"), 0, x, y, imageXscale, imageYscale, angle);
}

void Target::onDestroy() {
    engine::World& w = world();
    // In a row of two, the alarm set by the first burst finds the other balloon alive and does
    // nothing; the second burst sets it again.
    TutorialRearm(w, 5);
    if (GameParticles* p = FindParticles(w)) {
        PartCircle(w, p->psBack, x, y, p->confeti, 24);
        PartCircle(w, p->ps, x, y, p->confeti, 8);
    }
    ShowPow(*this, x, y);
    PlaySoundAtGain(w, "snd_pop", 0.2);
    RunStatIncrease(w, "stat_total_hits");
}

ProjectileAxe& SpawnProjectile(engine::World& w, double x, double y, std::string_view id, double direction,
                               double speed) {
    ProjectileAxe& axe = w.create<ProjectileAxe>(x, y);
    axe.ID = std::string(id);
    axe.catchable = true;
    axe.setDirection(direction);
    axe.setSpeed(speed);
    return axe;
}

}  // namespace game
