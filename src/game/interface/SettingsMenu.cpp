/*
 * Fills the settings screen with option rows at creation, choosing which rows exist by platform
 * and setting each from the current configuration. It only reads the configuration: nothing here
 * writes a changed option back. Drawing adds the dark band at the view's left edge.
 */
#include "game/interface/SettingsMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/base/release.h"
#include "game/interface/MainMenu.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"

namespace game {

namespace {
constexpr double kRowScale = 0.6;

// `at` is an index into `options` and isn't checked here, so callers must pass one that is in
// range.
MenuItem& Row(Menu& menu, std::string_view key, std::string_view title, std::vector<std::string> options, int at) {
    MenuItem& row = MenuItemAdd(menu, key, title, kRowScale);
    row.options = std::move(options);
    row.actopt = at;
    return row;
}
}  // namespace

void SettingsMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    parent = engine::TypeOf<MainMenu>();
    const Config& c = Cfg(w);
    const bool web = Browser(w);
    // The browser and console editions get no window or vsync rows.
    if (!web && !c.edition.console) {
        Row(*this, "display", "display", {"full", "window"}, c.window.fullScreen ? 0 : 1);
        const std::vector<std::string> syncs{"auto", "on", "off"};
        const auto at = std::find(syncs.begin(), syncs.end(), KindText(c.window.vsync));
        // A setting whose text isn't in the list opens on "auto"; "off" opens on index 2.
        Row(*this, "vsync", "VSYNC", syncs, at == syncs.end() ? 0 : static_cast<int>(at - syncs.begin()));
    }
    if (!web) Row(*this, "gamepad", "gamepad", {"shoulders + AB", "yxab"}, c.choice.padScheme0 == "yxab" ? 1 : 0);
    MenuAddLevelRow(*this, "music", _s(w, "label_music"), kRowScale, c.audio.musicLevel);
    MenuAddLevelRow(*this, "sound", _s(w, "label_sound"), kRowScale, c.audio.soundLevel);
    // The option order is on, off, so family-safe play, which means no blood, selects index 1. The
    // screenshake row tests the opposite sense: enabled is 0.
    Row(*this, "blood", _s(w, "label_blood"), {"on", "off"}, c.rules.familySafe ? 1 : 0);
    Row(*this, "screenshake", "screenshake", {"on", "off"}, c.rules.cfgShakeEnabled ? 0 : 1);
    MenuItemAdd(*this, "tutorial", _s(w, "label_tutorial"), kRowScale);
    MenuAddBackButton(*this, "back");
    // Nothing is highlighted at opening: the first Up, Down or pointer picks a row.
}

void SettingsMenu::onDrawEnd() {
    engine::World& w = world();
    const ViewBox v = ViewOf(w);
    engine::Renderer& r = w.renderer();
    r.setColor(engine::kBlack);
    r.setAlpha(0.5);
    r.drawRect(v.left, v.top, v.left + kBandWidth, v.bottom(), false);
    // Alpha is renderer state, so it is put back to keep later drawing from coming out half
    // transparent.
    r.setAlpha(1);
}

}  // namespace game
