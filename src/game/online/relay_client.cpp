/*
 * Turns a player's poke, outfit and position into frames for the relay, and relayed frames into
 * changes of the remote characters. Sending writes a message into the link's `sendBuffer`, then
 * closes and sends it at once. Receiving looks the client id up in `chars` and creates a character
 * on first sight, so outfit and position may come in either order.
 */
#include "game/online/relay_client.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/enemies/PlayerRig.h"

namespace game {

namespace {

void SendWritten(RelayLink& self) {
    // The frame is closed even without a socket: it is then discarded, where an open one would be
    // sent along with the next message.
    const auto bytes = self.sendBuffer.finish();
    if (self.socket >= 0 && !bytes.empty())
        self.w.network().send(self.socket, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct RelayedReader final : wire::WireHandler {
    RelayLink& self;
    explicit RelayedReader(RelayLink& s) : self(s) {}

    // Also null when the character has since been destroyed; the next message then makes a new
    // one, which replaces the old handle in the map.
    engine::Instance* known(std::uint64_t id) {
        auto it = self.chars.find(id);
        return it == self.chars.end() ? nullptr : self.w.get(it->second);
    }
    void onOutfit(const wire::Outfit& o) override {
        self.log.Msg(o.kind);
        if (engine::Instance* c = known(o.client))
            NetworkRigSetKind(*c, o.kind);
        else
            ClientCreateNetworkChar(self, o.client, o.kind, 0, 0);
    }
    void onPosition(const wire::Position& p) override {
        if (engine::Instance* c = known(p.client)) {
            NetworkRigMove(*c, p.x, p.y, p.dir, p.hSpeed, p.vSpeed);
        } else if (engine::Instance* made = ClientCreateNetworkChar(self, p.client, "ladyWolf", p.x, p.y)) {
            NetworkRigMove(*made, p.x, p.y, p.dir, p.hSpeed, p.vSpeed);
        }
    }
    // The list is only logged; characters appear with the first outfit or position of each client.
    void onPlayerList(const wire::PlayerList& l) override {
        self.log.Msg("Received player list: " + std::to_string(l.entries.size()));
        self.log.Msg("My ID in server: " + std::to_string(l.own));
    }
};

}  // namespace

void CliendSendPokeX(RelayLink& self) {
    wire::Poke{}.write(self.sendBuffer);
    SendWritten(self);
}

void ClientSendOutfitX(RelayLink& self, std::string_view kind) {
    // Sent without an id, because the relay adds the one it knows the sender by.
    wire::Outfit{false, 0, std::string(kind)}.write(self.sendBuffer);
    SendWritten(self);
}

void ClientSendPositionX(RelayLink& self, double x, double y, double dir, double hSpeed, double vSpeed) {
    BufferPosition(self.sendBuffer, x, y, dir, hSpeed, vSpeed);
    SendWritten(self);
}

void BufferPosition(wire::FrameWriter& out, double x, double y, double dir, double hSpeed, double vSpeed,
                    std::optional<std::uint64_t> clientId) {
    // Fractions are lost and large values are clamped on the way: an x of 12.9 travels as 12, a
    // speed of 300 as 127.
    wire::Position p = wire::Position::From(x, y, dir, hSpeed, vSpeed);
    p.hasId = clientId.has_value();
    p.client = clientId.value_or(0);
    p.write(out);
}

void ClientHandleMessageX(RelayLink& self, std::span<const std::uint8_t> frame) {
    RelayedReader reader(self);
    wire::ReadFrame(frame, wire::Dialect::RelayClient, reader, &self.w.log());
}

engine::Instance* ClientCreateNetworkChar(RelayLink& self, std::uint64_t clientId, std::string_view kind, double x,
                                          double y) {
    engine::Instance* c = &NetworkRigCreate(self.w, x, y, kind);
    self.w.log().line("CREATING NETWORK CHAR: " + std::to_string(clientId));
    self.chars[clientId] = c->handle();
    return c;
}

}  // namespace game
