#pragma once
// ServerClient: the relay server's record of one connected client, with the remote character
// that stands for it and the bytes of a frame still on the way.
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "game/online/wire.h"

namespace game {

class ServerClient : public engine::Instance {
    BB_OBJECT(ServerClient, engine::Instance)

    int socketId = -1;
    std::uint64_t ID = 0;              // the id the server gave it (or the store sender's id)
    std::string charType = "basicWolf";  // the character kind it last announced
    int silentTime = 0;                // frames since its last position
    engine::Handle character;          // its remote character
    engine::Handle server;
    wire::FrameAssembler incoming;

    void onStep() override { ++silentTime; }
    void onDestroy() override;
    void onDraw() override {}
};

}  // namespace game
