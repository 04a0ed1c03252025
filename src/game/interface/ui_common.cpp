/*
 * Gives the interface screens their shared view box, dark layer, text look and input reads. The
 * drawing helpers measure the room through ViewOf, and the text helpers take font face and
 * language from Config, with a fallback when there is none. The input functions each join keyboard
 * keys with one pad button, which AnyPadPressed looks for in every pad slot.
 */
#include "game/interface/ui_common.h"

#include "engine/text/unicode.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/localisation/translation.h"

namespace game {

ViewBox ViewOf(engine::World& w) {
    // The camera's box wins; the world's own view serves rooms or moments without a camera.
    if (Camera* cam = FindCamera(w)) return {cam->vLeft, cam->vTop, cam->vWidth, cam->vHeight};
    const engine::View& v = w.view();
    return {v.x, v.y, v.w, v.h};
}

void DrawDarkLayer(engine::World& w, double alpha, double margin) {
    engine::Renderer& r = w.renderer();
    const ViewBox v = ViewOf(w);
    r.setColor(engine::kBlack);
    r.setAlpha(alpha);
    r.drawRect(v.left - margin, v.top - margin, v.right() + margin, v.bottom() + margin, false);
    // Colour and alpha stay set on the renderer, so both go back to opaque white; otherwise later
    // drawing would come out black or faded.
    r.setAlpha(1);
    r.setColor(engine::kWhite);
}

engine::TextStyle UiTextStyle(engine::World& w, engine::HAlign h, engine::VAlign v, int size) {
    engine::TextStyle s;
    s.font = w.fonts().font(MainFontFace(w), size);
    s.halign = h;
    s.valign = v;
    return s;
}

void DrawShadowedText(engine::World& w, engine::TextStyle s, double x, double y, std::string_view text,
                      float shadowAlpha) {
    // The style is a by-value copy, so the caller's stays as it was. Its colour and alpha are
    // overwritten here for both passes, and the shadow must be drawn first to lie under the white
    // text.
    s.colour = {0, 0, 0};
    s.alpha = shadowAlpha;
    w.drawText(x + 2, y + 2, text, s);
    s.colour = {255, 255, 255};
    s.alpha = 1;
    w.drawText(x, y, text, s);
}

std::string UiUpper(engine::World& w, std::string_view text) {
    Config* c = FindConfig(w);
    // Case rules differ between languages, so the active one is passed on; without a Config the
    // English rules apply.
    return engine::Upper(text, c ? c->lang.language : "en");
}

namespace {
bool AnyPadPressed(engine::World& w, int button) {
    for (int slot = 0; slot < engine::kMaxPads; ++slot)
        if (w.input().padPressed(slot, button)) return true;
    return false;
}
}  // namespace

bool UiConfirmPressed(engine::World& w) {
    const engine::Input& in = w.input();
    return in.keyPressed(engine::key::Enter) || in.keyPressed(engine::key::Space) ||
           AnyPadPressed(w, engine::pad::Face1);
}

bool UiUpPressed(engine::World& w) {
    const engine::Input& in = w.input();
    // Numpad digits are offsets from Numpad0, so this adds the 8 above the numpad's centre.
    return in.keyPressed(engine::key::Up) || in.keyPressed('W') || in.keyPressed(engine::key::Numpad0 + 8) ||
           AnyPadPressed(w, engine::pad::PadUp);
}

bool UiDownPressed(engine::World& w) {
    const engine::Input& in = w.input();
    // Numpad 5 and 2 both mean down, so 8-4-5-6 works like W-A-S-D as well as the outer 8-4-2-6
    // cross.
    return in.keyPressed(engine::key::Down) || in.keyPressed('S') || in.keyPressed(engine::key::Numpad0 + 5) ||
           in.keyPressed(engine::key::Numpad0 + 2) || AnyPadPressed(w, engine::pad::PadDown);
}

bool UiLeftPressed(engine::World& w) {
    const engine::Input& in = w.input();
    return in.keyPressed(engine::key::Left) || in.keyPressed('A') || in.keyPressed(engine::key::Numpad0 + 4) ||
           AnyPadPressed(w, engine::pad::PadLeft);
}

bool UiRightPressed(engine::World& w) {
    const engine::Input& in = w.input();
    return in.keyPressed(engine::key::Right) || in.keyPressed('D') || in.keyPressed(engine::key::Numpad0 + 6) ||
           AnyPadPressed(w, engine::pad::PadRight);
}

}  // namespace game
