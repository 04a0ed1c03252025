#pragma once
// Raw TCP sockets, all non-blocking and driven by poll() from the game thread once
// a frame. Only host names are looked up on a worker thread (a slow resolver must not
// hold a frame); poll() takes the answer. Bytes are delivered as they arrive: framing
// messages is the caller's business.
//
// Events posted, kind AsyncKind::Network, data {"type": ..., "socket": id, ...}:
//   "connect"               a server accepted a client: "socket" (the new socket),
//                           "server", "ip", "port" (the client's address)
//   "non_blocking_connect"  a connect() finished: "socket", "succeeded" (bool);
//                           a failed socket is gone afterwards
//   "data"                  "socket", "bytes": a JSON binary value, read it with
//                           data["bytes"].get_binary() (a std::vector<std::uint8_t>)
//   "disconnect"            "socket": the peer closed or the link broke; the socket
//                           is gone afterwards
// close() posts nothing: the caller already knows.
//
// Servers, accepted sockets and clients share one id space (ids from 1, -1 means
// refused).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/async.h"
#include "engine/base/log.h"

namespace engine {

class Network {
public:
    Network(AsyncQueue& queue, DebugLog& log);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Listens on bindAddress (a numeric address; loopback unless asked otherwise).
    // Port 0 picks a free port; localPort() tells which. At most maxClients
    // accepted sockets are open at once; further clients are turned away.
    int createServer(int port, int maxClients, const std::string& bindAddress = "127.0.0.1");

    // Starts a connection and returns its socket at once; the outcome arrives as a
    // "non_blocking_connect" event from a later poll(). A host name is looked up off
    // the game thread; each of its addresses is tried in turn until one answers, all
    // within the timeout (an address that hangs gets its share of the time left).
    int connect(const std::string& host, int port, int timeoutMs);

    // How host names are looked up: every numeric address of `host`, in the order to
    // try them, or none with the reason in `error`. Called on a worker thread. The
    // system's resolver unless replaced (tests put in their own).
    using Resolver = std::function<std::vector<std::string>(const std::string& host, std::string& error)>;
    void setResolver(Resolver resolver);

    // Queues bytes for a connected (or still connecting) socket; poll() sends what
    // the system would not take at once. False for an unknown socket, a server, or
    // more than kMaxQueued bytes waiting.
    bool send(int socketId, const std::vector<std::uint8_t>& bytes);

    // Closes a socket at once (a server takes its accepted sockets with it).
    // Unknown ids are ignored.
    void close(int socketId);

    // Accepts, reads, finishes connects, sends queued bytes, notices disconnects
    // and connect time-outs, and posts the events.
    void poll();

    // The local port a socket is bound to, or -1.
    int localPort(int socketId) const;

    static constexpr std::size_t kMaxQueued = 64u * 1024u * 1024u;

private:
    enum class Kind { Server, Accepted, Client };
    enum class State { Resolving, Connecting, Open, ConnectFailed, Broken };
    struct Lookup;

    struct Socket {
        Kind kind = Kind::Client;
        State state = State::Open;
        int fd = -1;
        int server = -1;      // accepted sockets: their server
        int maxClients = 0;   // servers
        int clients = 0;      // servers: accepted sockets open now
        std::vector<std::uint8_t> out;
        std::size_t outSent = 0;
        std::chrono::steady_clock::time_point deadline{};
        // Clients: where to, the addresses to try and the one under way.
        std::string host;
        int port = 0;
        std::vector<std::string> addresses;
        std::size_t nextAddress = 0;
        std::chrono::steady_clock::time_point attemptDeadline{};
        std::shared_ptr<Lookup> lookup;  // while the host name is looked up
    };

    void acceptAll(int serverId, Socket& server);
    void finishConnect(int id, Socket& s, bool ready);
    void takeLookup(int id, Socket& s);
    bool startAttempt(int id, Socket& s);  // false when no address is left
    bool readAll(int id, Socket& s);   // false once the peer is gone
    bool flush(Socket& s);             // false on a broken link
    void drop(int id);                 // closes and forgets, no event
    void post(nlohmann::json data);

    AsyncQueue& queue_;
    DebugLog& log_;
    std::map<int, Socket> sockets_;
    int nextId_ = 1;
    Resolver resolver_;
};

}  // namespace engine
