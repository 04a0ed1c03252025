#pragma once
// GameOverMenu: the screen after a fight: "fight again" or "retreat" (touch buttons on the
// touch interface), with the kill counter dropping in above and the run's statistics panel.
#include "game/interface/Menu.h"

namespace game {

class GameOverMenu : public Menu {
    BB_OBJECT(GameOverMenu, Menu)

    static constexpr int kBuildAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
};

}  // namespace game
