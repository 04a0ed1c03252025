/*
 * Runs a small lobby over ENet, driven from one frame hook. The constructor binds a host and hooks
 * pump(), which posts queued events, services ENet, drops silent links and from time to time scans
 * the shared folder. Incoming messages go through handle(): an owner admits joiners and sends out
 * the member list, while a joiner takes that list as its own state. A lost link ends in
 * linkGone(), which settles a pending join, removes the member and may move ownership. The lobby
 * state has no locks, so calls belong on the thread that runs the frames.
 */
#include "platform/local_lobbies.h"

#include <enet/enet.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/world.h"
#include "engine/data/ini.h"
#include "engine/data/utf8.h"

namespace platform {

namespace {

// Upper bound in bytes on what listings() reads of one file, so a huge file in the shared folder
// costs no more than a small one.
constexpr std::size_t kMaxListing = 1024;
constexpr int kScanEvery = 10;  // frames between looks into the rendezvous folder
constexpr int kPingMs = 250;

// Zero stands for "no lobby" throughout (owning() and listings() test for it), so the draw is
// repeated until the id is not zero.
std::uint64_t RandomLobbyId() {
    std::random_device rd;
    std::uint64_t id = 0;
    while (id == 0) id = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    return id;
}

// A message that names only a lobby.
lobby::Message About(lobby::Kind kind, std::uint64_t id) {
    lobby::Message m;
    m.kind = kind;
    m.lobby = id;
    return m;
}

// The 64-bit id travels as two 32-bit halves: 0x0000000500000007 becomes high 5 and low 7. Whoever
// reads the event has to join them again.
nlohmann::json LobbyEvent(const char* type, bool success, std::uint64_t lobby) {
    return {{"event_type", type},
            {"success", success},
            {"lobby_id_high", static_cast<std::uint32_t>(lobby >> 32)},
            {"lobby_id_low", static_cast<std::uint32_t>(lobby & 0xFFFFFFFFu)}};
}


}  // namespace

// Gives null when the file is absent, is not text, cannot be opened or has no [store] section. A
// relative rendezvous folder is taken from the data folder; an empty one leaves the path empty,
// which turns listing and scanning off.
std::unique_ptr<LocalLobbies> LocalLobbies::FromSettings(engine::World& w, LocalAccount account) {
    engine::Files& files = w.files();
    // Checked before the ini layer sees it, which would move a bad file aside: it is the user's.
    const auto raw = files.readText(kSettingsFile);
    if (!raw || raw->find('\0') != std::string::npos || !engine::IsValidUtf8(*raw)) return nullptr;
    engine::IniFile ini(files);
    if (!ini.open(kSettingsFile)) return nullptr;
    if (!ini.sectionExists("store")) {
        ini.close();
        return nullptr;
    }
    Settings s;
    const std::string folder = ini.readString("store", "rendezvous", "");
    if (!folder.empty()) {
        std::filesystem::path p(folder);
        s.rendezvous = p.is_absolute() ? p : w.dataDir() / p;
    }
    s.bindAddress = ini.readString("store", "bind", "127.0.0.1");
    s.joinUser = ini.readString("store", "join", "");
    ini.close();
    return std::make_unique<LocalLobbies>(w, std::move(s), std::move(account));
}

// Each failure logs a line and returns with host_ null or the pump not hooked, so the object still
// exists but started() is false and createLobby() and joinLobby() refuse.
LocalLobbies::LocalLobbies(engine::World& w, Settings settings, LocalAccount account)
    : world_(w), settings_(std::move(settings)), account_(std::move(account)) {
    if (enet_initialize() != 0) {
        world_.log().line("Store lobbies: ENet did not start; lobbies are off");
        return;
    }
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, settings_.bindAddress.c_str()) != 0) {
        world_.log().line("Store lobbies: not an address to bind: '" + settings_.bindAddress + "'; lobbies are off");
        return;
    }
    addr.port = ENET_PORT_ANY;
    // Eight peers at most, one channel, no bandwidth limits. send() and joinLobby() rely on that
    // single channel, number 0.
    host_ = enet_host_create(&addr, 8, 1, 0, 0);
    if (!host_) {
        world_.log().line("Store lobbies: cannot bind " + settings_.bindAddress + "; lobbies are off");
        return;
    }
    // The system picked the port, so it is read back here: list() publishes it for joiners. Should
    // this fail, port_ stays 0, and listings() passes over an entry with port 0.
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    // Before any instance's event: what the pump posts is handed out this frame.
    pumpId_ = world_.addFrameHook([this] { pump(); }, engine::World::HookAt::FrameStart);
}

