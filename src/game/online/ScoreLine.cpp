/*
 * Draws the court's middle line, its tinted spikes and the row of touch dots, looking up the match
 * and the first ball anew on each draw.
 */
#include "game/online/ScoreLine.h"

#include "game/online/Ball.h"
#include "game/online/BallMode.h"

namespace game {

// The lowest byte is red: kRed, 5855690, gives red 202, green 89 and blue 89.
engine::Color ColorFromBgr(int bgr) {
    return engine::Color{static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                         static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
}

void ScoreLine::onCreate() {
    engine::World& w = world();
    sprite = w.sprites().find("sprite_score_line");
    imageSpeed = 0;
    depth = 99;
    imageAlpha = 0.7;
    tint = red;
    imageXscale = -1;
}

void ScoreLine::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::Color c = ColorFromBgr(tint);
    r.drawSprite(sprite, 0, x, y, 1, 1, 0, engine::kWhite, imageAlpha);
    r.drawSprite(w.sprites().find("sprite_score_line_spikes"), 0, x, y, imageXscale, 1, 0, c, imageAlpha);
    const BallMode* m = FindBallMode(w);
    // A limit of zero or below means touches are not counted, so no dots are drawn.
    if (!m || m->maxHits <= 0) return;
    const Ball* first = w.first<Ball>();
    const int count = first ? first->hits : 0;
    const int dot = w.sprites().find("sprite_score_dot");
    const double dy = w.roomHeight() / 2.0 - 220;
    // The row stays centred on the line at 34 a dot: three dots stand at x - 34, x and x + 34.
    for (int i = 0; i < count; ++i) r.drawSprite(dot, 0, x - count * 17 + 17 + i * 34, dy, 1, 1, 0, c, 1);
}

}  // namespace game
