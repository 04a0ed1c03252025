/*
 * Drops the kill counter in, counts it up and lights a ring of bits around a head. onStep drives
 * the sequence: the panel slides down, pauses on nearing its place, then displayScore climbs to
 * kills. onDraw reads displayScore to light bits and award the star, and also advances the fades,
 * shake and pops, so those run by drawn frames. Within a draw the ring must come before the head,
 * because each lit bit turns headAngle.
 */
#include "game/interface/GameOverScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * kPi / 180; }
}  // namespace

void GameOverScore::onCreate() {
    engine::World& w = world();
    depth = -99;
    countScore = !GameModeIs(w, Mode::PigVs100Beta);
    const bool oneHp = GameModeIs(w, Mode::OneHp);
    // The same 10 and 25 that GameModeBadge divides by; a change to one belongs in both.
    scoreStep = oneHp ? 10 : 25;
    killsPerBit = oneHp ? 2 : 5;
    starAngle = static_cast<double>(w.random().irandom(360));
    // The rest point is kept apart from x and y, which the shake moves.
    basex = x;
    basey = y;
}

// Uses the same test as drawRing, so the number agrees with the bits drawn lit.
int GameOverScore::litBits() const {
    int lit = 0;
    for (int i = 0; i < kBits; ++i) lit += bitKills(i) <= displayScore;
    return lit;
}

void GameOverScore::onStep() {
    engine::World& w = world();
    ++step;
    // A freeze holds the slide as well as the count.
    if (freeze > 0) {
        --freeze;
        return;
    }
    if (inPosition && displayScore < kills) {
        // The stride follows what is left, so large scores start fast and end one by one: 400
        // kills begin with 5 a tick, and under 160 remaining it is 1.
        countAdd = std::max(1, (kills - displayScore) / 80);
        if (--counter <= 0) {
            counter = countSpeed;
            displayScore = std::min(kills, displayScore + countAdd);
            shake = 5;
            PlaySoundAtGain(w, "snd_click", 0.1);
            // Tested from the highest down, so the first match is the right one; below 25 the size
            // stays as it was.
            if (displayScore >= 150)
                scoreSize = 1.05;
            else if (displayScore >= 100)
                scoreSize = 1;
            else if (displayScore >= 50)
                scoreSize = 0.95;
            else if (displayScore >= 25)
                scoreSize = 0.87;
            // The last tick replaces the small shake of 5 with a stronger one.
            if (displayScore == kills) shake = 20;
        }
    }
    // The earlier position is kept to catch the one step that crosses 230. That sets inPosition,
    // which lets the count start, and holds everything for five steps while the rest of the way to
    // 280 is still to go.
    const bool wasAbove = yOffset > 230;
    yOffset = Approach(yOffset, 280, 0.1);
    if (!inPosition && !wasAbove && yOffset > 230) {
        inPosition = true;
        freeze = 5;
    }
    basey = ViewOf(w).top + yOffset;
}

void GameOverScore::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::Sprites& sp = w.sprites();
    ++drawSteps_;
    // A pop sets bump to 1.1, and it settles back to 1 over about ten draws.
    bump = std::max(1.0, bump - 0.01);

    // The star: on reaching the best in a counted mode; on a won race whose time is the best
    // in a timed one, once the count is done.
    const bool reached = countScore ? displayScore > 0 && displayScore >= best
                                    : bestTime && inPosition && displayScore >= kills;
    // The star flag latches, so the fanfare and the shake happen once.
    if (reached && !star) {
        star = true;
        PlaySoundAtGain(w, "snd_fanfar", 0.2);
        starScale = 3;
        shake = 30;
    }

    // Drawn at the rest point plus the jitter that the last frame left.
    const double px = x, py = y;
    if (drawSteps_ >= 2) {
        textAlpha = std::min(1.0, textAlpha + 0.05);
        const int plate = sp.find("sprite_score_plate");
        if (plate >= 0) r.drawSprite(plate, 0, px, py + 20, 0.7, 0.7, 0, engine::kWhite, textAlpha);
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
        s.xscale = s.yscale = static_cast<float>(0.7 * scoreSize);
        s.colour = {scoreColor.r, scoreColor.g, scoreColor.b};
        s.alpha = static_cast<float>(textAlpha);
        w.drawText(px, py + 26, std::to_string(displayScore), s);
    }

    // Reset each draw, since drawRing takes 8 degrees off for each lit bit: five lit bits leave
    // 20. Without a counted score it stays at 60.
    headAngle = 60;
    if (countScore) drawRing(px, py);
    const int head = sp.find("sprite_score_head");
    headAlpha = std::min(1.0, headAlpha + 0.05);
    if (head >= 0) r.drawSprite(head, 0, px, py - kRingRise, -bump, bump, headAngle, engine::kWhite, headAlpha);

    // The jitter is added to the rest point, not to the last position, so it cannot drift. Its
    // half range shrinks with the shake: from 5 it is 2, 1, 1, 0 over four draws, then the panel
    // rests.
    if (shake > 0) --shake;
    if (shake > 0) {
        const int half = shake / 2;
        x = basex + static_cast<double>(w.random().irandom(half));
        y = basey + static_cast<double>(w.random().irandom(half));
    } else {
        x = basex;
        y = basey;
    }

    if (star) {
        // The star shrinks from 3 to 1 in about twenty draws, turning 4 degrees a draw meanwhile
        // and 1 afterwards.
        if (starScale > 1) {
            starScale = std::max(1.0, starScale - 0.1);
            starAngle += 3;
        }
        const int starSprite = sp.find("sprite_new_star");
        if (starSprite >= 0) r.drawSprite(starSprite, 0, px, py - 36, starScale, starScale, starAngle);
        starAngle += 1;
    }
}