LocalLobbies::~LocalLobbies() {
    // The hook captures this, so it goes first. -1 means it was never added.
    if (pumpId_ >= 0) world_.removeFrameHook(pumpId_);
    if (!host_) return;
    unlist();
    // Sends the disconnect at once and raises no event, which suits a host about to be destroyed.
    // Peers belong to the host, so this must come before enet_host_destroy.
    for (const Link& l : links_) enet_peer_disconnect_now(l.peer, 0);
    enet_host_destroy(host_);
    enet_deinitialize();
}

void LocalLobbies::post(nlohmann::json event) { world_.async().post({engine::AsyncKind::Steam, std::move(event)}); }

void LocalLobbies::send(_ENetPeer* peer, const lobby::Message& m) {
    const std::vector<std::uint8_t> bytes = lobby::Encode(m);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; on failure it is still ours to
    // destroy.
    if (p && enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
}

LocalLobbies::Link* LocalLobbies::linkOf(_ENetPeer* peer) {
    for (Link& l : links_)
        if (l.peer == peer) return &l;
    return nullptr;
}

bool LocalLobbies::isMember(std::uint64_t user) const {
    return user != 0 &&
           std::any_of(members_.begin(), members_.end(), [&](const lobby::Member& m) { return m.user == user; });
}

std::uint64_t LocalLobbies::lobbyMember(int index) const {
    return index >= 0 && index < lobbyMemberCount() ? members_[static_cast<std::size_t>(index)].user : 0;
}

// Answers twice: the name is returned now, and an event with the same name is queued for the next
// pump(). A user who is neither this account nor a member gets an empty name in both.
std::string LocalLobbies::personaName(std::uint64_t user) {
    std::string name;
    if (user == account_.userId()) name = account_.persona();
    for (const lobby::Member& m : members_)
        if (m.user == user) name = m.persona;
    due_.push_back({{"event_type", "user_persona_name"}, {"steamid", user}, {"persona_name", name}});
    return name;
}

// Leaves a lobby already held, then starts a new one with this account as its only member. The
// size is clamped, so 0 becomes 1. Ids and members are set before list(), which does nothing
// unless owning() holds.
bool LocalLobbies::createLobby(int /*type*/, int maxMembers) {
    if (!host_) return false;
    if (lobby_) leaveLobby();
    lobby_ = RandomLobbyId();
    owner_ = account_.userId();
    maxMembers_ = std::clamp(maxMembers, 1, static_cast<int>(lobby::kMaxMembers));
    members_ = {{account_.userId(), account_.persona()}};
    list();
    post(LobbyEvent("lobby_created", true, lobby_));
    return true;
}

// False means only that lobbies are off. Any other failure returns true and arrives as a
// "lobby_joined" event with success false, so callers must wait for the event to know the outcome.
bool LocalLobbies::joinLobby(std::uint64_t lobbyId) {
    if (!host_) return false;
    if (lobby_ || joining_) leaveLobby();
    const auto all = listings();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Listing& l) { return l.lobby == lobbyId; });
    ENetAddress addr{};
    // An account's own lobby is treated like one that is not listed.
    if (it == all.end() || it->owner == account_.userId() || enet_address_set_host_ip(&addr, it->address.c_str()) != 0) {
        world_.log().line("Store lobbies: no lobby " + std::to_string(lobbyId) + " is listed");
        post(LobbyEvent("lobby_joined", false, lobbyId));
        return true;
    }
    addr.port = static_cast<enet_uint16>(it->port);
    joining_ = enet_host_connect(host_, &addr, 1, 0);
    if (!joining_) {
        post(LobbyEvent("lobby_joined", false, lobbyId));
        return true;
    }
    // Set before the connection stands, so an address where nobody answers is given up on this
    // shorter limit and not on ENet's longer default.
    enet_peer_timeout(joining_, 0, kSilentMs, kSilentMs);
    links_.push_back({joining_, 0, enet_time_get()});
    joiningLobby_ = lobbyId;
    // Guards one outcome per attempt: the member list, a refusal and a lost link each test it
    // before posting "lobby_joined".
    joinedPosted_ = false;
    return true;
}

