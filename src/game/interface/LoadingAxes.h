#pragma once
// LoadingAxes: the loading screen of the splash room, which waits for the platform
// services and then moves on to the title room, and the good-bye screen of the exit
// room, which ends the game after two seconds.
#include <string>

#include "engine/core/instance.h"

namespace game {

class LoadingAxes : public engine::Instance {
    BB_OBJECT(LoadingAxes, engine::Instance)

    int step = 0;  // frames since it appeared
    std::string text;
    int exitTimer = 120;
    int bonusDuration = 120;  // frames after which a loaded game moves on by itself
    bool requireClick = false;
    double logoOffset = -1024, iconOffset = -2048;
    double alpha = -0.3;
    bool draw = false;

    static constexpr int kDrawAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;

private:
    bool inExitRoom() const;
    bool skipPressed() const;
};

}  // namespace game
