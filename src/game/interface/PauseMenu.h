#pragma once
// PauseMenu: the screen of a paused fight or volleyball match. Its items come two frames
// after it opens; in the fight room the run's statistics panel stands beside it.
#include <string_view>

#include "game/interface/Menu.h"

namespace game {

class PauseMenu : public Menu {
    BB_OBJECT(PauseMenu, Menu)

    static constexpr int kBuildAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
    void onDestroy() override;
};

// The option of eleven sound levels (0, 0.1, ... 1) that `level` stands at, to the tenth;
// 0 ("OFF") for a level outside them.
int SoundLevelOption(double level);
// A row of the eleven sound levels, opening on `level`: the music and sound rows of the
// pause and settings screens.
MenuItem& MenuAddLevelRow(Menu& menu, std::string_view key, std::string_view title, double scale, double level);

}  // namespace game
