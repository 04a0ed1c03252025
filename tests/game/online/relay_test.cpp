// The relay server over loopback: raw clients connect to it as other machines would, send
// their frames and read what it relays.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/async.h"
#include "engine/base/log.h"
#include "engine/net/tcp.h"
#include "game/enemies/PlayerRig.h"
#include "game/online/Server.h"
#include "game/online/ServerClient.h"
#include "game/online/relay_client.h"
#include "game/online/wire.h"
#include "support/game_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace game::wire;

// Clients on their own network layer, as on another machine: each keeps the frames it got.
struct Clients {
    // The order of these members matters: net's initializer names queue and log, so both must stay
    // declared above it.
    engine::AsyncQueue queue;
    engine::DebugLog log;
    engine::Network net{queue, log};
    std::map<int, FrameAssembler> in;
    std::map<int, std::vector<Bytes>> frames;
    std::map<int, bool> open, gone;

    // Moves what the sockets did since the last call into the maps, all keyed by socket. A connect
    // result sets open, a disconnect sets gone, and data bytes go through that socket's own
    // assembler into frames.
    void pump() {
        net.poll();
        for (const engine::AsyncEvent& e : queue.drain()) {
            const int s = e.data.value("socket", -1);
            const std::string type = e.data.value("type", "");
            if (type == "non_blocking_connect") open[s] = e.data.value("succeeded", false);
            if (type == "disconnect") gone[s] = true;
            if (type != "data") continue;
            // A refused push ends pump() here, because ASSERT returns from a void function. The
            // rest of the drained events are then lost, and the test is already marked as failed.
            ASSERT_TRUE(in[s].push(e.data["bytes"].get_binary()));
            // One data event can hold several frames, exactly one, or only a part. The loop takes
            // out each whole one, and a cut tail waits in the assembler for the next event.
            for (Bytes f; in[s].next(f);) frames[s].push_back(f);
        }
    }
};

Bytes Frame(const std::function<void(FrameWriter&)>& write) {
    FrameWriter f;
    write(f);
    const auto out = f.finish();
    return Bytes(out.begin(), out.end());
}

struct Decoded : WireHandler {
    std::vector<PlayerList> lists;
    std::vector<Position> positions;
    std::vector<Outfit> outfits;
    void onPlayerList(const PlayerList& l) override { lists.push_back(l); }
    void onPosition(const Position& p) override { positions.push_back(p); }
    void onOutfit(const Outfit& o) override { outfits.push_back(o); }
};

// Reads the frames in order into one collector, with the dialect of a client that listens to the
// relay. Message kinds without an override in Decoded leave no trace, so a relayed poke would not
// be noticed here.
Decoded Decode(const std::vector<Bytes>& frames) {
    Decoded d;
    for (const Bytes& f : frames) ReadFrame(f, Dialect::RelayClient, d);
    return d;
}

class RelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
        // The server lives in the game under test, while the clients in c have their own queue and
        // network. Neither side moves unless frame() steps the game and then pumps the clients.
        server = &game::ServerCreateDummy(w(), 0, 0, 0);
        ASSERT_GE(server->listenSocket, 0);
        // The port is read back from the listening socket, so join() dials the port that is really
        // in use.
        port = w().network().localPort(server->listenSocket);
        ASSERT_GT(port, 0);
    }
    game::Game& w() { return *t.game; }
    void frame() {
        t->step(1);
        c.pump();
    }
    // Steps both sides until `done` holds; fails naming `what` after `cap` frames.
    bool until(const std::function<bool()>& done, int cap, const std::string& what) {
        // The condition is tested before each step and once more after the last. One that already
        // holds costs no frame, and a cap of 200 gives the full 200 steps.
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            frame();
        }
        if (done()) return true;
        ADD_FAILURE() << what << " never happened in " << cap << " frames";
        return false;
    }
    // Connects one client and waits until both ends agree on it. The socket is returned even when
    // the wait fails, as until() only records a failure, so later checks may then run on a dead
    // link.
    int join() {
        const int s = c.net.connect("127.0.0.1", port, 1000);
        // Counted before any further step, so the new record is the one that lifts the size above
        // this number.
        const std::size_t records = server->clients.size();
        until([&] { return c.open[s] && server->clients.size() > records && !c.frames[s].empty(); }, 200,
              "a client's connect and its player list");
        return s;
    }
    // The one player list a client got: its own id and the records' ids and kinds.
    struct ListSeen {
        // All bits set, so a list that never came cannot pass for the valid id 0.
        std::uint64_t own = ~0ull;
        std::vector<std::uint64_t> ids;
        std::vector<std::string> kinds;
    };
    // Decodes everything the socket has received since its frames were last cleared and expects
    // one list among it. Call it before clearing the frames, since join() leaves the list there
    // unread.
    ListSeen listOf(int socket) {
        ListSeen seen;
        Decoded d = Decode(c.frames[socket]);
        EXPECT_EQ(d.lists.size(), 1u);
        if (d.lists.empty()) return seen;
        seen.own = d.lists[0].own;
        for (const auto& e : d.lists[0].entries) {
            seen.ids.push_back(e.id);
            seen.kinds.push_back(e.kind);
        }
        return seen;
    }
    // Searches the live records on each call, so it gives null once a record has ended. That is
    // how the disconnect test sees the end without touching an old pointer.
    game::ServerClient* record(std::uint64_t id) {
        for (auto* r : w().all<game::ServerClient>())
            if (r->ID == id) return r;
        return nullptr;
    }

    testing_support::TestGame t{testing_support::TestStart::Direct(game::Room::Start)};
    game::Server* server = nullptr;
    int port = 0;
    Clients c;
};

}  // namespace

