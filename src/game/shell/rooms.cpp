/*
 * Fills the world's room table with nine rooms of one shared size. Two of them carry a callback
 * that creates their first instance.
 */
#include "game/shell/rooms.h"

#include "game/interface/menus.h"
#include "game/base/GameControl.h"

namespace game {

void AddRooms(engine::World& world) {
    using engine::World;
    // The trailing callback creates the GameControl at the room's origin.
    world.addRoom({"RoomSplash", kRoomWidth, kRoomHeight, engine::kBlack,
                   [](World& w) { w.create<GameControl>(0, 0); }});
    world.addRoom({"RoomStart", kRoomWidth, kRoomHeight});
    world.addRoom({"RoomGame", kRoomWidth, kRoomHeight});
    world.addRoom({"RoomVolleyBall", kRoomWidth, kRoomHeight});
    // The axes are placed by proportion: in a 1280 by 720 room that is (640, 576).
    world.addRoom({"RoomExit", kRoomWidth, kRoomHeight, engine::kBlack,
                   [](World& w) { w.create<LoadingAxes>(w.roomWidth() * 0.5, w.roomHeight() * 0.8); }});
    world.addRoom({"RoomConfig", kRoomWidth, kRoomHeight});
    world.addRoom({"RoomWorkshop", kRoomWidth, kRoomHeight});
    world.addRoom({"RoomPopup", kRoomWidth, kRoomHeight});
    world.addRoom({"RoomMiniGame", kRoomWidth, kRoomHeight});
}

}  // namespace game
