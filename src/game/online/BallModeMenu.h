#pragma once
// BallModeMenu: the match settings. Opening it applies and saves every row, so a saved value
// that no row offers is replaced by the one shown.
#include "game/interface/menus.h"

namespace game {

class BallModeMenu : public Menu {
    BB_OBJECT(BallModeMenu, Menu)
    void onCreate() override;
    void onDraw() override;
    void onDestroy() override;
};

// Applies the option row's value (its key `mid`, its option `actopt`) to the match and
// writes all eight settings.
void BallConfigChange(MenuItem& item);
// The shade behind the settings screens' column of rows, so they read over the court.
void BallMenuShade(Menu& menu);
// The online host's lobby: the store's lobbies stand on another machine's service, so this
// writes the request to the debug log.
void SteamCreateLobby(MenuItem& item);

}  // namespace game
