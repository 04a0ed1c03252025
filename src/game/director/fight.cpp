#include "game/director/fight.h"

#include "game/fighter/Character.h"
#include "game/game.h"
#include "game/shell/Config.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"

namespace game {

void GameStart(engine::World& w, std::string_view mode) {
    Cfg(w).mode = std::string(mode);
    GameStateSet(w, "running");
    G(w).kills = 0;
    G(w).killsSession = 0;
    // The fighter stands at the room centre until the director builds the full fight.
    if (mode != "wolfball") w.create<Player>(w.roomWidth() / 2.0, G(w).groundPos);
}

void GameCleanup(engine::World&) {}

void InterfaceClear(engine::World&) {}

void GameRoomShow(engine::World& w, std::string_view mode) {
    Cfg(w).mode = std::string(mode);
    w.gotoRoom(RoomIndex(Room::Game));
}

}  // namespace game
