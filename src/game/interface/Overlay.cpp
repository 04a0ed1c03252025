#include "game/interface/Overlay.h"

#include <algorithm>

#include "game/base/game.h"
#include "game/interface/ui_common.h"

namespace game {

void ShowOverlay(engine::World& w) { w.create<Overlay>(0, 0); }

void HideOverlay(engine::World& w) {
    for (Overlay* o : w.all<Overlay>()) o->hide = true;
}

bool IsOverlayActive(engine::World& w) {
    for (Overlay* o : w.all<Overlay>())
        if (!o->hide) return true;
    // The store's own overlay over the game waits the same way.
    const auto& store = Game::Of(w).services.store;
    return store && store->overlayOpen();
}

void Overlay::onCreate() {
    depth = -1000000;
    engine::World& w = world();
    const engine::Handle self = handle();
    // At the frame's start, so that no instance, earlier or later in the order, sees a press.
    inputHook_ = w.addFrameHook(
        [&w, self] {
            const Overlay* o = w.get<Overlay>(self);
            if (o && !o->hide) w.input().clear();
        },
        engine::World::HookAt::FrameStart);
}

void Overlay::onCleanUp() {
    if (inputHook_ >= 0) world().removeFrameHook(inputHook_);
    inputHook_ = -1;
}

void Overlay::onStep() {
    angle += 1;
    if (!hide) {
        alpha = std::min(0.5, alpha + 0.02);
        return;
    }
    if (time > 0) {
        --time;
        return;
    }
    alpha -= 0.05;
    if (alpha <= 0) destroy();
}

void Overlay::onDrawGui() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::View& v = w.view();
    r.setColor(engine::kBlack);
    r.setAlpha(std::max(0.0, alpha));
    r.drawRect(0, 0, v.guiW, v.guiH, false);
    r.setAlpha(1);
    const int spinner = w.sprites().find("sprite_overlay_spinner");
    // Counter-clockwise angles: a negative turn spins it clockwise, as a clock's hand goes.
    if (spinner >= 0) r.drawSprite(spinner, 0, v.guiW / 2, v.guiH / 2, 1, 1, -angle);
}

}  // namespace game
