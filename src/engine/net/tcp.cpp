/*
 * Keeps a table of non-blocking sockets keyed by id and advances them all from poll(), which the
 * game calls each frame. Calls such as connect() and send() change a socket's entry and may make a
 * first attempt, but they post no events: they leave a state behind, and poll() turns it into one.
 * A client moves from Resolving to Connecting to Open, while ConnectFailed and Broken are end
 * states that poll() reports and erases. Only the name lookup runs on another thread, and it
 * touches nothing but a shared Lookup and its own copies, so the table needs no lock.
 */
#include "engine/net/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// One socket may deliver at most this much per frame, so a flood cannot stall a frame.
constexpr std::size_t kMaxReadPerPoll = 1024u * 1024u;
// Sixteen full chunks reach kMaxReadPerPoll. Whatever is left stays in the kernel's buffer, and
// the next poll() picks it up.
constexpr std::size_t kReadChunk = 64u * 1024u;

std::string ErrorText(int err) { return std::strerror(err); }

// Reads the flags first and adds O_NONBLOCK to them, because F_SETFL replaces the whole set.
bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void SetNoDelay(int fd) {
    // Games send small messages and want them out now.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Ports are stored in network byte order. Port 8080 is the bytes 1F 90, which a little-endian
// machine would read as 36895 without ntohs.
int PortOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return -1;
}

std::string IpOf(const sockaddr_storage& addr) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
    else if (addr.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, text, sizeof text);
    return text;
}

// Frees the getaddrinfo list on every return path. The null check matters because a failed lookup
// leaves head unset.
struct AddrInfoList {
    addrinfo* head = nullptr;
    ~AddrInfoList() {
        if (head) freeaddrinfo(head);
    }
};

// The system's lookup: every address of the host, in the order the system prefers them.
std::vector<std::string> SystemResolve(const std::string& host, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Fixing the socket type keeps getaddrinfo from listing each address once per type; the search
    // in the loop below drops duplicates that still remain.
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList list;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list.head);
    std::vector<std::string> out;
    if (rc != 0) {
        error = gai_strerror(rc);
        return out;
    }
    for (const addrinfo* a = list.head; a; a = a->ai_next) {
        char text[NI_MAXHOST] = {};
        // NI_NUMERICHOST turns the address into text without a reverse lookup. That text later
        // goes through NumericAddress, so it has to stay numeric.
        if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
            std::find(out.begin(), out.end(), text) == out.end())
            out.emplace_back(text);
    }
    if (out.empty()) error = "no address";
    return out;
}

// A numeric address and port as a socket address; false when the text is not one.
bool NumericAddress(const std::string& host, int port, sockaddr_storage& out, socklen_t& len) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With these flags getaddrinfo only parses text and never asks a name server, so this can run
    // on the game thread. A host name simply fails here, which is how connect() tells names from
    // addresses.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    AddrInfoList list;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list.head) != 0 || !list.head) return false;
    std::memcpy(&out, list.head->ai_addr, list.head->ai_addrlen);
    len = list.head->ai_addrlen;
    return true;
}

}  // namespace

// A lookup's answer, shared with its worker: a socket closed meanwhile just lets it go.
struct Network::Lookup {
    // Guards the fields below. The worker fills addresses and error before it sets done, all under
    // one lock, so a reader that sees done also sees the full answer.
    std::mutex mutex;
    bool done = false;
    std::vector<std::string> addresses;
    std::string error;
};

Network::Network(AsyncQueue& queue, DebugLog& log) : queue_(queue), log_(log), resolver_(SystemResolve) {}

// An empty function puts the system's lookup back, so resolver_ can always be called. Lookups
// already running keep the copy they started with.
void Network::setResolver(Resolver resolver) { resolver_ = resolver ? std::move(resolver) : Resolver(SystemResolve); }

// Closes descriptors without posting events. Lookup threads may outlive this object: they hold the
// shared Lookup, the host and a copy of the resolver, and no pointer back here.
Network::~Network() {
    for (auto& [id, s] : sockets_)
        if (s.fd >= 0) ::close(s.fd);
}

