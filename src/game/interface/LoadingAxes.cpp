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
constexpr double kPi = 3.14159265358979323846;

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

    // The game icon: the pig itself.
    const int icon = w.sprites().find("sprite_pig_idle");
    if (icon >= 0) r.drawSprite(icon, 0, v.centreX(), v.centreY() + iconOffset + 4 * s01, 0.8, 0.8, 0, engine::kWhite, a);

    // The maker's banner: no picture of it yet, so a plate with the game's name.
    const double by = v.centreY() + logoOffset + 2 * s01;
    r.setAlpha(a);
    r.setColor(engine::kBlack);
    r.drawRect(v.centreX() - 204, by - 34, v.centreX() + 204, by + 34, false);
    r.setColor(G(w).cDarkPink);
    r.drawRect(v.centreX() - 200, by - 30, v.centreX() + 200, by + 30, false);
    r.setAlpha(1);
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
    s.alpha = static_cast<float>(a);
    s.xscale = s.yscale = 0.6f;
    w.drawText(v.centreX(), by, "BRISTLE BRAWL", s);

    // The round play button on the object's own place.
    const double near = std::hypot(w.mouseRoomX() - x, w.mouseRoomY() - y) < 100 ? 0.1 : 0;
    const double size = 1 + 0.05 * s01 + near;
    const double tilt = 5 * s01 * kPi / 180;
    const double rad = 40 * size;
    r.setAlpha(a);
    r.setColor(engine::kBlack);
    r.drawCircle(x, y, rad + 4, false);
    r.setColor(G(w).cDarkPink);
    r.drawCircle(x, y, rad, false);
    auto corner = [&](double ang, double len, double& px, double& py) {
        px = x + std::cos(ang + tilt) * len;
        py = y - std::sin(ang + tilt) * len;
    };
    double x1, y1, x2, y2, x3, y3;
    corner(0, rad * 0.55, x1, y1);
    corner(2 * kPi / 3, rad * 0.55, x2, y2);
    corner(-2 * kPi / 3, rad * 0.55, x3, y3);
    r.setColor(engine::kWhite);
    r.drawTriangle(x1, y1, x2, y2, x3, y3, false);
    r.setAlpha(1);

    // The line stands under the banner, dark on the light sky: at the bottom of the view it
    // would be pale on the grass and behind the play button.
    if (!text.empty()) {
        engine::TextStyle t = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Top);
        t.xscale = t.yscale = 0.3f;
        t.colour = {G(w).cDarkPink.r, G(w).cDarkPink.g, G(w).cDarkPink.b};
        t.alpha = static_cast<float>(a * (0.5 + 0.5 * std::sin(0.05 * static_cast<double>(cfg.ticker.step))));
        w.drawText(v.centreX(), by + 48, UiUpper(w, text), t);
    }
}

}  // namespace game
