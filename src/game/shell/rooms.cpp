#include "game/shell/rooms.h"

namespace game {

void AddRooms(engine::World& world) {
    static constexpr const char* kNames[] = {"RoomSplash", "RoomStart",    "RoomGame",  "RoomVolleyBall", "RoomExit",
                                             "RoomConfig", "RoomWorkshop", "RoomPopup", "RoomMiniGame"};
    for (const char* name : kNames) world.addRoom({name, kRoomWidth, kRoomHeight, engine::kBlack, nullptr});
}

}  // namespace game
