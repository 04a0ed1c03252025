/*
 * Builds the pause screen in two stages: creation asks for the banner ad and sets an alarm, and
 * the alarm fills in the rows, or hands over to the mobile layout, and adds the statistics panel
 * in the fight room. The panel is a separate instance, so closing the menu has to remove it too.
 * The sound level helpers here also serve the settings screen.
 */
#include "game/interface/PauseMenu.h"

#include <cmath>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/StatsDisplay.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"

namespace game {

int SoundLevelOption(double level) {
    // Whole tenths: a level read back from the file as 0.30000001 is still 30%.
    const double tenths = std::round(level * 10);
    // Written as a negated range so that NaN, which fails both comparisons, also gives 0.
    if (!(tenths >= 0 && tenths <= 10)) return 0;
    return static_cast<int>(tenths);
}

MenuItem& MenuAddLevelRow(Menu& menu, std::string_view key, std::string_view title, double scale, double level) {
    MenuItem& row = MenuItemAdd(menu, key, title, scale);
    for (int k = 0; k <= 10; ++k) row.options.push_back(GetSoundLevelString(k / 10.0));
    row.actopt = SoundLevelOption(level);
    return row;
}

void PauseMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    Call(Actions(w).adsShowBanner, w);
    alarm[kBuildAlarm] = 2;
}

void PauseMenu::onAlarm(int index) {
    if (index != kBuildAlarm) return;
    engine::World& w = world();
    const bool fight = w.room() == RoomIndex(Room::Game);
    if (Mobile(w)) {
        CreateMobileUI(w, "menuPause");
    } else {
        const Config& c = Cfg(w);
        MenuItemAdd(*this, "start", _s(w, "label_continue"));
        if (w.room() != RoomIndex(Room::VolleyBall)) MenuItemAdd(*this, "restart", _s(w, "label_restart"), 0.7);
        // The tutorial is offered only when pausing a classic fight.
        if (fight && c.choice.mode == Mode::Classic) MenuItemAdd(*this, "tutorial", _s(w, "label_tutorial"), 0.7);
        MenuAddLevelRow(*this, "music", _s(w, "label_music"), 0.7, c.audio.musicLevel);
        MenuAddLevelRow(*this, "sound", _s(w, "label_sound"), 0.7, c.audio.soundLevel);
        MenuAddBackButton(*this, "retreat");
        // Needs the rows above to exist: index 0 is the continue row.
        MenuItemActivate(*this, 0);
    }
    if (fight) w.create<StatsDisplay>(x, y);
}

void PauseMenu::onDestroy() {
    Menu::onDestroy();
    for (StatsDisplay* s : world().all<StatsDisplay>()) s->destroy();
}

}  // namespace game
