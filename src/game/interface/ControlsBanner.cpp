/*
 * Two offsets carry the whole movement: onStep eases them in while the banner stands and out once
 * hide is set, then destroys it. The picture is placed in the room from the view's bottom edge,
 * the text line on the GUI layer.
 */
#include "game/interface/ControlsBanner.h"

#include <cmath>

#include "game/interface/ui_common.h"
#include "game/localisation/StringTable.h"
#include "game/base/outline_text.h"
#include "game/base/release.h"

namespace game {

void ControlsBanner::onCreate() {
    engine::World& w = world();
    depth = -999;
    imageAngle = -10;
    if (Mobile(w)) {
        sprite = w.sprites().find("sprite_controls_touch");
        infoText = _s(w, "info_controls");
    } else {
        sprite = w.sprites().find("sprite_controls_keyboard");
    }
    imageSpeed = 0;
}

void ControlsBanner::onStep() {
    ++step;
    if (!hide) {
        infoOffset = Approach(infoOffset, 0, 0.1);
        yOff = Approach(yOff, yTarget, 0.05);
    } else {
        infoOffset = Approach(infoOffset, 256, 0.1);
        yOff = Approach(yOff, 256, 0.1);
        // The limit lies short of the 256 target, so the banner need not arrive there to be
        // removed.
        if (yOff > 250) destroy();
    }
    const ViewBox v = ViewOf(world());
    x = v.right() - 220;
    y = v.bottom() + yOff;
    // Rocks between -12 and -8 degrees, one full swing in about 126 steps.
    imageAngle = -10 + 2 * std::sin(static_cast<double>(step) * 0.05);
}

void ControlsBanner::onDraw() {
    if (sprite >= 0) drawSelf();
}

void ControlsBanner::onDrawGui() {
    if (infoText.empty()) return;
    engine::World& w = world();
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Bottom);
    s.colour = {255, 255, 255};
    const engine::View& v = w.view();
    draw_text_outline_ext(w, s, v.guiW / 2, v.guiH - 20 + infoOffset, UiUpper(w, infoText), engine::kBlack,
                          kInfoScale, -1, kInfoWrap);
}

// Only raises the flag; the sinking and the destruction follow in onStep.
void ControlsBannerHide(engine::World& w) {
    for (ControlsBanner* b : w.all<ControlsBanner>()) b->hide = true;
}

}  // namespace game
