#pragma once
// Small helpers shared by the interface objects: the visible part of the room, the
// interface font and the input reads that every screen makes the same way.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/text/text.h"

namespace game {

// The part of the room seen now, in room pixels (the camera's when there is one).
struct ViewBox {
    double left = 0, top = 0, width = 1280, height = 720;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    double centreX() const { return left + width / 2; }
    double centreY() const { return top + height / 2; }
};
ViewBox ViewOf(engine::World& w);
// A black layer over the view (and `margin` beyond each edge) at `alpha`, under what the
// screen draws next.
void DrawDarkLayer(engine::World& w, double alpha, double margin = 0);

// The interface's main font: one size, scaled per item, so every label has one look.
inline constexpr int kUiFontSize = 64;
// The small font of the touch buttons' own words.
inline constexpr int kUiSmallFontSize = 44;
engine::TextStyle UiTextStyle(engine::World& w, engine::HAlign h = engine::HAlign::Left,
                              engine::VAlign v = engine::VAlign::Top, int size = kUiFontSize);
// White text over its black shadow at `shadowAlpha`, two pixels down and right: the look of
// the interface's labels. The style gives font, alignment and scale.
void DrawShadowedText(engine::World& w, engine::TextStyle s, double x, double y, std::string_view text,
                      float shadowAlpha);

// Upper case under the current language's rules.
std::string UiUpper(engine::World& w, std::string_view text);

// Pressed this frame (keys, pad 0 and the d-pad): the menus' logical inputs until the
// shell's translated keys are in.
bool UiConfirmPressed(engine::World& w);
bool UiUpPressed(engine::World& w);
bool UiDownPressed(engine::World& w);
bool UiLeftPressed(engine::World& w);
bool UiRightPressed(engine::World& w);

// Input waits: a busy overlay that is not hiding (Overlay.h) or the store's own overlay is
// over the game.
bool IsOverlayActive(engine::World& w);

// The instances of `list` that still exist, as T, in the list's order.
template <class T>
std::vector<T*> LiveOf(engine::World& w, const std::vector<engine::Handle>& list) {
    std::vector<T*> out;
    for (engine::Handle h : list)
        if (T* i = w.get<T>(h)) out.push_back(i);
    return out;
}

// `value` moved `share` of the way toward `target`.
inline double Approach(double value, double target, double share) { return value + (target - value) * share; }

}  // namespace game
