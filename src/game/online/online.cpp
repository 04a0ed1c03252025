/*
 * Fills the shared action table with the volleyball screens' types and two operations, so that the
 * menu dispatcher can reach them through the table alone.
 */
#include "game/online/menus.h"

#include "game/interface/menu_actions.h"
#include "game/online/BallMode.h"

namespace game {

void SteamNetworkEvent(engine::World&, const engine::AsyncEvent&) {}

void OnlineMenuActions(MenuActions& a) {
    a.volleyBallQuickMenu = engine::TypeOf<VolleyBallQuickMenu>();
    a.ballModeMenu = engine::TypeOf<BallModeMenu>();
    a.playerSetupMenu = engine::TypeOf<PlayerSetupMenu>();
    a.startWolfieBall = &StartWolfieBall;
    a.ballConfigChange = &BallConfigChange;
}

}  // namespace game