void LocalLobbies::leaveLobby() {
    // Must run before lobby_ and owner_ are cleared, because owning() reads both.
    if (owning()) unlist();
    for (const Link& l : links_) {
        if (lobby_) send(l.peer, About(lobby::Kind::Leave, lobby_));
        // The later form lets the queued Leave go out first. The links stay in links_ until ENet
        // reports the disconnect; by then joining_ is null and members_ is empty, so linkGone()
        // only erases them and posts nothing.
        enet_peer_disconnect_later(l.peer, 0);
    }
    if (host_) enet_host_flush(host_);
    lobby_ = owner_ = 0;
    members_.clear();
    packets_.clear();
    joining_ = nullptr;
    joiningLobby_ = 0;
}

// Refuses the sender itself, non-members and oversized data. It also returns false for a member
// without a direct link: a joiner's link is named after the owner alone, so it can reach the owner
// but not a fellow joiner.
bool LocalLobbies::sendPacket(std::uint64_t user, std::span<const std::uint8_t> data, int /*sendType*/) {
    if (!lobby_ || user == account_.userId() || !isMember(user) || data.size() > lobby::kMaxPacket) return false;
    for (const Link& l : links_)
        if (l.user == user) {
            lobby::Message m;
            m.kind = lobby::Kind::Packet;
            m.payload.assign(data.begin(), data.end());
            send(l.peer, m);
            return true;
        }
    return false;
}

bool LocalLobbies::packetWaiting(std::size_t& size) const {
    if (packets_.empty()) return false;
    size = packets_.front().bytes.size();
    return true;
}

// Takes the packet off the queue even when the buffer is too small: a 100-byte packet read into 60
// bytes copies 60, reports size 100 and loses the rest. Ask packetWaiting() for the size first.
bool LocalLobbies::readPacket(std::span<std::uint8_t> into, std::size_t& size, std::uint64_t& sender) {
    if (packets_.empty()) return false;
    const Packet& p = packets_.front();
    size = p.bytes.size();
    sender = p.sender;
    std::copy_n(p.bytes.begin(), std::min(size, into.size()), into.begin());
    packets_.pop_front();
    return true;
}

void LocalLobbies::pump() {
    if (!host_) return;
    ++frames_;
    std::vector<nlohmann::json> due;
    // Swapped out before posting, so due_ is empty again for names asked for later.
    due.swap(due_);
    for (auto& e : due) post(std::move(e));
    ENetEvent ev;
    while (host_ && enet_host_service(host_, &ev, 0) > 0) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            enet_peer_timeout(ev.peer, 0, kSilentMs, kSilentMs);
            // With a ping every 250 ms, about six go unanswered before the 1500 ms limit is
            // reached.
            enet_peer_ping_interval(ev.peer, kPingMs);
            // joinLobby() has already stored this link, so it only has to introduce itself. Any
            // other new peer gets a link with user 0 and stays unnamed until its Join is admitted.
            if (ev.peer == joining_) {
                lobby::Message join;
                join.kind = lobby::Kind::Join;
                join.lobby = joiningLobby_;
                join.user = account_.userId();
                join.persona = account_.persona();
                send(ev.peer, join);
            } else if (!linkOf(ev.peer)) {
                links_.push_back({ev.peer, 0, enet_time_get()});
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const auto m = lobby::Decode({ev.packet->data, ev.packet->dataLength});
            // Destroyed before the message is handled, so the decoded result must hold its own
            // bytes and not point into the packet.
            enet_packet_destroy(ev.packet);
            if (m)
                handle(ev.peer, *m);
            else
                world_.log().line("Store lobbies: a malformed message was dropped");
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            linkGone(ev.peer);
            break;
        default:
            break;
        }
    }
    // ENet notices a lost peer only when a resend falls due, which can take longer than the
    // promise: a link that has said nothing (not even its pings) for kSilentMs is gone.
    std::vector<_ENetPeer*> silent;
    const enet_uint32 now = enet_time_get();
    // A new link may have no receive time yet, so its start time counts until one exists. Links
    // still connecting are left to ENet's own time-out.
    for (const Link& l : links_) {
        // Acknowledgements (of data and of the pings) are what ENet counts as heard.
        const enet_uint32 heard = std::max(l.since, l.peer->lastReceiveTime);
        if (l.peer->state == ENET_PEER_STATE_CONNECTED && now > heard &&
            now - heard > static_cast<enet_uint32>(kSilentMs))
            silent.push_back(l.peer);
    }
    for (_ENetPeer* peer : silent) {
        world_.log().line("Store lobbies: a link fell silent");
        // A reset raises no disconnect event, so linkGone() has to be called by hand.
        enet_peer_reset(peer);
        linkGone(peer);
    }
    // Reading the folder touches the disk, so it happens on frames 10, 20, 30 and so on.
    if (frames_ % kScanEvery == 0) scanRendezvous();
}

