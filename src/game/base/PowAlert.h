#pragma once
// PowAlert: the spinning warning at the screen edge where a rocket is about to come in.
#include "engine/core/instance.h"

namespace game {

class PowAlert : public engine::Instance {
    BB_OBJECT(PowAlert, engine::Instance)

    double scale = 0.2;

    static constexpr int kRemoveAlarm = 0, kShowAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
