#pragma once
// Character: the base of every fighting character (the pig and every enemy).
#include <array>
#include <string>

#include "engine/core/instance.h"

namespace game {

class Character : public engine::Instance {
    BB_OBJECT(Character, engine::Instance)

    bool dead = false;
    bool god = false;    // never hurt (read by enemy code)
    bool setup = false;  // dressed by the type table (enemies)
    int hp = 1;
    // Speeds in px per frame. vSpeed counts UPWARD for the pig and the sprite wolves,
    // downward for rig-built wolves.
    double hSpeed = 0, vSpeed = 0;
    int dir = 1;  // facing: -1 left, 1 right
    int position = 0;
    // The outfit worn (the pig's; the title carousel and its lock labels read them).
    std::string skin = "default";
    int skinIndex = -1;
    // Its strips (-1 none; the pig's own at creation), whether they are assets (false: loaded
    // from files and owned by this character), whether any outfit was applied, and a locked
    // outfit shown but not worn.
    bool skinLoaded = false, skinBuiltIn = true, skinPreview = false;
    int skinMain = -1, skinIdleStand = -1, skinTaunt = -1, skinIdleDuck = -1, skinDead = -1;
    std::string access = "free";
    bool adLocked = false;
    double shadowPos = 0;
    // Network key flags by logical key (37-40, 13); mpInput(key) reaches them.
    std::array<bool, 5> mpInputFlags{};
    bool behindForeground = false;
    double kbAngle = 5;

    // Input (scheme, pad and touch state read by the input translation).
    bool controllable = true;
    int scheme = 0;
    int gamepadIndex = 0;
    int activeTouch = 0;
    double touch_y = 0;
    bool swipeFired = false;
    bool leftPressed = false, rightPressed = false, upPressed = false, downPressed = false;

    bool& mpInput(int logicalKey);

    void onCreate() override;
};

}  // namespace game