void GameOverScore::drawRing(double px, double py) {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const int bits = w.sprites().find("sprite_select_bacon");
    const double cx = px, cy = py - kRingRise;
    // Squaring bump makes the ring swell more than the head: at 1.1 the radius grows by 21%.
    const double radius = kRingRadius * bump * bump;
    // Ordinary bits first, then the main bits over them.
    for (int i = 0; i < kBits; ++i) {
        if (mainBit(i)) continue;
        const bool lit = bitKills(i) <= displayScore;
        if (lit) headAngle -= 8;
        // Bits run clockwise from the lower left, 8 degrees apart: bit 0 at 230, bit 10 at 150.
        // The sine is subtracted because y grows downward.
        const double a = 230 - 8.0 * i;
        if (bits >= 0)
            r.drawSprite(bits, lit ? 1 : 0, cx + std::cos(Rad(a)) * radius, cy - std::sin(Rad(a)) * radius, 0.6, 0.6, a);
    }
    // Frames 0 and 1 are the unlit and the ordinary lit bit, so main bits start at 2. k serves as
    // both frame and array slot and advances for unlit bits too, so each main bit keeps its own;
    // the arrays must reach the last k.
    int k = 2;
    for (int i = 0; i < kBits; ++i) {
        if (!mainBit(i)) continue;
        const bool lit = bitKills(i) <= displayScore;
        const auto slot = static_cast<std::size_t>(k);
        const double a = 230 - 8.0 * i;
        double size = 0.8, turn = 0;
        int frame = 0;
        if (lit) {
            headAngle -= 8;
            // A scale of 0 marks a bit not yet lit. After the pop it never falls below 1, so sound
            // and confetti come once for each bit.
            if (mainBitScales[slot] == 0) {
                // The first frame it is lit: it pops in.
                mainBitScales[slot] = 4;
                mainBitAngles[slot] = 175;
                bump = 1.1;
                ++pops;
                PlaySoundAtGain(w, "snd_pop", 0.1);
                const double bx = cx + std::cos(Rad(a)) * (radius + 4 * bump);
                const double by = cy - std::sin(Rad(a)) * (radius + 4 * bump);
                if (GameParticles* p = FindParticles(w)) {
                    PartCircle(w, p->ps, bx, by, p->confeti, 8);
                    PartCircle(w, p->psBack, bx, by - 64, p->confeti, 8);
                }
            } else {
                // The turn runs out in 18 draws and the size in about 15, ending upright on the
                // ring at scale 1.
                mainBitAngles[slot] = std::max(0.0, mainBitAngles[slot] - 10);
                mainBitScales[slot] = std::max(1.0, mainBitScales[slot] - 0.2);
            }
            size = mainBitScales[slot];
            turn = mainBitAngles[slot];
            frame = k;
        }
        // Main bits stand slightly outside the ordinary ones, at the same distance as their
        // confetti.
        const double out = radius + 4 * bump;
        if (bits >= 0)
            r.drawSprite(bits, frame, cx + std::cos(Rad(a)) * out, cy - std::sin(Rad(a)) * out, size, size, a + turn);
        ++k;
    }
}

}  // namespace game
