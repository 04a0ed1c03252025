/*
 * Keeps the fight's statistics and combo and runs its clock. ComboAddHit raises the combo and
 * re-arms an alarm; when the alarm fires or ResetCombo is called, the combo is compared with the
 * best and cleared, while onEndStep animates its text in between. The clock measures real
 * microseconds but refreshes only when its step delay runs out: TimerStart sets direction, limit
 * and delay, and onBeginStep then calls TimerUpdate until the limit is met.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"
#include "game/progress/stats.h"
#include "game/base/Config.h"
#include "game/base/release.h"
#include "game/base/time_format.h"

namespace game {

// ---- fight statistics and combo ----

void FightStats::onCreate() {
    engine::World& w = world();
    RunStatsReset(w, runStats);
    canShakeAngle = !(Mobile(w) || Browser(w));
}

namespace {

void ComboEnd(FightStats& s) {
    // The best is taken when a combo ends, so a record still growing is not yet in stat_top_combo.
    if (s.comboMeter > s.comboBest) {
        s.runStats["stat_top_combo"] = s.comboMeter;
        s.comboBest = s.comboMeter;
    }
    s.comboMeter = 0;
    s.shake = 0;
    s.comboTextScale = s.comboTextScaleBase = s.comboTextStartScale;
}

}  // namespace

void FightStats::onAlarm(int index) {
    if (index == kComboAlarm) ComboEnd(*this);
}

void FightStats::onEndStep() {
    engine::World& w = world();
    if (comboMeter > 1) {
        comboStr = _f(_s(w, "label_combo"), comboMeter);
        // The bump of a hit shrinks back to the base size first. Only then, with fewer than 30
        // counts left on the alarm, does the text shrink on towards 1.
        if (comboTextScale > comboTextScaleBase)
            comboTextScale -= comboTextScaleDec;
        else if (alarm[kComboAlarm] >= 0 && alarm[kComboAlarm] < 30 && comboTextScale > 1)
            comboTextScale -= comboTextScaleDec2;
    }
    if (shake > 0) {
        shakeValue = w.random().random(shake / 2.0);
        --shake;
    } else {
        shakeValue = 0;
    }
    // The test for pause comes first, so second does not fall during a pause. Fight time therefore
    // counts blocks of 60 unpaused steps, not clock time.
    if (!G(w).paused() && --second <= 0) {
        second = 60;
        runStats["stat_fight_time"] += 1;
    }
}

void ComboAddHit(engine::World& w) {
    FightStats* s = w.first<FightStats>();
    if (!s) return;
    s->runStats["stat_total_hits"] += 1;
    s->comboMeter = engine::SaturatingAdd(s->comboMeter, 1);
    if (s->comboMeter > 1) {
        s->shake = 10 + std::min(s->comboMeter, 30);
        // Even combos from 2 to 28 raise the resting size, 14 raises in all; the clamp below
        // limits only the bumped size.
        if (s->comboMeter % 2 == 0 && s->comboMeter < 30) s->comboTextScaleBase += s->comboTextScaleInc;
        s->comboTextScale = std::clamp(s->comboTextScale + s->comboTextScaleBump, 0.0, 3.0);
    }
    s->alarm[FightStats::kComboAlarm] = s->comboResetTime;
}

void ResetCombo(engine::World& w) {
    // The alarm keeps running: when it fires it ends an empty combo, which changes nothing.
    if (FightStats* s = w.first<FightStats>()) ComboEnd(*s);
}

// ---- run clock ----

void Timer::onCreate() {
    endCallback = &TimerEnded;
    // The clock counts from now: no time before the fight may leak into the first refresh.
    lastTimer = world().clock().micros();
}

void Timer::onBeginStep() {
    engine::World& w = world();
    if (G(w).paused()) {
        // The first paused step books the time played since the last refresh. After that lastTimer
        // follows the clock, so the pause itself is never added.
        if (!wasPaused) TimerUpdate(*this);
        wasPaused = true;
        lastTimer = w.clock().micros();
        return;
    }
    wasPaused = false;
    // A delay of 0 means the clock is stopped, as TimerStop leaves it.
    if (delay <= 0) return;
    if (--delay > 0) return;
    TimerUpdate(*this);
    const bool downDone = dir == -1 && time <= limit;
    // Counting up, a limit of 0 means no limit: TimerStart(t, 0, 0) runs on without an end.
    const bool upDone = dir == 1 && limit != 0 && time > limit;
    if (downDone || upDone) {
        time = limit;
        // With dir at 0 the closing TimerUpdate adds no time, so the text is built from the exact
        // limit, not from the overshoot of the last refresh.
        dir = 0;
        if (endCallback) endCallback(w);
        TimerUpdate(*this);
        return;
    }
    delay = updateFreq;
}

void Timer::onDrawGui() {
    engine::World& w = world();
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
    s.xscale = s.yscale = 0.5f;
    const double cx = w.view().guiW / 2.0;
    s.colour = {0, 0, 0};
    s.alpha = 0.4f;
    w.drawText(cx + 3, 23, timeStr, s);
    s.colour = {255, 255, 255};
    s.alpha = 1;
    w.drawText(cx, 20, timeStr, s);
}

void TimerStart(Timer& t, double start, double end) {
    t.time = start * 1000;
    // Counting down, the end is where the clock stops; counting up, it is the limit.
    t.dir = start > end ? -1 : 1;
    t.limit = end * 1000;
    t.lastTimer = t.world().clock().micros();
    t.timeStr = TimeFormatMs(static_cast<long long>(t.time));
    t.delay = t.updateFreq;
}

void TimerUpdate(Timer& t) {
    engine::World& w = t.world();
    const std::int64_t now = w.clock().micros();
    // Rounded up to whole milliseconds: 16,667 microseconds count as 17 ms.
    const double elapsedMs = std::ceil(static_cast<double>(now - t.lastTimer) / 1000.0);
    t.time += elapsedMs * t.dir;
    t.lastTimer = now;
    // The shown milliseconds wander a little so the digits keep moving between refreshes.
    const long long jitter = w.random().irandomRange(1, 3) + w.random().irandom(7);
    t.timeStr = TimeFormatMs(static_cast<long long>(t.time) + jitter);
}

void TimerStop(Timer& t) {
    TimerUpdate(t);
    t.delay = 0;
    t.dir = 0;
}

void TimerAdd(engine::World& w, double seconds) {
    bool any = false;
    for (Timer* t : w.all<Timer>()) {
        // Only clocks counting up gain time, but the loop at the end refreshes the others too.
        if (t->dir != 1) continue;
        t->time += seconds * 1000;
        any = true;
    }
    if (any) ShowMessage(w, "+ " + std::to_string(static_cast<long long>(seconds)) + "s!");
    for (Timer* t : w.all<Timer>()) TimerUpdate(*t);
}

double TimerGetTime(engine::World& w) {
    Timer* t = w.first<Timer>();
    return t ? t->time : 0;
}

void TimerEnded(engine::World& w) {
    for (Player* p : w.all<Player>()) PlayerDies(*p);
}

}  // namespace game
