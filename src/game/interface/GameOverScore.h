#pragma once
// GameOverScore: the kill counter of the game-over screen. It drops in from above, counts the
// fight's kills up with a click a step, lights a ring of bacon bits round the pig's head as
// the count passes each step of kills, pops a numbered bit at every main step, turns the head
// like a dial's needle and shows a star when the count reaches the best. The bits, pops,
// sounds, confetti and star happen in its draw.
#include <array>

#include "engine/core/instance.h"

namespace game {

class GameOverScore : public engine::Instance {
    BB_OBJECT(GameOverScore, engine::Instance)

    static constexpr int kBits = 35;
    static constexpr double kRingRadius = 114, kRingRise = 130;

    int kills = 0;     // to count to; set by the creator
    double best = 0;   // the best to compare with; set by the creator
    // Timed modes: the run was won and its time is the stored best. There the star answers
    // to the time alone, since `best` is a time and the count is kills.
    bool bestTime = false;

    int displayScore = 0;
    int countSpeed = 1, counter = 1, countAdd = 1;
    bool countScore = true;  // the ring is drawn
    int scoreStep = 25, killsPerBit = 5;
    std::array<double, 50> mainBitScales{}, mainBitAngles{};
    double scoreSize = 0.8;
    engine::Color scoreColor{0xAD, 0x43, 0x43};
    double yOffset = -300;
    bool inPosition = false;
    int freeze = 0;
    double bump = 1;
    int shake = 0;
    bool star = false;
    double starScale = 0, starAngle = 0;
    double headAlpha = 0, textAlpha = 0, headAngle = 60;
    int step = 0;
    double basex = 0, basey = 0;
    int pops = 0;  // main bits popped so far

    void onCreate() override;
    void onStep() override;
    void onDraw() override;

    // The kills bit i (from 0) stands for, and whether it is a main bit.
    int bitKills(int i) const { return (i + 1) * killsPerBit; }
    bool mainBit(int i) const { return bitKills(i) % scoreStep == 0; }
    // Bits lit by the number shown.
    int litBits() const;

private:
    void drawRing(double px, double py);
    int drawSteps_ = 0;  // draws so far
};

}  // namespace game
