/*
 * Drives a real Network over loopback sockets, with server and client ends living in the same
 * object and told apart by socket id. connect() returns an id at once and the outcome follows as
 * an event, so tests act, then run pollUntil() to pump poll() and move queued events into a list
 * that find(), received() and countType() search. That list grows through a test until it is
 * cleared, so older events can still match. Some tests set their own resolver to control when and
 * how a host name is answered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/tcp.h"
#include "loopback.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class NetworkTest : public ::testing::Test {
protected:
    // Polls like the game loop would, collecting events, until `done` holds or
    // ten seconds pass. Returns whether `done` held.
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Polled first, drained next, tested last, so done() already sees the events of this
            // pass.
            net.poll();
            for (auto& e : queue.drain()) {
                EXPECT_EQ(e.kind, AsyncKind::Network);
                events.push_back(std::move(e.data));
            }
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Gives the first match, or null. The pointer goes into events, so it is good only until the
    // next pollUntil() or clear(), which may move or drop the elements.
    const nlohmann::json* find(const std::string& type, int socket) const {
        for (const auto& e : events)
            if (e["type"] == type && e["socket"] == socket) return &e;
        return nullptr;
    }

    // Every byte received on `socket` so far, in order.
    std::vector<std::uint8_t> received(int socket) const {
        // TCP keeps byte order but not message bounds, so the pieces are joined before tests
        // compare them.
        std::vector<std::uint8_t> all;
        for (const auto& e : events)
            if (e["type"] == "data" && e["socket"] == socket) {
                const auto& b = e["bytes"].get_binary();
                all.insert(all.end(), b.begin(), b.end());
            }
        return all;
    }

    // A server on an ephemeral loopback port with one client connected to it.
    struct Link {
        // client and accepted are the two ends of one connection, and -1 marks an end not known
        // yet.
        int server = -1, client = -1, accepted = -1;
    };
    // Call it while events holds no connect entry: an older one could satisfy the wait before the
    // new client is accepted.
    Link connectPair(int maxClients = 4) {
        Link l;
        // Port 0 lets the system pick a free one, which localPort() then reads back.
        l.server = net.createServer(0, maxClients);
        EXPECT_GT(l.server, 0);
        l.client = net.connect("127.0.0.1", net.localPort(l.server), 5000);
        EXPECT_GT(l.client, 0);
        // The client's outcome and the server's connect event are separate, so both are awaited.
        EXPECT_TRUE(pollUntil([&] { return find("non_blocking_connect", l.client) && countType("connect") > 0; }));
        for (const auto& e : events)
            if (e["type"] == "connect") l.accepted = e["socket"].get<int>();
        return l;
    }

    int countType(const std::string& type) const {
        int n = 0;
        for (const auto& e : events) n += e["type"] == type;
        return n;
    }

    // net is built from queue and log, so it has to stay declared after them; members are
    // destroyed in reverse, which ends net first.
    AsyncQueue queue;
    DebugLog log;
    Network net{queue, log};
    std::vector<nlohmann::json> events;
};

TEST_F(NetworkTest, ServerAndClientExchangeBytesBothWays) {
    const Link l = connectPair();
    ASSERT_GT(l.accepted, 0);
    EXPECT_EQ((*find("non_blocking_connect", l.client))["succeeded"], true);
    // This reference points into events, so its last use has to come before the next polling.
    const auto& connect = *find("connect", l.accepted);
    EXPECT_EQ(connect["server"], l.server);
    EXPECT_EQ(connect["ip"], "127.0.0.1");
    EXPECT_EQ(connect["port"], net.localPort(l.client));
    EXPECT_NE(l.accepted, l.client);

    // Far more than one read or one socket buffer: partial sends and many reads.
    std::vector<std::uint8_t> big(3 * 1024 * 1024);
    // The i / 251 term breaks the 256-byte cycle of i * 7, so a lost or swapped block shows: byte
    // 0 is 0, while byte 256 is 1792 + 1, which is 1 after the cast.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const std::vector<std::uint8_t> small = {0, 1, 2, 255, 0, 10, 13};
    ASSERT_TRUE(net.send(l.client, big));
    ASSERT_TRUE(net.send(l.accepted, small));
    // Waits on sizes with >=, so surplus bytes also end the wait and then fail the comparison.
    ASSERT_TRUE(pollUntil([&] {
        return received(l.accepted).size() >= big.size() && received(l.client).size() >= small.size();
    }));
    EXPECT_EQ(received(l.accepted), big);
    EXPECT_EQ(received(l.client), small);
    EXPECT_GT(countType("data"), 2);  // it did arrive in pieces
}

TEST_F(NetworkTest, EachSideSeesTheOtherClose) {
    const Link a = connectPair();
    net.close(a.client);
    ASSERT_TRUE(pollUntil([&] { return find("disconnect", a.accepted) != nullptr; }));
    EXPECT_EQ(find("disconnect", a.client), nullptr);  // closing your own socket posts nothing
    EXPECT_FALSE(net.send(a.accepted, {1}));             // gone after its disconnect

    // The old connect event would otherwise set accepted to the id of the closed socket and could
    // end the wait too early.
    events.clear();
    const int client = net.connect("127.0.0.1", net.localPort(a.server), 5000);
    int accepted = -1;
    ASSERT_TRUE(pollUntil([&] {
        for (const auto& e : events)
            if (e["type"] == "connect") accepted = e["socket"].get<int>();
        return accepted > 0 && find("non_blocking_connect", client);
    }));
    // Now the accepting side hangs up, the reverse of the first half.
    net.close(accepted);
    ASSERT_TRUE(pollUntil([&] { return find("disconnect", client) != nullptr; }));
}

TEST_F(NetworkTest, ServerTurnsAwayClientsBeyondItsLimit) {
    const Link first = connectPair(1);
    ASSERT_GT(first.accepted, 0);
    const int second = net.connect("127.0.0.1", net.localPort(first.server), 5000);
    // The system completes the handshake, then the full server hangs up.
    ASSERT_TRUE(pollUntil([&] { return find("disconnect", second) != nullptr; }));
    // The second client is turned away without a connect event, so the one counted belongs to
    // first.
    EXPECT_EQ(countType("connect"), 1);
    EXPECT_TRUE(log.contains("full"));

    // A freed place can be taken again.
    net.close(first.client);
    // The place counts as free once the server has noticed the close, so the third client waits
    // for this event.
    ASSERT_TRUE(pollUntil([&] { return find("disconnect", first.accepted) != nullptr; }));
    const int third = net.connect("127.0.0.1", net.localPort(first.server), 5000);
    // events was not cleared, so 2 means the first client and the third.
    ASSERT_TRUE(pollUntil([&] { return countType("connect") == 2 && find("non_blocking_connect", third); }));
}

TEST_F(NetworkTest, ConnectToAClosedPortFails) {
    const int port = net_test::ClosedLoopbackPort();
    ASSERT_GT(port, 0);
    const int client = net.connect("127.0.0.1", port, 5000);
    // A port that refuses is no argument error: connect() still gives an id, and the failure comes
    // as an event.
    ASSERT_GT(client, 0);
    EXPECT_TRUE(net.send(client, {1, 2, 3}));  // queued while connecting
    ASSERT_TRUE(pollUntil([&] { return find("non_blocking_connect", client) != nullptr; }));
    EXPECT_EQ((*find("non_blocking_connect", client))["succeeded"], false);
    // After the failed outcome the id is dead: it takes no more bytes and has no local port.
    EXPECT_FALSE(net.send(client, {1}));
    EXPECT_EQ(net.localPort(client), -1);
}

TEST_F(NetworkTest, BadArgumentsAreRefused) {
    const int server = net.createServer(0, 2);
    ASSERT_GT(server, 0);
    EXPECT_EQ(net.createServer(net.localPort(server), 2), -1);  // port taken
    EXPECT_EQ(net.createServer(0, 0), -1);
    // 65535 is the highest port number.
    EXPECT_EQ(net.createServer(70000, 2), -1);
    EXPECT_EQ(net.createServer(0, 2, "not-an-address"), -1);
    EXPECT_EQ(net.connect("", 80, 1000), -1);
    EXPECT_EQ(net.connect("127.0.0.1", 0, 1000), -1);
    EXPECT_FALSE(net.send(server, {1}));  // servers carry no bytes
    EXPECT_FALSE(net.send(12345, {1}));
    net.close(12345);                      // unknown: ignored
    net.poll();
    // Refusals are told by return value, with no event.
    EXPECT_TRUE(queue.empty());
    // Four servers and two connects are refused, which makes 6; the failed sends and the unknown
    // close log nothing.
    EXPECT_EQ(log.total(), 6u);  // one line per refusal
}


TEST_F(NetworkTest, AHostNameTriesEachOfItsAddressesInTurn) {
    const int server = net.createServer(0, 4);  // on 127.0.0.1 only
    ASSERT_GT(server, 0);
    // An IPv6-first host, then an address that refuses, then the one that listens.
    std::vector<std::string> asked;
    net.setResolver([&asked](const std::string& host, std::string&) {
        asked.push_back(host);  // read only after the lookup is answered
        return std::vector<std::string>{"::1", "127.0.0.2", "127.0.0.1"};
    });
    const int client = net.connect("arena.example", net.localPort(server), 5000);
    ASSERT_GT(client, 0);
    // These bytes have to outlast two failed attempts and reach the server once, through the third
    // address.
    ASSERT_TRUE(net.send(client, {7, 8, 9}));  // queued while the name is looked up
    int accepted = -1;
    ASSERT_TRUE(pollUntil([&] {
        for (const auto& e : events)
            if (e["type"] == "connect") accepted = e["socket"].get<int>();
        return find("non_blocking_connect", client) && accepted > 0 && received(accepted).size() >= 3;
    })) << "the client never reached the server through its third address";
    EXPECT_EQ((*find("non_blocking_connect", client))["succeeded"], true);
    // One lookup serves all three attempts.
    EXPECT_EQ(asked, std::vector<std::string>{"arena.example"});
    EXPECT_EQ((*find("connect", accepted))["ip"], "127.0.0.1");
    EXPECT_EQ(received(accepted), (std::vector<std::uint8_t>{7, 8, 9}));
    EXPECT_TRUE(log.contains("to ::1 failed"));
    EXPECT_TRUE(log.contains("to 127.0.0.2 failed"));
}

TEST_F(NetworkTest, TheSystemLooksUpLocalhost) {
    const int server = net.createServer(0, 4);
    ASSERT_GT(server, 0);
    // No resolver is set, so the built-in lookup runs; localhost may also name ::1, where this
    // server does not listen.
    const int client = net.connect("localhost", net.localPort(server), 5000);
    ASSERT_TRUE(pollUntil([&] { return find("non_blocking_connect", client) && countType("connect") > 0; }))
        << "localhost never connected to a server on 127.0.0.1";
    EXPECT_EQ((*find("non_blocking_connect", client))["succeeded"], true);
}

TEST_F(NetworkTest, ASlowLookupHoldsNoFrame) {
    const int server = net.createServer(0, 4);
    ASSERT_GT(server, 0);
    std::promise<void> release;
    // Shared because std::function needs a copyable callable, and a plain future can only be
    // moved.
    std::shared_future<void> released = release.get_future().share();
    net.setResolver([released](const std::string&, std::string&) {
        released.wait();  // a resolver that answers only when the test says so
        return std::vector<std::string>{"127.0.0.1"};
    });
    const auto before = std::chrono::steady_clock::now();
    const int client = net.connect("slow.example", net.localPort(server), 10000);
    // About 20 ms of frames, well inside the 10 s connect limit. If connect() or poll() waited for
    // the lookup, they would be stuck here, since the release comes only afterwards.
    for (int frame = 0; frame < 20; ++frame) {
        net.poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // Looks at the queue itself, as nothing here has drained it into events.
    EXPECT_TRUE(queue.empty());  // no outcome while the lookup runs
    release.set_value();
    ASSERT_TRUE(pollUntil([&] { return find("non_blocking_connect", client) != nullptr; }))
        << "the answered lookup never led to a connect";
    EXPECT_EQ((*find("non_blocking_connect", client))["succeeded"], true);
}

TEST_F(NetworkTest, ALookupThatFailsOrNeverAnswersEndsTheConnect) {
    net.setResolver([](const std::string&, std::string& error) {
        error = "no such host";
        return std::vector<std::string>{};
    });
    // An empty list counts as failure, and the resolver's error text ends up in the log line. With
    // no address found, port 4000 is not tried.
    const int unknown = net.connect("nowhere.example", 4000, 5000);
    ASSERT_TRUE(pollUntil([&] { return find("non_blocking_connect", unknown) != nullptr; }));
    EXPECT_EQ((*find("non_blocking_connect", unknown))["succeeded"], false);
    EXPECT_TRUE(log.contains("cannot resolve 'nowhere.example': no such host"));

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    net.setResolver([released](const std::string&, std::string&) {
        released.wait();
        return std::vector<std::string>{"127.0.0.1"};
    });
    // The 50 ms limit covers the lookup as well, so a resolver that stays blocked still ends in a
    // failed outcome.
    const int hung = net.connect("hung.example", 4000, 50);
    ASSERT_TRUE(pollUntil([&] { return find("non_blocking_connect", hung) != nullptr; }));
    EXPECT_EQ((*find("non_blocking_connect", hung))["succeeded"], false);
    EXPECT_TRUE(log.contains("timed out looking up 'hung.example'"));
    release.set_value();  // the worker ends on its own; its answer goes nowhere
}

}  // namespace