void Network::post(nlohmann::json data) { queue_.post({AsyncKind::Network, std::move(data)}); }

int Network::createServer(int port, int maxClients, const std::string& bindAddress) {
    if (port < 0 || port > 65535 || maxClients < 1) {
        log_.line("network: createServer refused: port " + std::to_string(port) + ", max clients " +
                  std::to_string(maxClients));
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_PASSIVE takes effect only when the address passed is null, that is for an empty
    // bindAddress: the server then listens on the wildcard address instead of loopback.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    AddrInfoList list;
    const std::string service = std::to_string(port);
    if (getaddrinfo(bindAddress.empty() ? nullptr : bindAddress.c_str(), service.c_str(), &hints, &list.head) != 0 ||
        !list.head) {
        log_.line("network: createServer: not a numeric address: '" + bindAddress + "'");
        return -1;
    }
    const addrinfo* a = list.head;
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
        log_.line("network: createServer: socket failed: " + ErrorText(errno));
        return -1;
    }
    // Lets a restarted host take its port back without waiting out TIME_WAIT.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The listening socket must be non-blocking because acceptAll() calls accept until nothing is
    // waiting; a blocking one would hang the frame on the last call.
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 16) != 0 || !SetNonBlocking(fd)) {
        log_.line("network: createServer on " + bindAddress + ":" + service + " failed: " + ErrorText(errno));
        ::close(fd);
        return -1;
    }
    Socket s;
    s.kind = Kind::Server;
    s.state = State::Open;
    s.fd = fd;
    s.maxClients = maxClients;
    // The id is taken only once everything has worked, so a refused server uses none up.
    const int id = nextId_++;
    sockets_.emplace(id, std::move(s));
    return id;
}

int Network::connect(const std::string& host, int port, int timeoutMs) {
    if (host.empty() || port < 1 || port > 65535) {
        log_.line("network: connect refused: '" + host + "' port " + std::to_string(port));
        return -1;
    }
    const int id = nextId_++;
    Socket s;
    s.kind = Kind::Client;
    // If neither branch below gets an attempt or a lookup going, this state stays, and the next
    // poll() posts the failure. The caller gets a valid id either way.
    s.state = State::ConnectFailed;  // until the connect is under way
    // Set before the lookup starts, so resolving and all connection attempts draw on the same
    // time. A negative timeout counts as 0.
    s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    s.host = host;
    s.port = port;
    sockaddr_storage numeric{};
    socklen_t numericLength = 0;
    if (NumericAddress(host, port, numeric, numericLength)) {
        // Even an instant success is reported from poll(), like every other outcome.
        s.addresses = {host};
        startAttempt(id, s);
    } else {
        auto lookup = std::make_shared<Lookup>();
        try {
            // Detached: a lookup cannot be cancelled, and nothing waits for it.
            std::thread([lookup, host, resolve = resolver_] {
                // The worker resolves into locals and takes the lock only to hand over the result,
                // so takeLookup() on the game thread never waits for a slow resolver.
                std::string error;
                std::vector<std::string> found = resolve(host, error);
                std::lock_guard lock(lookup->mutex);
                lookup->addresses = std::move(found);
                lookup->error = std::move(error);
                lookup->done = true;
            }).detach();
            s.lookup = std::move(lookup);
            s.state = State::Resolving;
        } catch (const std::system_error& e) {
            log_.line("network: connect: cannot look up '" + host + "': " + e.what());
        }
    }
    sockets_.emplace(id, std::move(s));
    return id;
}

