#pragma once
// Server: the relay server. It accepts up to ten clients on a TCP port, keeps a record and a
// remote character for each, and relays every client's character kind and position to all the
// others. Every message travels in a two-player frame; client ids are 64-bit; the player list
// is in id order. Nothing in the game starts one.
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "engine/core/instance.h"
#include "game/online/net_log.h"
#include "game/online/wire.h"

namespace engine {
struct AsyncEvent;
}

namespace game {

class ServerClient;

inline constexpr int kRelayPort = 9000;
inline constexpr int kRelayMaxClients = 10;

class Server : public engine::Instance {
    BB_OBJECT(Server, engine::Instance)

    bool isServer = true;
    std::uint64_t userCounter = 0;               // the id the next client receives
    std::map<int, engine::Handle> clients;       // socket -> its record
    int listenSocket = -1;
    wire::FrameWriter sendBuffer{nullptr};
    NetLog log;

    void onCreate() override;
    void onDestroy() override;
    void onCleanUp() override;
    void onDraw() override {}

    void onNetwork(const engine::AsyncEvent& e);
};

// Creates a Server at x, y and opens it on `port` and `bindAddress` (loopback unless set).
Server& ServerCreateDummy(engine::World& w, double x, double y, int port = kRelayPort,
                          const std::string& bindAddress = "127.0.0.1");
// Opens the listening socket; logs "Server creation failed" on a negative result.
int ServerCreate(Server& self, int port, const std::string& bindAddress = "127.0.0.1");
void ServerHandleConnect(Server& self, int socket);
// One whole frame from a client's socket.
void ServerHandleMessage(Server& self, int socket, std::span<const std::uint8_t> frame);
void ServerHandleDisconnect(Server& self, int socket);
void SendPlayerList(Server& self, int socket, std::uint64_t clientId);
// Sends the frame in `sendBuffer` to every record but `clientId`'s; that record, or null.
ServerClient* ServerUpdateClients(Server& self, std::uint64_t clientId);
// The old store-packet reader: one packet from the store user `sender`.
void SteamHandleMessages(Server& self, std::uint64_t sender, std::span<const std::uint8_t> packet);

}  // namespace game