TEST_F(RelayTest, EachNewClientGetsItsIdAndTheListInIdOrder) {
    // The client's own record is already in the list it is sent: the first one sees id 0 both as
    // its own and as the only entry.
    const ListSeen first = listOf(join());
    EXPECT_EQ(first.own, 0u);
    EXPECT_EQ(first.ids, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(first.kinds, (std::vector<std::string>{"basicWolf"}));
    join();
    const ListSeen third = listOf(join());
    EXPECT_EQ(third.own, 2u);
    EXPECT_EQ(third.ids, (std::vector<std::uint64_t>{0, 1, 2}));
    // Each record has its remote rig, which no local key steers.
    EXPECT_EQ(w().count<game::PlayerRig>(), 3);
    for (auto* rig : w().all<game::PlayerRig>()) EXPECT_FALSE(rig->controllable);
}

TEST_F(RelayTest, APositionReachesTheOthersWithItsSendersIdAndMovesItsRig) {
    const int s0 = join(), s1 = join(), s2 = join();
    // Drops the player lists left over from joining, so that what arrives from here on is the
    // relayed traffic. The sender's frames are cleared too, for the check that it gets no echo.
    for (int s : {s0, s1, s2}) c.frames[s].clear();
    // Quiet frames let the record's silentTime run up. Without them it could still be near its
    // start value, and the later check for a smaller value would not show a reset.
    for (int i = 0; i < 30; ++i) frame();
    const int silentBefore = record(1)->silentTime;
    c.net.send(s1, Frame([](FrameWriter& f) { Position::From(300, 350, -1, 2, -3).write(f); }));
    ASSERT_TRUE(until([&] { return !c.frames[s0].empty() && !c.frames[s2].empty(); }, 200, "the relayed position"));
    for (int s : {s0, s2}) {
        Decoded d = Decode(c.frames[s]);
        ASSERT_EQ(d.positions.size(), 1u);
        EXPECT_EQ(d.positions[0].client, 1u);
        EXPECT_EQ(d.positions[0].x, 300);
        EXPECT_EQ(d.positions[0].dir, -1);
    }
    // Checked only after both others have their copy, so the relay has already handled the message
    // by then.
    EXPECT_TRUE(c.frames[s1].empty());
    auto* rec = record(1);
    ASSERT_NE(rec, nullptr);
    auto* rig = w().get<game::PlayerRig>(rec->character);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->dir, -1);
    EXPECT_LT(rec->silentTime, silentBefore);  // reset by the position
}

