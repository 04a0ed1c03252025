/*
 * A bubble passes through growing, standing and closing, all driven by scale and hide. Chat fills
 * in the owner and text after creating it, so the work that needs the text waits for the alarm set
 * in onCreate. From then on onStep counts down and shrinks, onEndStep grows, measures and places,
 * and onDrawEnd paints from those results. A closing bubble destroys itself.
 */
#include "game/interface/ChatBubble.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/text/unicode.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {

// The text's own block, unscaled, lines broken only at "#" and line feeds.
engine::TextSize TextBlock(engine::World& w, const std::string& text) {
    return w.text().measure(UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle), text);
}

}  // namespace

void ChatBubble::onCreate() {
    visible = false;
    alarm[kShowAlarm] = 1;
}

void ChatBubble::onAlarm(int index) {
    if (index != kShowAlarm) return;
    // Lines are counted by their "#" breaks alone: "a#b#c" gives 3, an empty text 1.
    lineCount = static_cast<int>(std::count(text.begin(), text.end(), '#')) + 1;
    // Nine frames a character, but never under minDuration: 10 characters give 90, raised to 120,
    // and 30 give 270. The field's starting 240 is replaced unless it was set to -1.
    if (duration != -1)
        duration = std::max(minDuration, 9 * static_cast<int>(engine::CharCount(text)));
    visible = true;
}

void ChatBubble::onStep() {
    engine::Instance* who = world().get<engine::Instance>(owner);
    if (hide || !who) depth += 1;
    if (hide) {
        // From 0.45 the scale goes 0.35, 0.25, 0.15, 0.05, so the fourth step reaches the limit.
        // If nextAct holds the bubble longer, the scale keeps falling below zero, which is why
        // onDrawEnd tests for it.
        scale -= 0.1;
        if (scale <= 0.1) {
            if (nextAct > 0)
                --nextAct;
            else
                destroy();
        }
        return;
    }
    // A duration of -1 fails the first test and is never counted down.
    if (duration > 0 && --duration == 0) hide = true;
}

void ChatBubble::onEndStep() {
    engine::World& w = world();
    if (!hide) scale = std::min(scaleMax, scale + 0.1);
    // The text is measured unscaled, so one scale factor sizes box and margin together, and the
    // box grows in step with the text.
    const engine::TextSize block = TextBlock(w, text);
    width = (block.width + 2 * padd) * scale;
    height = (block.height + 2 * padd) * scale;
    halfHeight = height / 2;
    if (engine::Instance* who = w.get<engine::Instance>(owner)) {
        // The bubble stands along the owner's own "up". The distance includes half the box, so the
        // near edge keeps the gap at any scale: with dist 64 and halfHeight 20 the centre is 84
        // away.
        const double angle = 90 + who->imageAngle;
        x = who->xprevious + engine::LengthdirX(dist + halfHeight, angle);
        y = who->yprevious + engine::LengthdirY(dist + halfHeight, angle);
        imageAngle = who->imageAngle;
    }
}

void ChatBubble::onDrawEnd() {
    engine::World& w = world();
    if (!w.get<engine::Instance>(owner) || scale <= 0) return;
    engine::Renderer& r = w.renderer();
    // Corners of the box and the pointer, turned with the owner about the bubble's centre.
    const double a = imageAngle;
    // Turns an offset from the centre into a room point. Since y grows downward, a positive angle
    // turns anticlockwise: at 90 degrees the offset (10, 0) lands 10 above the centre.
    auto at = [&](double dx, double dy, double& px, double& py) {
        const double c = std::cos(engine::DegToRad(a)), s = std::sin(engine::DegToRad(a));
        px = x + dx * c + dy * s;
        py = y - dx * s + dy * c;
    };
    const double hw = width / 2, hh = halfHeight;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    at(-hw, -hh, x1, y1);
    at(hw, -hh, x2, y2);
    at(hw, hh, x3, y3);
    at(-hw, hh, x4, y4);
    // Colour and alpha are the renderer's shared state, so they are put back after the triangles.
    const engine::Color was = r.color();
    const double wasAlpha = r.alpha();
    r.setColor(engine::kWhite);
    r.setAlpha(imageAlpha);
    r.drawTriangle(x1, y1, x2, y2, x3, y3, false);
    r.drawTriangle(x1, y1, x3, y3, x4, y4, false);
    const double tip = 16 * scale / scaleMax;
    double px1, py1, px2, py2, px3, py3;
    at(-tip, hh, px1, py1);
    at(tip, hh, px2, py2);
    at(0, hh + tip, px3, py3);
    r.drawTriangle(px1, py1, px2, py2, px3, py3, false);
    r.setColor(was);
    r.setAlpha(wasAlpha);
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
    s.colour = {0, 0, 0};
    s.xscale = s.yscale = static_cast<float>(scale);
    s.angle = static_cast<float>(a);
    s.alpha = static_cast<float>(std::clamp(imageAlpha, 0.0, 1.0));
    w.drawText(x, y, text, s);
}

ChatBubble& Chat(engine::World& w, engine::Instance& owner, std::string_view message, double dist) {
    for (ChatBubble* b : w.all<ChatBubble>()) {
        if (b->owner != owner.handle() || b->hide) continue;
        b->hide = true;
        b->depth += 1;
    }
    // Created after the loop, or the new bubble could be closed with the old ones.
    ChatBubble& b = w.create<ChatBubble>(owner.x, owner.y);
    b.owner = owner.handle();
    b.text = UiUpper(w, message);
    b.depth = -100;
    if (dist != 0) b.dist = dist;
    return b;
}

}  // namespace game
