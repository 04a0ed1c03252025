#pragma once
// SettingsMenu: the settings screen of the text main menu. Each row opens on the value in
// force; a dark band behind the rows covers the view's left edge.
#include "game/interface/Menu.h"

namespace game {

class SettingsMenu : public Menu {
    BB_OBJECT(SettingsMenu, Menu)

    static constexpr double kBandWidth = 512;

    void onCreate() override;
    void onDrawEnd() override;
};

}  // namespace game
