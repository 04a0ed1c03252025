#pragma once
// DustLine: a row of dust puffs, one every `delay` frames, walking `dist` pixels along
// the instance's direction (and yChange down) between puffs.
#include "engine/core/instance.h"

namespace game {

class DustLine : public engine::Instance {
    BB_OBJECT(DustLine, engine::Instance)

    int partCount = 8;
    int partChange = 0;
    double dist = 16;
    int times = 3;
    double minAngle = 0, maxAngle = 360;
    int system = -1;  // the front system unless set
    int delay = 0;    // every creator sets it; below 1 counts as 1
    double yChange = 0;
    int puffs = 0;    // made so far

    static constexpr int kPuffAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
};

}  // namespace game
