#pragma once
// The records of a running fight that the layers below the director read: its statistics
// and combo (FightStats) and its run clock (Timer). The director makes and runs them.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/instance.h"

namespace game {

// The fight's statistics map and combo counter; counts the fight's seconds.
class FightStats : public engine::Instance {
    BB_OBJECT(FightStats, engine::Instance)
    // The run statistics of the fight (RunStatMap).
    std::map<std::string, double, std::less<>> runStats;
    int comboMeter = 0;  // hits of the running combo
    int comboBest = 0;
    int comboResetTime = 90;
    std::string comboStr;
    double comboTextStartScale = 1, comboTextScale = 1, comboTextScaleBase = 1;
    double comboTextScaleBump = 0.2, comboTextScaleDec = 0.05, comboTextScaleDec2 = 0.01;
    double comboTextScaleInc = 0.05;
    int shake = 0;
    double shakeValue = 0;
    bool canShakeAngle = true;
    int second = 60;
    // The game overs of this fight that folded a life, and whether the last came after a revive.
    int folds = 0;
    bool foldedRevived = false;

    static constexpr int kComboAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
    void onEndStep() override;
};

// The run clock, in milliseconds.
class Timer : public engine::Instance {
    BB_OBJECT(Timer, engine::Instance)
    double time = 0;
    std::string timeStr;
    int state = 0;
    void (*endCallback)(engine::World&) = nullptr;
    int updateFreq = 10;
    std::int64_t lastTimer = 0;  // the clock's microseconds at the last refresh
    int delay = 0;               // frames to the next refresh; 0 is stopped
    int dir = 1;                 // 1 counting up, -1 down, 0 stopped
    double limit = 0;            // milliseconds, 0 for none
    bool wasPaused = false;

    void onCreate() override;
    void onBeginStep() override;
    void onDrawGui() override;
};

}  // namespace game