void LocalLobbies::handle(_ENetPeer* peer, const lobby::Message& m) {
    Link* link = linkOf(peer);
    // A peer that linkGone() has already dropped may still have messages on the way; they are
    // ignored.
    if (!link) return;
    switch (m.kind) {
    case lobby::Kind::Join:
        admit(peer, m);
        break;
    case lobby::Kind::Refused:
        if (peer == joining_ && !joinedPosted_) {
            post(LobbyEvent("lobby_joined", false, m.lobby));
            joinedPosted_ = true;
            enet_peer_disconnect_later(peer, 0);
        }
        break;
    case lobby::Kind::Members: {
        // Only the lobby's owner, over the link this user joined by, says who is in it.
        if (peer != joining_ || m.lobby != joiningLobby_) break;
        // The owner's list replaces the local one whole. Naming the link after the owner is what
        // lets the owner's packets pass the member test below.
        lobby_ = m.lobby;
        owner_ = m.owner;
        members_ = m.members;
        link->user = m.owner;
        // Success is posted once, and only for a list that holds both this user and the owner.
        if (!joinedPosted_ && isMember(account_.userId()) && isMember(m.owner) && members_.size() >= 2) {
            joinedPosted_ = true;
            post(LobbyEvent("lobby_joined", true, lobby_));
        }
        break;
    }
    case lobby::Kind::Packet:
        if (lobby_ && isMember(link->user) && link->user != account_.userId())
            packets_.push_back({link->user, m.payload});
        else
            world_.log().line("Store lobbies: a packet from outside the lobby was dropped");
        break;
    case lobby::Kind::Leave:
        // The member goes at once. The disconnect event that follows finds no link and does
        // nothing. The link pointer is dead after linkGone(), which erases its entry.
        enet_peer_disconnect(peer, 0);
        linkGone(peer);
        break;
    }
}

// Owner's side of a join. With maxMembers_ 2 and the owner alone, 1 < 2 lets one user in; the next
// finds 2 < 2 false and is refused. User 0, a user already present and a link that already has a
// name are refused too.
void LocalLobbies::admit(_ENetPeer* peer, const lobby::Message& join) {
    Link* link = linkOf(peer);
    const bool room = static_cast<int>(members_.size()) < maxMembers_;
    if (!owning() || join.lobby != lobby_ || !room || join.user == 0 || isMember(join.user) || link->user != 0) {
        world_.log().line("Store lobbies: join of " + std::to_string(join.lobby) + " refused");
        send(peer, About(lobby::Kind::Refused, join.lobby));
        enet_peer_disconnect_later(peer, 0);
        return;
    }
    // The link is named and the member appended before sendMembers(), which writes only to links
    // whose user is a member; otherwise the newcomer would not get the list.
    link->user = join.user;
    members_.push_back({join.user, join.persona});
    sendMembers();
}

void LocalLobbies::sendMembers() {
    lobby::Message m;
    m.kind = lobby::Kind::Members;
    m.lobby = lobby_;
    m.owner = owner_;
    m.members = members_;
    for (const Link& l : links_)
        if (isMember(l.user)) send(l.peer, m);
    enet_host_flush(host_);
}

