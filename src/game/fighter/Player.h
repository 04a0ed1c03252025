#pragma once
// Player: the pig fighter. A sprite-frame fighter: the frame of its main strip is its pose,
// and the pose chosen at a strike becomes the strike's idx.
#include <array>
#include <string>

#include "engine/core/instance.h"
#include "game/base/Character.h"

namespace game {

class Player;

// A queued action of the one-slot action queue (the held-weapon swing queues one).
using PlayerAction = void (*)(Player& self, double arg);

// Pose frames of the main strip.
namespace pose {
inline constexpr int kStand = 1, kRiseFirst = 6, kFallFirst = 8, kUppercut = 10, kThrow = 11, kDuck = 12,
                     kAirKick = 13, kDuckStrike1 = 14, kDuckStrike2 = 15, kUpStrike = 16, kHold = 17, kSlamDive = 18,
                     kSlamLand = 19, kHoldRat = 22, kThrowBack = 23, kSwingLevel = 24, kSwingHigh = 25,
                     kSwingLow = 26, kRaised1 = 27, kAirDoubleKick = 28, kDuckDouble = 29, kRaised2 = 33, kFlip = 34;
}

class Player : public Character {
    BB_OBJECT(Player, Character)

    int maxHp = 10;
    int ID = 0;  // slot: 0 left, 1 right
    long long MID = 0;
    std::string name;
    bool tutorial = true;  // the balloon tutorial may still read this fighter's presses
    long long step = 0;    // frames since creation

    double grav = 0.55;
    double jumpSpeed = 14;
    double strikeJumpSpeed = 6;
    int flipStepStart = 14, flipStep = 5;
    double flipAngle = 10;
    bool flip = false, slam = false, duck = false, midAir = true, knockBack = false;
    bool canJump = true, secondJumpUsed = false;
    int strikeDir = -1;
    bool changeDir = false;

    // Strike chooser memory.
    int lastStrike = 0;
    long long lastStrikeStep = 0, lastSoundStep = 0;
    int turnsInRow = 0;
    int lastPlayerAction = -1;
    bool gapCheck = false;
    int stanceReset = 15;

    int shake = 0;  // set by explosions near the pig
    bool canBeDamaged = true, flash = false;
    int flashDur = 0;
    bool reallyDead = false;
    double rotSpeed = 10;
    int rotDir = 1;

    // Held item and held rat.
    bool hasProjectile = false;
    engine::Handle projectile;
    int projectileHP = 1;
    engine::Handle lastProjectile;
    engine::Handle hookedEnemy;
    int enemiesOnBack = 0;
    // Where the pose tables put the held item this frame.
    double px = 0, py = 0, pangle = 0, pdepth = -11;
    int pxscale = 1;
    bool hit = false;  // cleared by the hold poses

    double gY = 0;  // ground line at creation
    double scale = 1;
    int schemeSprite = -1;
    bool showLandingDust = true;

    // Hold counters by direction (37 left .. 40 down): pressed and still held, frames held,
    // released since.
    std::array<bool, 4> holding{};
    std::array<int, 4> hold{};
    std::array<bool, 4> released{};

    bool taunt = false;
    int tauntTimes = 0;
    int tauntSpriteCount = 3;
    double tauntSpeed = 0.07;
    int tauntRepeat = 1;
    double fakeImageIndex = 0;
    int lastImageIndex = 0;

    // Outfit: the worn one and its strips are Character's.
    std::string accessLockType = "free";
    bool selected = false;

    // The one-slot action queue.
    PlayerAction actNext = nullptr;
    int actIn = 0;
    bool actCancelable = false;
    std::array<double, 2> actArgs{};

    static constexpr int kStanceAlarm = 0, kDamageAlarm = 10, kRestartAlarm = 11;
    static constexpr int kInputDelay = 30;  // frames a new fighter ignores input
    static constexpr unsigned kFlashColour = 0xD35F5F;

    // Hold counters by direction key (37-40); other keys reach a spare slot.
    bool& holdingOf(int key) { return holding[Slot(key)]; }
    int& holdOf(int key) { return hold[Slot(key)]; }
    bool& releasedOf(int key) { return released[Slot(key)]; }

    // The pose frame now.
    int pose() const { return static_cast<int>(imageIndex); }
    bool inAir() const;

    void onCreate() override;
    void onBeginStep() override;
    void onStep() override;
    void onEndStep() override;
    void onAlarm(int index) override;
    void onDraw() override;

private:
    static std::size_t Slot(int key) { return key >= 37 && key <= 40 ? static_cast<std::size_t>(key - 37) : 0; }
};

// Dresses a fighter for its slot: scheme and outfit from Config, then its scheme badge.
void PlayerSetup(Player& self, int slot);
// The help picture of the fighter's scheme (1 arrows, 2 WASD, 3 numpad; others keep it).
void PlayerUpdateSchemeSprite(Player& self);
// Jumps up at `speed` (dust when it leaves from near the ground).
void PlayerJump(Player& self, double speed);
// The stance reset (alarm 0): a pending turn applies, and the rest pose comes back.
void PlayerResetStance(Player& self);

}  // namespace game
