#include "game/interface/LoadingAxes.h"

#include <algorithm>
#include <cmath>

#include "game/base/game.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"
#include "game/base/Config.h"
#include "game/base/release.h"
#include "game/base/kinds.h"

namespace game {

namespace {

// Pad buttons that move on from the loading screen: the four faces and both shoulders.
constexpr int kSkipButtons[] = {engine::pad::Face1, engine::pad::Face2,     engine::pad::Face3,
                                engine::pad::Face4, engine::pad::ShoulderL, engine::pad::ShoulderR};
}  // namespace

bool LoadingAxes::inExitRoom() const { return world().room() == RoomIndex(Room::Exit); }

void LoadingAxes::onCreate() {
    engine::World& w = world();
    alarm[kDrawAlarm] = 10;
    if (inExitRoom()) {
        text.clear();
    } else if (Cfg(w).services.usesSteam) {
        text = "Poking the store client with a stick...";
    } else {
        text = w.random().irandom(1) == 0 ? _s(w, "info_loading_hooves") : _s(w, "info_loading_warming");
    }
}

void LoadingAxes::onAlarm(int index) {
    if (index == kDrawAlarm) draw = true;
}

bool LoadingAxes::skipPressed() const {
    engine::World& w = world();
    const engine::Input& in = w.input();
    if (!Release(w, "vistra")) {
        for (int slot = 0; slot < engine::kMaxPads; ++slot)
            for (int b : kSkipButtons)
                if (in.padPressed(slot, b)) return true;
    }
    // A tap anywhere.
    if (w.room() == RoomIndex(Room::Splash) && (in.mousePressed(1) || in.touchPressed(0))) return true;
    // Any key but Escape: Escape is Back, and Back must not skip the wait.
    if (in.anyKeyPressed()) {
        for (int code = 1; code < 512; ++code)
            if (code != engine::key::Escape && in.keyPressed(code)) return true;
    }
    return false;
}

void LoadingAxes::onStep() {
    engine::World& w = world();
    ++step;
    if (inExitRoom()) {
        if (--exitTimer <= 0) w.endGame();
        return;
    }
    WarmFight(w);
    if (!Cfg(w).services.loaded) return;
    text = _s(w, "info_tap_anything");
    if ((step > bonusDuration && !requireClick) || skipPressed()) w.gotoRoom(RoomIndex(Room::Start));
}

void LoadingAxes::onDrawEnd() {
    if (!draw) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const Config& cfg = Cfg(w);
    const ViewBox v = ViewOf(w);
    alpha = std::min(1.0, alpha + 0.1);
    logoOffset = Approach(logoOffset, 50, 0.15);
    iconOffset = Approach(iconOffset, -100, 0.125);
    const double a = std::clamp(alpha, 0.0, 1.0);
    const double s01 = cfg.ticker.sin01;

    const engine::Sprites& sp = w.sprites();
    const int icon = sp.find("sprite_game_icon");
    if (icon >= 0) r.drawSprite(icon, 0, v.centreX(), v.centreY() + iconOffset + 4 * s01, 0.8, 0.8, 0, engine::kWhite, a);
    const double by = v.centreY() + logoOffset + 2 * s01;
    const int banner = sp.find("sprite_maker_banner");
    if (banner >= 0) r.drawSprite(banner, 0, v.centreX(), by, 1, 1, 0, engine::kWhite, a);
    // The banner's ribbon ends this far below its middle.
    constexpr double kBannerBelow = 56;

    // The round play button on the object's own place; a little larger while the pointer is near.
    const double near = std::hypot(w.mouseRoomX() - x, w.mouseRoomY() - y) < 100 ? 0.1 : 0;
    const double size = 1 + 0.05 * s01 + near;
    const int play = sp.find("sprite_play_button");
    if (play >= 0) r.drawSprite(play, 0, x, y, size, size, 5 * s01, engine::kWhite, a);

    // The line stands under the banner, dark on the light sky: at the bottom of the view it
    // would be pale on the grass and behind the play button.
    if (!text.empty()) {
        engine::TextStyle t = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
        t.xscale = t.yscale = 0.3f;
        t.colour = {G(w).cDarkPink.r, G(w).cDarkPink.g, G(w).cDarkPink.b};
        t.alpha = static_cast<float>(a * (0.5 + 0.5 * std::sin(0.05 * static_cast<double>(cfg.ticker.step))));
        w.drawText(v.centreX(), by + kBannerBelow + 8, UiUpper(w, text), t);
    }
}

}  // namespace game