void LocalLobbies::linkGone(_ENetPeer* peer) {
    const auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.peer == peer; });
    if (it == links_.end()) return;
    // Copied out because the erase below invalidates the iterator.
    const std::uint64_t user = it->user;
    links_.erase(it);
    if (peer == joining_) {
        joining_ = nullptr;
        if (!joinedPosted_) {
            joinedPosted_ = true;
            post(LobbyEvent("lobby_joined", false, joiningLobby_));
        }
    }
    // Links that were never admitted end here, as do all links once leaveLobby() has emptied the
    // list.
    if (!isMember(user) || user == account_.userId()) return;
    std::erase_if(members_, [&](const lobby::Member& m) { return m.user == user; });
    world_.log().line("Store lobbies: member " + std::to_string(user) + " left");
    if (owning())
        sendMembers();
    else if (user == owner_)
        becomeOwnerIfOldest();
}

// admit() appends, so the front is the oldest member. With A, B and C, when A is lost B finds
// itself at the front and lists the lobby under its own name; C only records B as owner.
void LocalLobbies::becomeOwnerIfOldest() {
    if (members_.empty()) return;
    owner_ = members_.front().user;
    if (owning()) list();
}

// --- rendezvous ---

void LocalLobbies::list() {
    if (settings_.rendezvous.empty() || !owning()) return;
    std::error_code ec;
    std::filesystem::create_directories(settings_.rendezvous, ec);
    const auto file = settings_.rendezvous / (std::to_string(account_.userId()) + ".lobby");
    // Written under another name and then renamed, so a reader does not meet a half-written
    // listing. The extension of this one is ".tmp", which listings() skips.
    const auto temp = settings_.rendezvous / (std::to_string(account_.userId()) + ".lobby.tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << "lobby=" << lobby_ << "\nowner=" << owner_ << "\npersona=" << account_.persona()
            << "\naddress=" << settings_.bindAddress << "\nport=" << port_ << "\n";
        if (!out) {
            world_.log().line("Store lobbies: cannot list the lobby in " + settings_.rendezvous.string());
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) world_.log().line("Store lobbies: cannot list the lobby: " + ec.message());
}

// The file is named after the account, so this removes only its own listing. A file that is not
// there is no error.
void LocalLobbies::unlist() {
    if (settings_.rendezvous.empty()) return;
    std::error_code ec;
    std::filesystem::remove(settings_.rendezvous / (std::to_string(account_.userId()) + ".lobby"), ec);
}

// A folder that cannot be opened gives an empty list, and so does an empty path.
std::vector<LocalLobbies::Listing> LocalLobbies::listings() const {
    std::vector<Listing> out;
    if (settings_.rendezvous.empty()) return out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(settings_.rendezvous, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".lobby" || !it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string text(kMaxListing, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        Listing l;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            // Splits at the first '=', so a persona may contain further ones.
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            try {
                if (key == "lobby") l.lobby = std::stoull(value);
                if (key == "owner") l.owner = std::stoull(value);
                if (key == "port") l.port = std::stoi(value);
            } catch (const std::exception&) {
                // A number that cannot be read zeroes the id, and the check after the loop then
                // drops the whole entry.
                l.lobby = 0;
                break;
            }
            if (key == "persona") l.persona = value;
            if (key == "address") l.address = value;
        }
        if (l.lobby && l.owner && l.port > 0 && l.port < 65536 && !l.address.empty()) out.push_back(std::move(l));
    }
    return out;
}

void LocalLobbies::scanRendezvous() {
    if (settings_.joinUser.empty()) return;
    for (const Listing& l : listings()) {
        // Each lobby id is announced once. A new lobby of the same user has a new random id and is
        // announced again. The event only asks; joining takes a call to joinLobby().
        if (l.persona != settings_.joinUser || l.owner == account_.userId() || requested_.count(l.lobby)) continue;
        requested_.insert(l.lobby);
        world_.log().line("Store lobbies: " + l.persona + "'s lobby is listed");
        post(LobbyEvent("lobby_join_requested", true, l.lobby));
    }
}

}  // namespace platform
