#pragma once
// Character: base of every fighting character. Player: the pig fighter.
// (The fighter's behaviour comes with its own files; this holds what the shell reads.)
#include <array>
#include <string>

#include "engine/core/instance.h"

namespace game {

class Character : public engine::Instance {
    BB_OBJECT(Character, engine::Instance)

    bool dead = false;
    bool god = false;
    bool setup = false;
    int hp = 1;
    double hSpeed = 0, vSpeed = 0;
    int dir = 1;
    int position = 0;
    double shadowPos = 0;
    // Network key flags by logical key (37-40, 13).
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

class Player : public Character {
    BB_OBJECT(Player, Character)

    int ID = 0;  // slot: 0 left, 1 right
    int maxHp = 10;

    void onCreate() override;
};

}  // namespace game
