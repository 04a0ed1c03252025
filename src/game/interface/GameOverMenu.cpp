/*
 * Sets up the screen after a fight in two stages. Creation makes the kill counter at once and
 * hands it this fight's figures; the alarm then hides the health display and adds the buttons and
 * the statistics panel.
 */
#include "game/interface/GameOverMenu.h"

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/interface/GameOverScore.h"
#include "game/interface/StatsDisplay.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

void GameOverMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    MenuActions& a = Actions(w);
    alarm[kBuildAlarm] = 1;
    Call(a.adsShowBanner, w);
    // The counter reads the best after the game over stored this fight's.
    GameOverScore& score = w.create<GameOverScore>(w.roomWidth() / 2.0, ViewOf(w).top - 512);
    score.kills = G(w).kills;
    // Without a bestScore hook the best is 0, and in a counted mode the counter's star then comes
    // with the first kills shown.
    score.best = a.bestScore ? a.bestScore(w) : 0;
    score.bestTime = Ask(a.raceTimeIsBest, w);
    Call(a.mouseCursorUpdate, w, true);
}

void GameOverMenu::onAlarm(int index) {
    if (index != kBuildAlarm) return;
    engine::World& w = world();
    MenuActions& a = Actions(w);
    if (Release(w, "vistra")) Call(a.portalGameEvent, w, "gameOver");
    Call(a.hudDrawHealth, w, false);
    // The "vistra" release gets the touch buttons on every device; elsewhere the item list is
    // built and its first entry activated.
    if (Mobile(w) || Release(w, "vistra")) {
        CreateMobileUI(w, "menuGameOver");
    } else {
        MenuItemAdd(*this, "start", "fight again");
        MenuAddBackButton(*this, "retreat");
        MenuItemActivate(*this, 0);
    }
    w.create<StatsDisplay>(x, y);
}

}  // namespace game
