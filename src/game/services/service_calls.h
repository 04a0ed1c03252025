#pragma once
// The menu rows whose services this build answers locally (boards, outfits, the volleyball
// match, ads, the portal's pages): each call is recorded on the debug log ("Service:
// AdsShowRewarded skin santa") and answered as this machine's platform layer answers. The
// game's construction hands them, with the progress folds, to the menu dispatcher.
#include "game/interface/menu_actions.h"

namespace game {

void ServicesMenuActions(MenuActions& a);

}  // namespace game