TEST_F(RelayTest, ADisconnectTakesTheRecordAndItsRigAndIdsAreNotReused) {
    const int s0 = join();
    join();
    auto* rec0 = record(0);
    ASSERT_NE(rec0, nullptr);
    // The handle is copied while the record still exists. Once the client has gone, rec0 must not
    // be read, but the handle can still be asked about.
    const engine::Handle rig0 = rec0->character;
    c.net.close(s0);
    ASSERT_TRUE(until([&] { return record(0) == nullptr; }, 200, "the record's end"));
    EXPECT_FALSE(w().exists(rig0));
    EXPECT_TRUE(server->log.contains("Client  (0) disconnected"));
    // The freed id 0 is not given out again: the third client to connect gets 2, and the list now
    // starts at 1.
    const ListSeen later = listOf(join());
    EXPECT_EQ(later.own, 2u);
    EXPECT_EQ(later.ids, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(RelayTest, OneDataEventWithAPokeAndAPositionAndAFrameSplitOverTwo) {
    const int s0 = join(), s1 = join();
    c.frames[s0].clear();
    // A poke then a position in one send, then an outfit frame in two halves.
    Bytes both = Frame([](FrameWriter& f) { Poke{}.write(f); });
    const Bytes pos = Frame([](FrameWriter& f) { Position::From(111, 222, 1, 0, 0).write(f); });
    // Two complete frames now lie back to back, each with its own length in front. A stream keeps
    // no send boundaries, so the server has to cut them apart by those lengths.
    both.insert(both.end(), pos.begin(), pos.end());
    c.net.send(s1, both);
    ASSERT_TRUE(until([&] { return !c.frames[s0].empty(); }, 200, "the position"));
    const Bytes outfit = Frame([](FrameWriter& f) { Outfit{false, 0, "grannyWolf"}.write(f); });
    // Five bytes cover the two length bytes, the message id and two bytes of the body. The server
    // therefore knows how long the frame is but must not act on it yet.
    c.net.send(s1, Bytes(outfit.begin(), outfit.begin() + 5));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(record(1)->charType, "basicWolf");
    c.net.send(s1, Bytes(outfit.begin() + 5, outfit.end()));
    ASSERT_TRUE(until([&] { return record(1)->charType == "grannyWolf"; }, 200, "the outfit"));
    ASSERT_TRUE(until([&] { return Decode(c.frames[s0]).outfits.size() == 1; }, 200, "the relayed outfit"));
    Decoded d = Decode(c.frames[s0]);
    ASSERT_EQ(d.positions.size(), 1u);
    EXPECT_EQ(d.positions[0].x, 111);
    EXPECT_EQ(d.outfits[0].client, 1u);
    EXPECT_EQ(d.outfits[0].kind, "grannyWolf");
    EXPECT_EQ(w().get<game::PlayerRig>(record(1)->character)->ID, "grannyWolf");
}

TEST_F(RelayTest, BadLengthsCloseTheSocketAndLongKindsAreRefused) {
    const int s0 = join(), s1 = join();
    c.frames[s0].clear();
    // Built by hand as two length bytes, the id, 40 letters and a zero, 44 bytes in all. That
    // length is within 3 to 128, so the frame itself is accepted and the refusal has to come from
    // reading the field.
    Bytes longKind = {0, 0, id::kOutfit};
    longKind.insert(longKind.end(), 40, 'k');
    longKind.push_back(0);
    longKind[0] = static_cast<std::uint8_t>(longKind.size());
    c.net.send(s1, longKind);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed number of
    // frames gives a wrong relay time to show up.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(record(1)->charType, "basicWolf");
    EXPECT_TRUE(c.frames[s0].empty());
    EXPECT_EQ(testing_support::LogCount(w(), "Message 7 is cut short or a field is too long"), 1);
    for (std::uint16_t bad : {2, 200}) {
        SCOPED_TRACE(bad);
        const int s = join();
        const std::size_t before = server->clients.size();
        // The length goes low byte first, so 200 is sent as 0xC8 0x00. One value lies below the
        // smallest frame of 3 and the other above the largest of 128.
        c.net.send(s, {static_cast<std::uint8_t>(bad), static_cast<std::uint8_t>(bad >> 8), 0x06});
        ASSERT_TRUE(until([&] { return c.gone[s]; }, 200, "the socket's close"));
        EXPECT_EQ(server->clients.size(), before - 1);
    }
    EXPECT_EQ(testing_support::LogCount(w(), "frame length outside 3-128; closed"), 2);
}

TEST_F(RelayTest, ARelayClientMakesAndMovesTheRemoteRigsItHearsOf) {
    const int s0 = join(), s1 = join();
    c.frames[s0].clear();
    c.net.send(s1, Frame([](FrameWriter& f) {
                   Outfit{false, 0, "policeWolf"}.write(f);
                   Position::From(500, 300, -1, 0, 0).write(f);
               }));
    // The position was written behind the outfit, so waiting for it covers both messages.
    ASSERT_TRUE(until([&] { return Decode(c.frames[s0]).positions.size() == 1; }, 200, "the relayed messages"));
    // The link works in the same game as the server, which already has a rig for each of its two
    // clients. The count is therefore compared with the number taken before the messages are
    // handled.
    game::RelayLink link(w());
    const int rigs = w().count<game::PlayerRig>();
    for (const Bytes& f : c.frames[s0]) game::ClientHandleMessageX(link, f);
    ASSERT_EQ(link.chars.count(1), 1u);
    auto* rig = w().get<game::PlayerRig>(link.chars[1]);
    ASSERT_NE(rig, nullptr);
    // Two messages about client 1 add one rig, not two: the second message finds the rig made for
    // the first.
    EXPECT_EQ(w().count<game::PlayerRig>(), rigs + 1);
    EXPECT_EQ(rig->ID, "policeWolf");
    EXPECT_EQ(rig->x, 500);
    EXPECT_EQ(rig->dir, -1);
    EXPECT_TRUE(link.log.contains("policeWolf"));
}

TEST_F(RelayTest, AServerThatGoesTakesItsRecordsAndTheirRigs) {
    const int s0 = join();
    join();
    const int rigs = w().count<game::PlayerRig>();
    ASSERT_EQ(rigs, 2);
    // Destroys the server alone. The records, the rigs and the client's socket must all go as a
    // result, and the socket's end reaches the client only through later pumps.
    server->destroy();
    t->step(1);
    EXPECT_EQ(w().count<game::ServerClient>(), 0);
    EXPECT_EQ(w().count<game::PlayerRig>(), 0);
    ASSERT_TRUE(until([&] { return c.gone[s0]; }, 200, "the client's link closing"));
}