// Opens a connection to the next address that gets under way, skipping those that fail at once.
// The previous attempt's descriptor is closed first. nextAddress moves past an address as it is
// taken, so none is tried twice and the one in progress is at nextAddress - 1.
bool Network::startAttempt(int id, Socket& s) {
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
    }
    const auto now = std::chrono::steady_clock::now();
    while (s.nextAddress < s.addresses.size()) {
        const std::string& address = s.addresses[s.nextAddress++];
        sockaddr_storage addr{};
        socklen_t len = 0;
        if (!NumericAddress(address, s.port, addr, len)) {
            log_.line("network: connect " + std::to_string(id) + ": not an address: '" + address + "'");
            continue;
        }
        const int fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            log_.line("network: connect: socket failed: " + ErrorText(errno));
            continue;
        }
        SetNoDelay(fd);
        // A non-blocking connect normally returns EINPROGRESS. Immediate success is treated the
        // same way: poll() then finds the socket writable and finishConnect() reports it.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 || errno == EINPROGRESS) {
            s.fd = fd;
            s.state = State::Connecting;
            // An address that never answers must not take the others' time: each one
            // left gets an equal share of what remains.
            const auto left = std::max(s.deadline - now, std::chrono::steady_clock::duration::zero());
            // nextAddress has already moved on, so the + 1 counts the current address. With three
            // addresses and 9000 ms left, the first gets 9000 / 3 = 3000 ms; if it uses all of
            // that, the second gets 6000 / 2 = 3000 ms and the last whatever remains. The divisor
            // is never below 1.
            s.attemptDeadline = now + left / static_cast<long>(s.addresses.size() - s.nextAddress + 1);
            return true;
        }
        log_.line("network: connect " + std::to_string(id) + " to " + address + " failed: " + ErrorText(errno));
        ::close(fd);
    }
    s.state = State::ConnectFailed;
    return false;
}

// Polls the worker's answer without waiting for it. An answer that is ready is used even if the
// deadline has just passed; the deadline counts only while the lookup is unfinished.
void Network::takeLookup(int id, Socket& s) {
    bool done = false;
    std::vector<std::string> found;
    std::string error;
    {
        std::lock_guard lock(s.lookup->mutex);
        done = s.lookup->done;
        if (done) {
            found = std::move(s.lookup->addresses);
            error = std::move(s.lookup->error);
        }
    }
    if (!done) {
        if (std::chrono::steady_clock::now() < s.deadline) return;
        log_.line("network: connect " + std::to_string(id) + " timed out looking up '" + s.host + "'");
        // Lets go of this side's share only. The worker still holds its own and can finish writing
        // into it.
        s.lookup.reset();
        s.state = State::ConnectFailed;
        return;
    }
    s.lookup.reset();
    if (found.empty()) {
        log_.line("network: connect: cannot resolve '" + s.host + "': " + error);
        s.state = State::ConnectFailed;
        return;
    }
    s.addresses = std::move(found);
    s.nextAddress = 0;
    startAttempt(id, s);
}

// True means queued, not delivered. Bytes accepted while resolving or connecting wait in out and
// leave once the connection opens, in the order they were given.
bool Network::send(int socketId, const std::vector<std::uint8_t>& bytes) {
    auto it = sockets_.find(socketId);
    if (it == sockets_.end()) return false;
    Socket& s = it->second;
    if (s.kind == Kind::Server ||
        (s.state != State::Open && s.state != State::Connecting && s.state != State::Resolving))
        return false;
    // Counts only unsent bytes, since the part of out before outSent is already gone. A message
    // that fills the queue to exactly kMaxQueued is accepted, and one that would pass it is
    // refused whole.
    if (s.out.size() - s.outSent + bytes.size() > kMaxQueued) {
        log_.line("network: socket " + std::to_string(socketId) + " send queue full");
        return false;
    }
    if (s.outSent > 0 && s.outSent == s.out.size()) {
        s.out.clear();
        s.outSent = 0;
    }
    s.out.insert(s.out.end(), bytes.begin(), bytes.end());
    if (s.state == State::Open && !flush(s)) s.state = State::Broken;  // reported by poll()
    return true;
}

