/*
 * Runs the relay: network events come in through onNetwork, which accepts clients, gathers their
 * bytes into frames and passes each whole frame to a reader. The reader writes a copy marked with
 * the sender's id into the shared `sendBuffer`, and ServerUpdateClients sends it to the other
 * clients and returns the sender's record for the local update. `clients` is the authority on who
 * is connected, so a socket leaves it before its record is destroyed. Packets of the old store
 * kind take a separate path, whose records never enter that map.
 */
#include "game/online/Server.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/enemies/PlayerRig.h"
#include "game/online/ServerClient.h"

namespace game {

namespace {

engine::Instance* MakeRemote(engine::World& w, double x, double y, std::string_view kind) {
    return &NetworkRigCreate(w, x, y, kind);
}

// Null both for a socket that is not in the map and for a record that no longer exists.
ServerClient* RecordOf(Server& self, int socket) {
    auto it = self.clients.find(socket);
    return it == self.clients.end() ? nullptr : self.world().get<ServerClient>(it->second);
}

// The records in id order.
std::vector<ServerClient*> Records(Server& self) {
    std::vector<ServerClient*> out;
    for (const auto& [socket, h] : self.clients)
        if (auto* r = self.world().get<ServerClient>(h)) out.push_back(r);
    // The map runs in socket order, which need not be the order in which ids were given out.
    std::sort(out.begin(), out.end(), [](const ServerClient* a, const ServerClient* b) { return a->ID < b->ID; });
    return out;
}

void Send(Server& self, int socket, std::span<const std::uint8_t> bytes) {
    if (socket < 0 || bytes.empty()) return;
    // The bytes are copied because the span points into `sendBuffer`, which the next frame
    // overwrites.
    self.world().network().send(socket, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// What a client's frame asks of the server.
struct ServerReader final : wire::WireHandler {
    Server& self;
    ServerClient& from;
    ServerReader(Server& s, ServerClient& f) : self(s), from(f) {}

    void onOutfit(const wire::Outfit& o) override {
        // The id comes from the record behind the socket; a frame sent to the relay carries none.
        // Writing must come before ServerUpdateClients, which closes the frame and sends it.
        wire::Outfit relayed{true, from.ID, o.kind};
        relayed.write(self.sendBuffer);
        if (ServerClient* rec = ServerUpdateClients(self, from.ID)) {
            rec->charType = o.kind;
            if (engine::Instance* c = self.world().get(rec->character))
                NetworkRigSetKind(*c, o.kind);
        }
    }
    void onPosition(const wire::Position& p) override {
        wire::Position relayed = p;
        relayed.hasId = true;
        relayed.client = from.ID;
        relayed.write(self.sendBuffer);
        if (ServerClient* rec = ServerUpdateClients(self, from.ID)) {
            // Only a position resets the silence count; an outfit leaves it running.
            rec->silentTime = 0;
            if (engine::Instance* c = self.world().get(rec->character))
                NetworkRigMove(*c, p.x, p.y, p.dir, p.hSpeed, p.vSpeed);
        }
    }
};

// The old store packets: a bare greeting makes a record, a relayed position moves it.
struct StoreOldReader final : wire::WireHandler {
    Server& self;
    std::uint64_t sender;
    StoreOldReader(Server& s, std::uint64_t id) : self(s), sender(id) {}

    void onGreeting(const wire::Greeting&) override {
        engine::World& w = self.world();
        // The record keeps socketId at -1 and is not added to `clients`, so relayed frames do not
        // go to it. Its character starts at the server's own place.
        ServerClient& rec = w.create<ServerClient>(self.x, self.y);
        rec.ID = sender;
        rec.server = self.handle();
        if (engine::Instance* c = MakeRemote(w, self.x, self.y, "ladyWolf")) rec.character = c->handle();
        self.log.Msg("Greetings from: " + std::to_string(sender));
    }
    void onPosition(const wire::Position& p) override {
        engine::World& w = self.world();
        for (ServerClient* rec : w.all<ServerClient>()) {
            if (rec->ID != p.client) continue;
            engine::Instance* c = w.get(rec->character);
            // The speeds in the packet are not used here: the character is placed with both at 0.
            if (c) NetworkRigMove(*c, p.x, p.y, p.dir, 0, 0);
        }
    }
};

}  // namespace

void Server::onCreate() {
    // The member starts with a null log because the world is first at hand here; from now on a
    // message that does not fit is reported.
    sendBuffer = wire::FrameWriter(&world().log());
    subscribe(engine::AsyncKind::Network, &Server::onNetwork);
}

void Server::onDestroy() {
    // Its records and their remote characters go with it.
    std::vector<engine::Handle> records;
    // The handles are copied out first because onCleanUp empties the map. With the map empty, the
    // records' own onDestroy finds no socket left to close and only removes the character.
    for (const auto& [socket, h] : clients) records.push_back(h);
    onCleanUp();
    for (engine::Handle h : records)
        if (engine::Instance* r = world().get(h)) r->destroy();
}

// Leaves the map empty and listenSocket at -1, so a second call has nothing left to close.
void Server::onCleanUp() {
    engine::Network& net = world().network();
    for (const auto& [socket, h] : clients) net.close(socket);
    clients.clear();
    if (listenSocket >= 0) net.close(listenSocket);
    listenSocket = -1;
}

// The Server is returned even when the port could not be opened; its listenSocket is then still
// -1.
Server& ServerCreateDummy(engine::World& w, double x, double y, int port, const std::string& bindAddress) {
    Server& s = w.create<Server>(x, y);
    ServerCreate(s, port, bindAddress);
    return s;
}

// Ids start again from 0 with each call. On failure the negative result is returned and
// listenSocket is not touched.
int ServerCreate(Server& self, int port, const std::string& bindAddress) {
    self.userCounter = 0;
    self.clients.clear();
    const int socket = self.world().network().createServer(port, kRelayMaxClients, bindAddress);
    if (socket < 0) {
        self.world().log().line("Server creation failed");
    } else {
        self.listenSocket = socket;
        self.log.Msg("Server created!");
    }
    return socket;
}

void Server::onNetwork(const engine::AsyncEvent& e) {
    const std::string type = e.data.value("type", "");
    const int socket = e.data.value("socket", -1);
    const bool ours = clients.count(socket) > 0;
    // Network events of other sockets arrive here too, so a connection must name this listener.
    // The check for listenSocket >= 0 matters because an event without a server also reads as -1
    // and would match a closed listener.
    if (type == "connect" && listenSocket >= 0 && e.data.value("server", -1) == listenSocket) {
        world().log().line("Networking event: " + type);
        ServerHandleConnect(*this, socket);
    } else if (type == "disconnect" && ours) {
        world().log().line("Networking event: " + type);
        ServerHandleDisconnect(*this, socket);
    } else if (type == "data" && ours) {
        ServerClient* rec = RecordOf(*this, socket);
        if (!rec || !e.data.contains("bytes")) return;
        const auto& bytes = e.data["bytes"].get_binary();
        // One bad length anywhere in the new bytes ends the connection at once, so even whole
        // frames ahead of it in the same chunk are not handled.
        if (!rec->incoming.push(bytes)) {
            world().log().line("Relay: socket " + std::to_string(socket) +
                               " sent a frame length outside 3-128; closed");
            world().network().close(socket);
            // The client is dropped here directly rather than by waiting for a disconnect event;
            // should one still come, the socket is no longer ours and it is passed over.
            ServerHandleDisconnect(*this, socket);
            return;
        }
        // One event may bring part of a frame or several frames. The loop asks the map first each
        // time, because `rec` may be used only while the client is still listed.
        std::vector<std::uint8_t> frame;
        while (clients.count(socket) && rec->incoming.next(frame)) ServerHandleMessage(*this, socket, frame);
    }
}

void ServerHandleConnect(Server& self, int socket) {
    engine::World& w = self.world();
    ServerClient& rec = w.create<ServerClient>(self.x, self.y);
    rec.ID = self.userCounter;
    rec.socketId = socket;
    rec.server = self.handle();
    // Places the newcomer in the middle half of the room's width: in a room 1000 wide, from 250 to
    // about 750.
    const double x = w.roomWidth() / 4.0 + static_cast<double>(w.random().irandom(w.roomWidth() / 2));
    if (engine::Instance* c = MakeRemote(w, x, w.roomHeight() / 2.0, "ladyWolf")) rec.character = c->handle();
    self.log.Msg("CLIENT CONNECTED. ID: " + std::to_string(rec.ID) + " SOCKET: " + std::to_string(socket));
    // Ids go up with each connection and are not handed out again after a disconnect, unlike
    // socket numbers, which the system may reuse.
    ++self.userCounter;
    // The record must be in the map before the list is sent, or the newcomer would be missing from
    // it. The others get no list; they learn of the newcomer from its first relayed outfit or
    // position.
    self.clients[socket] = rec.handle();
    SendPlayerList(self, socket, rec.ID);
}

void SendPlayerList(Server& self, int socket, std::uint64_t clientId) {
    wire::PlayerList list;
    list.own = clientId;
    for (ServerClient* r : Records(self)) list.entries.push_back({r->ID, r->charType});
    if (list.entries.size() > 0) {
        list.write(self.sendBuffer);
        Send(self, socket, self.sendBuffer.finish());
    }
}

// `reader` holds references to the server and the record, so it lives only for this one frame.
void ServerHandleMessage(Server& self, int socket, std::span<const std::uint8_t> frame) {
    ServerClient* from = RecordOf(self, socket);
    if (!from) return;
    ServerReader reader(self, *from);
    wire::ReadFrame(frame, wire::Dialect::RelayServer, reader, &self.world().log());
}

ServerClient* ServerUpdateClients(Server& self, std::uint64_t clientId) {
    // The frame is closed once and the same bytes go to each receiver. Nothing may write to
    // `sendBuffer` until the loop is done.
    const auto bytes = self.sendBuffer.finish();
    ServerClient* found = nullptr;
    for (ServerClient* r : Records(self)) {
        if (r->ID == clientId)
            found = r;
        else
            Send(self, r->socketId, bytes);
    }
    return found;
}

// Removes the record but does not close the socket; that is left to the caller. For an unknown
// socket only the log line is written, with id 0.
void ServerHandleDisconnect(Server& self, int socket) {
    std::uint64_t id = 0;
    auto it = self.clients.find(socket);
    if (it != self.clients.end()) {
        const engine::Handle h = it->second;
        self.clients.erase(it);  // first, so the record's own end finds nothing to do
        if (auto* rec = self.world().get<ServerClient>(h)) {
            id = rec->ID;
            rec->destroy();
        }
    }
    self.log.Msg("Client  (" + std::to_string(id) + ") disconnected");
}

// The packet is read as one whole frame, with no reassembly, since it does not come from the TCP
// stream.
void SteamHandleMessages(Server& self, std::uint64_t sender, std::span<const std::uint8_t> packet) {
    StoreOldReader reader(self, sender);
    wire::ReadFrame(packet, wire::Dialect::StoreOld, reader, &self.world().log());
}

}  // namespace game
