#pragma once
// The client side of the relay: its send operations and its reader of relayed messages. They
// run as the client's network object, which hands in its socket, send buffer and the map from
// a client id to the remote character of that client.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/instance.h"
#include "game/online/net_log.h"
#include "game/online/wire.h"

namespace game {

struct RelayLink {
    explicit RelayLink(engine::World& world) : w(world) {}
    engine::World& w;
    int socket = -1;
    wire::FrameWriter sendBuffer;
    std::map<std::uint64_t, engine::Handle> chars;
    NetLog log;
};

void CliendSendPokeX(RelayLink& self);
void ClientSendOutfitX(RelayLink& self, std::string_view kind);
inline void SendOutfit(RelayLink& self, std::string_view kind) { ClientSendOutfitX(self, kind); }
void ClientSendPositionX(RelayLink& self, double x, double y, double dir, double hSpeed, double vSpeed);
inline void SendPosition(RelayLink& self, double x, double y, double dir, double hSpeed, double vSpeed) {
    ClientSendPositionX(self, x, y, dir, hSpeed, vSpeed);
}
// Writes a position into `out` without sending it, with the client id when given.
void BufferPosition(wire::FrameWriter& out, double x, double y, double dir, double hSpeed, double vSpeed,
                    std::optional<std::uint64_t> clientId = std::nullopt);
// One relayed frame.
void ClientHandleMessageX(RelayLink& self, std::span<const std::uint8_t> frame);
engine::Instance* ClientCreateNetworkChar(RelayLink& self, std::uint64_t clientId, std::string_view kind, double x,
                                          double y);

}  // namespace game