// Sends from outSent onward until the queue is empty or the system takes no more. A full system
// buffer counts as success: the rest stays queued, and poll() then asks for POLLOUT.
bool Network::flush(Socket& s) {
    while (s.outSent < s.out.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(s.fd, s.out.data() + s.outSent, s.out.size() - s.outSent, MSG_NOSIGNAL);
        if (n > 0) {
            s.outSent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    s.out.clear();
    s.outSent = 0;
    return true;
}

void Network::drop(int id) {
    auto it = sockets_.find(id);
    if (it == sockets_.end()) return;
    Socket& s = it->second;
    if (s.fd >= 0) ::close(s.fd);
    if (s.kind == Kind::Accepted) {
        // Gives the slot back, so a full server can accept again. The server may already be gone,
        // hence the lookup.
        auto server = sockets_.find(s.server);
        if (server != sockets_.end()) --server->second.clients;
    }
    sockets_.erase(it);
}

void Network::close(int socketId) {
    auto it = sockets_.find(socketId);
    if (it == sockets_.end()) return;
    if (it->second.kind == Kind::Server) {
        // Ids are gathered first because drop() erases from the map being walked. The children go
        // before the server, while its entry still exists.
        std::vector<int> children;
        for (const auto& [id, s] : sockets_)
            if (s.kind == Kind::Accepted && s.server == socketId) children.push_back(id);
        for (int c : children) drop(c);
    } else if (it->second.state == State::Open) {
        flush(it->second);  // best effort: whatever the system takes now
    }
    drop(socketId);
}

int Network::localPort(int socketId) const {
    auto it = sockets_.find(socketId);
    // A client still resolving, or between attempts, has no descriptor and gives -1.
    if (it == sockets_.end() || it->second.fd < 0) return -1;
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(it->second.fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
    return PortOf(addr);
}

// Takes every waiting client in one call. Adding to sockets_ here is fine while poll() holds a
// reference to the server, because std::map insertions leave references valid.
void Network::acceptAll(int serverId, Socket& server) {
    for (;;) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(server.fd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                log_.line("network: server " + std::to_string(serverId) + " accept failed: " + ErrorText(errno));
            return;
        }
        // A client over the limit has to be accepted before it can be closed; left alone, it would
        // sit in the backlog and keep the server readable every frame.
        if (server.clients >= server.maxClients) {
            log_.line("network: server " + std::to_string(serverId) + " full, client turned away");
            ::close(fd);
            continue;
        }
        SetNoDelay(fd);
        Socket s;
        s.kind = Kind::Accepted;
        s.state = State::Open;
        s.fd = fd;
        s.server = serverId;
        ++server.clients;
        const int id = nextId_++;
        sockets_.emplace(id, std::move(s));
        post({{"type", "connect"}, {"socket", id}, {"server", serverId}, {"ip", IpOf(addr)}, {"port", PortOf(addr)}});
    }
}

// Settles one attempt: success opens the socket, an unexpired wait changes nothing, and an error
// or time-out moves on to the next address. Success is checked before the clock, so a connection
// that is ready counts even past the deadline.
void Network::finishConnect(int id, Socket& s, bool ready) {
    const auto now = std::chrono::steady_clock::now();
    const std::string& address = s.addresses[s.nextAddress - 1];
    if (ready) {
        int err = 0;
        socklen_t len = sizeof err;
        // Being writable only means that the attempt has ended. SO_ERROR tells how: 0 is
        // connected, anything else is the reason it failed.
        if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err == 0) {
            s.state = State::Open;
            post({{"type", "non_blocking_connect"}, {"socket", id}, {"succeeded", true}});
            return;
        }
        log_.line("network: connect " + std::to_string(id) + " to " + address + " failed: " + ErrorText(err));
    } else if (now < s.attemptDeadline && now < s.deadline) {
        return;  // still waiting
    } else {
        log_.line("network: connect " + std::to_string(id) + " to " + address + " timed out");
    }
    // This address is done with; the next one while time is left.
    if (now >= s.deadline || !startAttempt(id, s)) s.state = State::ConnectFailed;
}

bool Network::readAll(int id, Socket& s) {
    std::vector<std::uint8_t> got;
    bool alive = true;
    while (got.size() < kMaxReadPerPoll) {
        const std::size_t before = got.size();
        // Grows the buffer by a chunk for recv to write into, then trims it to what really
        // arrived, so got holds only received bytes.
        got.resize(before + kReadChunk);
        const ssize_t n = ::recv(s.fd, got.data() + before, kReadChunk, 0);
        if (n > 0) {
            got.resize(before + static_cast<std::size_t>(n));
            continue;
        }
        got.resize(before);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        alive = false;  // orderly close (0) or a reset
        break;
    }
    // Posted even when the peer has closed, so its last bytes reach the queue before the
    // "disconnect" that poll() posts.
    if (!got.empty()) {
        nlohmann::json data = {{"type", "data"}, {"socket", id}};
        data["bytes"] = nlohmann::json::binary(std::move(got));  // moved, not copied: it can be large
        post(std::move(data));
    }
    return alive;
}

void Network::poll() {
    for (auto& [id, s] : sockets_)
        if (s.state == State::Resolving) takeLookup(id, s);

    // fds and ids run in parallel: entry i of one belongs to entry i of the other. Sockets
    // accepted later in this call are in neither, so they are first read on the next poll().
    std::vector<pollfd> fds;
    std::vector<int> ids;
    fds.reserve(sockets_.size());
    ids.reserve(sockets_.size());
    for (const auto& [id, s] : sockets_) {
        // Broken and failed sockets are left out here and collected at the end of the call.
        if (s.fd < 0 || (s.state != State::Open && s.state != State::Connecting)) continue;
        short events = 0;
        if (s.state == State::Connecting)
            events = POLLOUT;
        else
            events = static_cast<short>(POLLIN | (s.outSent < s.out.size() ? POLLOUT : 0));
        fds.push_back({s.fd, events, 0});
        ids.push_back(id);
    }
    // The 0 timeout makes this a check, not a wait. If it fails, revents stay 0, and connecting
    // sockets still get their deadlines checked below.
    if (!fds.empty() && ::poll(fds.data(), fds.size(), 0) < 0 && errno != EINTR)
        log_.line("network: poll failed: " + ErrorText(errno));

    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto it = sockets_.find(ids[i]);
        if (it == sockets_.end()) continue;
        const int id = it->first;
        Socket& s = it->second;
        const short re = fds[i].revents;
        if (s.kind == Kind::Server) {
            if (re & POLLIN) acceptAll(id, s);
            continue;
        }
        if (s.state == State::Connecting) {
            // Called even when nothing happened on the socket, since that is how time-outs are
            // noticed.
            finishConnect(id, s, (re & (POLLOUT | POLLERR | POLLHUP)) != 0);
            if (s.state != State::Open) continue;
            if (!flush(s)) s.state = State::Broken;
            continue;  // reading starts next frame, after the game has seen the connect
        }
        if ((re & POLLOUT) && !flush(s)) s.state = State::Broken;
        // Hang-ups and errors also go to readAll(), which drains what is left and learns from recv
        // that the link has ended.
        if (s.state == State::Open && (re & (POLLIN | POLLHUP | POLLERR)) && !readAll(id, s))
            s.state = State::Broken;
    }

    // Report and forget whatever ended this frame (including failures noticed in
    // connect() and send() since the last poll).
    std::vector<int> ended;
    for (const auto& [id, s] : sockets_)
        if (s.state == State::ConnectFailed || s.state == State::Broken) ended.push_back(id);
    for (int id : ended) {
        // The state is read before drop() erases the entry, and the event is posted after, so the
        // id is already unknown when the game handles it. Servers never reach either end state.
        const bool failedConnect = sockets_.at(id).state == State::ConnectFailed;
        drop(id);
        if (failedConnect)
            post({{"type", "non_blocking_connect"}, {"socket", id}, {"succeeded", false}});
        else
            post({{"type", "disconnect"}, {"socket", id}});
    }
}

}  // namespace engine
