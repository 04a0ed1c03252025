/*
 * Draws the scores, the names and the winner's star, and lets Enter begin the next match. The
 * board keeps no score of its own: each draw looks up the BallMode and reads points and names from
 * it, showing 0 to 0 without names when there is none. The bumps and the star's scale and angle
 * are its own animation state. They advance inside onDraw, so their pace follows the draw calls.
 */
#include "game/online/BallScore.h"

#include <algorithm>
#include <string>

#include "engine/core/input.h"
#include "game/interface/ui_common.h"
#include "game/online/BallMode.h"
#include "game/online/BallModeMenu.h"
#include "game/online/VolleyBallQuickMenu.h"

namespace game {

void BallScore::onCreate() {
    depth = 105;
    visible = true;
}

void BallScore::onStep() {
    engine::World& w = world();
    BallMode* m = FindBallMode(w);
    // Only the side that serves the match restarts it, and only once it is decided.
    if (!m || !m->gameOver || !m->isServer || !w.input().keyPressed(engine::key::Enter)) return;
    // The next match is under way: its quick menu would only serve into it.
    for (auto* menu : w.all<VolleyBallQuickMenu>()) menu->destroy();
    for (auto* menu : w.all<BallModeMenu>()) menu->destroy();
    BallRestart(*m);
}

void BallScore::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const ViewBox v = ViewOf(w);
    const double mid = v.centreX(), top = v.top + 96;
    const BallMode* m = FindBallMode(w);
    const int card = w.sprites().find("sprite_score_card");
    r.drawSprite(card, 0, mid - 54, top);
    r.drawSprite(card, 1, mid + 54, top);
    engine::TextStyle t = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
    t.alpha = 0.9f;
    const int s1 = m ? m->p1score : 0, s2 = m ? m->p2score : 0;
    // A bump enlarges the digits above their resting 0.9: at 0.5 they are drawn at 1.4 and, losing
    // 0.05 a draw, settle in about ten draws.
    t.xscale = t.yscale = static_cast<float>(0.9 + p1bump);
    w.drawText(mid - 54, top, std::to_string(s1), t);
    t.xscale = t.yscale = static_cast<float>(0.9 + p2bump);
    w.drawText(mid + 54, top, std::to_string(s2), t);
    if (m) {
        engine::TextStyle n = UiTextStyle(w, engine::HAlign::Right, engine::VAlign::Middle);
        n.xscale = n.yscale = 0.6f;
        // Each name is drawn twice, first in half-clear black, then in white 2 up and to the left,
        // which leaves the black as its shadow.
        auto name = [&](const std::string& text, double x, engine::HAlign align) {
            n.halign = align;
            n.colour = {0, 0, 0};
            n.alpha = 0.5f;
            w.drawText(x, top, text, n);
            n.colour = {255, 255, 255};
            n.alpha = 1;
            w.drawText(x - 2, top - 2, text, n);
        };
        name(m->names[0], mid - 114, engine::HAlign::Right);
        name(m->names[1], mid + 114, engine::HAlign::Left);
    }
    if (p1bump > 0) p1bump = std::max(0.0, p1bump - 0.05);
    if (p2bump > 0) p2bump = std::max(0.0, p2bump - 0.05);
    if (!star) return;
    // A star that starts larger shrinks by 0.1 a draw until it is no longer above 0.8.
    if (starScale > 0.8) starScale -= 0.1;
    // `winner` works as a sign: -1 puts the star 84 left of centre and turns it one way, 1 puts it
    // on the right and turns it the other way.
    r.drawSprite(w.sprites().find("sprite_ball_star"), 0, mid + winner * 84, top - 42, starScale, starScale, starAngle);
    starAngle += winner;
}

}  // namespace game
