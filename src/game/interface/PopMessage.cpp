/*
 * Animates a message that follows the view's horizontal centre while it drifts by its own speed,
 * growing to full size, then fading and destroying itself. ShowMessage creates it and returns a
 * reference, so the caller can still change its timing.
 */
#include "game/interface/PopMessage.h"

#include <algorithm>

#include "game/interface/ui_common.h"

namespace game {

void PopMessage::onCreate() {
    depth = -99;
    imageAlpha = 1;
}

void PopMessage::onStep() {
    // Eight steps of 0.1 add up to a hair under 0.9: stop there, not one step past it.
    if (scale < fullScale - 1e-6) scale = std::min(fullScale, scale + 0.1);
    x = ViewOf(world()).centreX();
    y += vSpeed;
    if (duration > 0) {
        --duration;
        return;
    }
    imageAlpha -= 0.05;
    // Twenty steps of 0.05 from 1 may leave a tiny remainder instead of 0; the margin ends the
    // fade there.
    if (imageAlpha <= 0.001) destroy();
}

void PopMessage::onDrawEnd() {
    engine::World& w = world();
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
    s.alpha = static_cast<float>(std::clamp(imageAlpha, 0.0, 1.0));
    w.renderer().setAlpha(1);
    if (!isach) {
        s.xscale = s.yscale = static_cast<float>(scale);
        w.drawText(x, y, text, s);
        return;
    }
    // The upper line stays 0.3 smaller, 0.6 beside a full 0.9, but never below 0.1.
    const double first = std::max(0.1, scale - 0.3);
    s.xscale = s.yscale = static_cast<float>(first);
    w.drawText(x, y, text, s);
    s.xscale = s.yscale = static_cast<float>(scale);
    w.drawText(x, y + 64 * scale, text2, s);
}

PopMessage& ShowMessage(engine::World& w, std::string_view text) {
    const ViewBox v = ViewOf(w);
    PopMessage& m = w.create<PopMessage>(v.centreX(), v.centreY());
    m.text = UiUpper(w, text);
    return m;
}

}  // namespace game
