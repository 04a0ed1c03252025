#pragma once
// The tap-through message of the ad-break room: a press shows the interstitial and moves on.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Message : public engine::Instance {
    BB_OBJECT(Message, engine::Instance)

    std::string text;
    bool screenCenter = false;
    bool center = true;
    int valign = 0;
    bool confirm = false;  // the mobile edition's desktop test build thanks the player first
    bool confirmed = false;
    bool popup = true;

    static constexpr int kShowAlarm = 0, kThanksAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override;
};

}  // namespace game
