#pragma once
// The local store's lobbies and peer packets, on ENet between the services of this machine (or
// a LAN, when a bind address is set). A lobby lives at its owner's service: a joiner links to
// it, the owner admits it while there is room and sends the member list to every member
// before any packet of the newcomer. Packets are reliable and in order, one send one read, up
// to 1 KiB, with the sender taken from the link they came by. A member whose link goes quiet
// is dropped within 2 s, and the oldest member left then owns the lobby.
//
// Invitations go through a rendezvous folder: an owner lists its lobby there (id, owner,
// address) until it leaves; a service told to join a user raises "lobby_join_requested" once
// that user's lobby is listed. Everything runs in pump(), which the world calls at the start
// of every frame, before any instance's event: no threads.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/local_account.h"
#include "platform/lobby_wire.h"
#include "platform/services.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {
class World;
}

namespace platform {

class LocalLobbies final : public StoreLobbies {
public:
    struct Settings {
        std::filesystem::path rendezvous;    // the shared folder of listed lobbies
        std::string bindAddress = "127.0.0.1";
        std::string joinUser;                // the persona whose lobby to join once listed
    };
    static constexpr const char* kSettingsFile = "services.ini";
    // A link silent this long is gone (ENet's time-out, ms).
    static constexpr int kSilentMs = 1500;
    // Lobbies are on when "services.ini" has [store] (keys rendezvous, bind, join): null else.
    static std::unique_ptr<LocalLobbies> FromSettings(engine::World& w, LocalAccount account = {});

    LocalLobbies(engine::World& w, Settings settings, LocalAccount account);
    ~LocalLobbies() override;
    LocalLobbies(const LocalLobbies&) = delete;
    LocalLobbies& operator=(const LocalLobbies&) = delete;

    bool started() const { return host_ != nullptr; }
    int port() const { return port_; }

    std::uint64_t userId() const override { return account_.userId(); }
    std::string personaName(std::uint64_t user) override;
    bool createLobby(int type, int maxMembers) override;
    bool joinLobby(std::uint64_t lobby) override;
    void leaveLobby() override;
    std::uint64_t lobbyId() const override { return lobby_; }
    int lobbyMemberCount() const override { return static_cast<int>(members_.size()); }
    std::uint64_t lobbyMember(int index) const override;
    std::uint64_t lobbyOwner() const override { return owner_; }
    bool sendPacket(std::uint64_t user, std::span<const std::uint8_t> data, int sendType) override;
    bool packetWaiting(std::size_t& size) const override;
    bool readPacket(std::span<std::uint8_t> into, std::size_t& size, std::uint64_t& sender) override;

    // The frame's work: links, packets, time-outs, the rendezvous folder, events due.
    void pump();
    // Test hook: join `persona`'s lobby once it is listed (as an accepted invitation does).
    void joinUserWhenListed(std::string persona) { settings_.joinUser = std::move(persona); }

private:
    struct Link {
        _ENetPeer* peer = nullptr;
        std::uint64_t user = 0;  // 0 until its join names it
        std::uint32_t since = 0;  // ENet time of its start, before any answer came
    };
    struct Packet {
        std::uint64_t sender = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Listing {
        std::uint64_t lobby = 0, owner = 0;
        std::string persona, address;
        int port = 0;
    };

    void post(nlohmann::json event);
    void send(_ENetPeer* peer, const lobby::Message& m);
    void handle(_ENetPeer* peer, const lobby::Message& m);
    void admit(_ENetPeer* peer, const lobby::Message& join);
    void sendMembers();
    void linkGone(_ENetPeer* peer);
    void becomeOwnerIfOldest();
    void list();
    void unlist();
    void scanRendezvous();
    std::vector<Listing> listings() const;
    bool owning() const { return lobby_ != 0 && owner_ == account_.userId(); }
    Link* linkOf(_ENetPeer* peer);
    bool isMember(std::uint64_t user) const;

    engine::World& world_;
    Settings settings_;
    LocalAccount account_;
    _ENetHost* host_ = nullptr;
    int port_ = 0;
    int pumpId_ = -1;
    long long frames_ = 0;

    std::uint64_t lobby_ = 0, owner_ = 0;
    int maxMembers_ = 2;
    std::vector<lobby::Member> members_;  // oldest first
    std::vector<Link> links_;
    _ENetPeer* joining_ = nullptr;  // the link to the lobby being joined
    std::uint64_t joiningLobby_ = 0;
    bool joinedPosted_ = false;
    std::deque<Packet> packets_;
    std::vector<nlohmann::json> due_;  // events for the next frame
    std::set<std::uint64_t> requested_;
};

}  // namespace platform
