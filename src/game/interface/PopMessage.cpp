#include "game/interface/PopMessage.h"

#include <algorithm>

#include "game/interface/ui_common.h"

namespace game {

void PopMessage::onCreate() {
    depth = -99;
    imageAlpha = 1;
}

void PopMessage::onStep() {
    if (scale < 0.9) scale += 0.1;
    x = ViewOf(world()).centreX();
    y += vSpeed;
    if (duration > 0) {
        --duration;
        return;
    }
    imageAlpha -= 0.05;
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
    const double first = std::max(0.1, scale - 0.3);
    s.xscale = s.yscale = static_cast<float>(first);
    w.drawText(x, y, text, s);
    s.xscale = s.yscale = static_cast<float>(scale);
    w.drawText(x, y + 64 * scale, text2, s);
}

}  // namespace game
