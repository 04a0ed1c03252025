#include "game/online/menus.h"

namespace game {

void SteamNetworkEvent(engine::World&, const engine::AsyncEvent&) {}

}  // namespace game
