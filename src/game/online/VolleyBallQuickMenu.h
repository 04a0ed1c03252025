#pragma once
// VolleyBallQuickMenu: the volleyball room's first screen, three touch buttons: play, back
// and the match settings.
#include "game/interface/menus.h"

namespace game {

class VolleyBallQuickMenu : public Menu {
    BB_OBJECT(VolleyBallQuickMenu, Menu)
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
