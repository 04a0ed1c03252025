#pragma once
// Pow: the hit marker. Its picture cycles with the count of markers made (hitCounter);
// a hit on the pig shows one of the pig's two pictures instead.
#include "engine/core/instance.h"

namespace game {

class Pow : public engine::Instance {
    BB_OBJECT(Pow, engine::Instance)

    double scale = 0.5;
    bool pig = false;  // set by the fighter's damage

    static constexpr int kRemoveAlarm = 0, kShowAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
