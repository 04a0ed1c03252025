#pragma once
// BallMode: the volleyball match of the volleyball room. Two fighters, slot 0 on the left
// (`p1`) and slot 1 on the right (`p2`), keep one or two balls in the air; a ball that
// bounces too often, lands on a floor button or uses up a half's touches, and a fighter's
// death, each give a point, and the first to `maxScore` wins. The machine that decides
// (`isServer`) moves the balls and counts the points.
#include <array>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Player;
class Character;

// The eight match settings of the save's [ballmode], with their defaults.
struct BallSettings {
    double ballGrav = 0.3;
    double ballSize = 0.9;
    int maxHits = -1;  // -1: no limit
    int maxSpeed = 25;
    int maxScore = 3;
    int balls = 1;
    int playerHp = 1;
    int buttons = 0;  // 0 "add score", 1 "spawn enemies"
};

class BallMode : public engine::Instance {
    BB_OBJECT(BallMode, engine::Instance)

    bool gameOver = false;
    bool waiting = true;    // not started yet: the outfit choice is open
    bool settings = false;  // a settings screen is open: the outfit choice is closed
    double ballGrav = 0.3;
    double ballSize = 0.9;
    int maxHits = -1;
    int maxSpeed = 25;
    int maxScore = 3;
    int balls = 1;
    int playerHp = 1;
    int buttons = 0;
    int weapons = 2;  // 2 keeps a weapon whole when it strikes a ball
    int winner = 0;   // -1 left (slot 0), 1 right (slot 1)
    bool isServer = true;
    int spawnTime = 90;
    std::array<std::string, 2> names{};
    engine::Handle p1, p2;
    int serveTo = 0;
    engine::Handle b1, b2;
    int p1score = 0, p2score = 0;
    int respawn = 0;  // frames to the respawn and the next serve; 0 none pending

    static constexpr int kEndKey = 35;

    void onCreate() override;
    void onStep() override;
    void onDrawGui() override;

    BallSettings current() const;
    void apply(const BallSettings& s);
};

// The match of the room, or null outside the volleyball room.
BallMode* FindBallMode(engine::World& w);

// [ballmode] of the save file: each value that is not a number, or is out of its range,
// reads as its default (with a log line); the file is left as it is.
BallSettings BallSettingsRead(engine::World& w);
// Writes all eight keys, in their order, as real numbers.
void BallSettingsSave(engine::World& w, const BallSettings& s);

Player& BallModeCreatePlayer(BallMode& self, int slot, const std::string& outfit, int hp);
// One ball in front of the fighter of `serveTo`; the serve passes to the other slot.
// Nothing when that fighter is absent.
bool BallModeServe(BallMode& self);
// Serves until `balls` balls are in play (none while that many already fly).
void BallModeServeRound(BallMode& self);
bool BallScoreAdd(BallMode& self, Player* fighter);
bool BallScoreAddToOther(BallMode& self, Player* fighter);
bool BallScoreSet(BallMode& self, Player* fighter, int score);
// One point to the other slot and a respawn after 60 frames unless it wins.
void BallPointToOther(BallMode& self, Player* fighter);
void BallGameOver(BallMode& self, int side);
// The rally's end: rockets go off, wolves are knocked dead and every ball is popped.
void BallCleanUp(engine::World& w);
void BallPlayerDies(Player& self);
void BallRestart(BallMode& self);
void StartWolfieBall(engine::World& w);
Player* PlayerById(engine::World& w, int slot);
int PlayerOtherIndex(int slot);

// What the match adds to the fight's hooks: its creation for the fight's start, and the
// death of a fighter while the volleyball mode runs.
void OnlineFightHooks(engine::World& w);

}  // namespace game
