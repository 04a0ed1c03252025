// The local store's lobbies between two (or three) services in one process over loopback,
// each on its own world, as two games on one machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/local_lobbies.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

namespace {

using platform::LocalAccount;
using platform::LocalLobbies;

// The store events a world hands out, kept in order.
class StoreEvents : public engine::Instance {
    BB_OBJECT(StoreEvents, engine::Instance)
public:
    std::vector<nlohmann::json> got;
    void onCreate() override {
        // Each store event is kept whatever its type, and nothing is ever cleared, so the counts
        // run up over the whole life of the world. A test that wants only new events has to
        // compare with an earlier count.
        subscribe(engine::AsyncKind::Steam, [this](const engine::AsyncEvent& e) { got.push_back(e.data); });
    }
    int count(const std::string& type) const {
        int n = 0;
        // The comparison adds 0 or 1. A payload without a type reads as an empty string and
        // matches no named type.
        for (const auto& e : got) n += e.value("event_type", "") == type;
        return n;
    }
    // Searches from the newest event back and gives null when there is none, so callers first wait
    // until count has seen one. The pointer goes into `got`: an event that arrives later may move
    // the vector, so use the result before the next step.
    const nlohmann::json* last(const std::string& type) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->value("event_type", "") == type) return &*it;
        return nullptr;
    }
};

// One game's share of the setup: a world, a listener and a lobby service with its own account. The
// store is declared last so that it is destroyed before the world it was built on.
struct Machine {
    Machine(const std::filesystem::path& rendezvous, std::uint64_t id, const std::string& persona)
        : world(testing_support::HeadlessOptions()) {
        world.addRoom({"only"});
        world.start(0);
        // The listener exists before the store does, so no event the store posts can be missed.
        events = &world.create<StoreEvents>(0, 0);
        LocalLobbies::Settings s;
        s.rendezvous = rendezvous;
        store = std::make_unique<LocalLobbies>(world, s, LocalAccount(id, persona));
    }
    engine::World world;
    StoreEvents* events = nullptr;
    std::unique_ptr<LocalLobbies> store;
};

// The event carries the 64-bit id as two halves: high 1 and low 2 give 4294967298. The high half
// is widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t LobbyOf(const nlohmann::json& e) {
    return (static_cast<std::uint64_t>(e.value("lobby_id_high", 0u)) << 32) | e.value("lobby_id_low", 0u);
}

class LobbiesTest : public ::testing::Test {
protected:
    // Steps the machines (a frame each, 2 ms apart) until `done`; fails naming `what`.
    bool until(std::vector<Machine*> running, const std::function<bool()>& done, int frames, const std::string& what) {
        // The condition is asked before each step, so one that already holds costs no frame, and
        // once more after the loop so that the last frame's effect still counts.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            for (Machine* m : running) m->world.step(1);
            // The pause is real time, which loopback traffic needs between frames. It makes 500
            // frames last at least a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (done()) return true;
        // This marks the test as failed but does not end it. Callers that cannot go on without the
        // result wrap the call in ASSERT_TRUE.
        ADD_FAILURE() << what << " never happened in " << frames << " frames";
        return false;
    }
    // Host makes a lobby; guest finds it through the folder and joins.
    std::uint64_t hostAndJoin() {
        // With the host and one guest in it, the lobby made here is full. The test with a third
        // machine relies on that.
        EXPECT_TRUE(host.store->createLobby(1, 2));
        until({&host}, [&] { return host.events->count("lobby_created") == 1; }, 50, "lobby_created");
        const std::uint64_t lobby = LobbyOf(*host.events->last("lobby_created"));
        // The guest knows only the persona name, not the lobby id. The answer is an invitation
        // that carries the id, and joining is a separate call below.
        guest.store->joinUserWhenListed("HOST");
        until({&host, &guest}, [&] { return guest.events->count("lobby_join_requested") == 1; }, 100,
              "the invitation");
        EXPECT_EQ(LobbyOf(*guest.events->last("lobby_join_requested")), lobby);
        guest.store->joinLobby(lobby);
        // Both worlds are stepped, because asking and answering each happen in a machine's own
        // frames.
        until({&host, &guest}, [&] { return guest.events->count("lobby_joined") == 1; }, 500, "lobby_joined");
        return lobby;
    }

    // Declared before the machines, so the folder is there when they start and is removed only
    // after they are gone.
    testing_support::TempDir dir;
    Machine host{dir.path(), 1111, "HOST"};
    Machine guest{dir.path(), 2222, "guest"};
};

}  // namespace

TEST_F(LobbiesTest, AJoinerIsListedBeforeItsPacketsWhichArriveWholeInOrderWithTheirSender) {
    ASSERT_TRUE(host.store->started() && guest.store->started());
    const std::uint64_t lobby = hostAndJoin();
    // The default is false, so an answer without the field counts as a failure. The refusal test
    // uses true for the same reason.
    EXPECT_TRUE(guest.events->last("lobby_joined")->value("success", false));
    EXPECT_EQ(host.events->count("lobby_joined"), 0);  // the creator hears only lobby_created
    // Both sides have to agree on the list: the owner at index 0, the joiner after it.
    for (Machine* m : {&host, &guest}) {
        EXPECT_EQ(m->store->lobbyId(), lobby);
        EXPECT_EQ(m->store->lobbyOwner(), 1111u);
        ASSERT_EQ(m->store->lobbyMemberCount(), 2);
        EXPECT_EQ(m->store->lobbyMember(0), 1111u);
        EXPECT_EQ(m->store->lobbyMember(1), 2222u);
    }
    // A persona name is answered at once and posted a frame later.
    const int named = host.events->count("user_persona_name");
    EXPECT_EQ(host.store->personaName(2222), "guest");
    EXPECT_EQ(host.events->count("user_persona_name"), named);
    host.world.step(1);
    ASSERT_EQ(host.events->count("user_persona_name"), named + 1);
    EXPECT_EQ(host.events->last("user_persona_name")->value("persona_name", ""), "guest");
    EXPECT_EQ(host.events->last("user_persona_name")->value("steamid", 0ull), 2222u);

    // Three packets each way: one byte, the largest, and one between.
    std::vector<std::vector<std::uint8_t>> sent;
    for (std::size_t size : {1u, 1024u, 300u}) {
        std::vector<std::uint8_t> p(size);
        // The bytes count up from the size cut to one byte, and wrap at 256: size 1 starts at 1,
        // 1024 at 0 and 300 at 44. The first bytes differ, so packets that changed places would
        // show.
        std::iota(p.begin(), p.end(), static_cast<std::uint8_t>(size));
        sent.push_back(p);
        EXPECT_TRUE(guest.store->sendPacket(1111, p, 2));
        EXPECT_TRUE(host.store->sendPacket(2222, p, 2));
    }
    for (Machine* to : {&host, &guest}) {
        const std::uint64_t from = to == &host ? 2222u : 1111u;
        for (const auto& want : sent) {
            std::size_t size = 0;
            // Waiting only tells the size and leaves the packet in place for the read that
            // follows.
            ASSERT_TRUE(until({&host, &guest}, [&] { return to->store->packetWaiting(size); }, 500, "a packet"));
            EXPECT_EQ(size, want.size());
            std::vector<std::uint8_t> buf(1024);
            std::uint64_t sender = 0;
            ASSERT_TRUE(to->store->readPacket(buf, size, sender));
            // The buffer has room for the largest packet, so it is cut to the size read before the
            // two are compared.
            buf.resize(size);
            EXPECT_EQ(buf, want);
            EXPECT_EQ(sender, from);
        }
    }
    // A small buffer takes what fits, and the true size is told.
    guest.store->sendPacket(1111, std::vector<std::uint8_t>(200, 7), 2);
    std::size_t size = 0;
    ASSERT_TRUE(until({&host, &guest}, [&] { return host.store->packetWaiting(size); }, 500, "the long packet"));
    std::vector<std::uint8_t> small(128);
    std::uint64_t sender = 0;
    ASSERT_TRUE(host.store->readPacket(small, size, sender));
    EXPECT_EQ(size, 200u);
    // Nothing past 1 KiB, to oneself or to a user outside the lobby.
    EXPECT_FALSE(guest.store->sendPacket(1111, std::vector<std::uint8_t>(1025), 2));
    EXPECT_FALSE(guest.store->sendPacket(2222, std::vector<std::uint8_t>(4), 2));
    EXPECT_FALSE(host.store->sendPacket(3333, std::vector<std::uint8_t>(4), 2));
}

TEST_F(LobbiesTest, AFullLobbyRefusesAThirdAndItsPacketsGoNowhere) {
    const std::uint64_t lobby = hostAndJoin();
    Machine third(dir.path(), 3333, "third");
    third.store->joinLobby(lobby);
    ASSERT_TRUE(until({&host, &guest, &third}, [&] { return third.events->count("lobby_joined") == 1; }, 500,
                      "the third's answer"));
    EXPECT_FALSE(third.events->last("lobby_joined")->value("success", true));
    EXPECT_EQ(host.store->lobbyMemberCount(), 2);
    // A refusal leaves the third in no lobby at all, so even the owner, whose id it knows, is
    // nobody it can send to.
    EXPECT_EQ(third.store->lobbyMemberCount(), 0);
    EXPECT_FALSE(third.store->sendPacket(1111, std::vector<std::uint8_t>(4), 2));
}

TEST_F(LobbiesTest, ASilentMemberIsGoneWithinTwoSecondsAndTheOldestLeftOwns) {
    struct Case {
        const char* what;
        bool hostFallsSilent;
    };
    for (const Case c : {Case{"the joiner falls silent", false}, Case{"the owner falls silent", true}}) {
        SCOPED_TRACE(c.what);
        // Each case has its own pair of machines. The fixture's host and guest exist too, under
        // the same ids, but this test neither steps them nor has them make a lobby.
        Machine h(dir.path(), 1111, "HOST"), g(dir.path(), 2222, "guest");
        ASSERT_TRUE(h.store->createLobby(1, 2));
        h.world.step(1);
        const std::uint64_t lobby = h.store->lobbyId();
        g.store->joinLobby(lobby);
        ASSERT_TRUE(until({&h, &g}, [&] { return g.events->count("lobby_joined") == 1; }, 500, "joined"));
        // Falling silent means no longer being stepped. The other store stays in memory and says
        // no goodbye, so the one left has to notice by itself.
        Machine& alive = c.hostFallsSilent ? g : h;
        const auto start = std::chrono::steady_clock::now();
        // 1500 frames of at least 2 ms come to three seconds or more, so a removal that is
        // somewhat late fails on the time below and not on the frame count.
        ASSERT_TRUE(until({&alive}, [&] { return alive.store->lobbyMemberCount() == 1; }, 1500, "the silent one's end"));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LE(took, std::chrono::seconds(2));
        // If the owner fell silent, 2222 takes over from 1111. The lobby keeps its id through the
        // change.
        EXPECT_EQ(alive.store->lobbyOwner(), alive.store->userId());
        EXPECT_EQ(alive.store->lobbyId(), lobby);
        // The one that stays lists the lobby as its own, where a later member finds it.
        EXPECT_TRUE(std::filesystem::exists(dir.path() / (std::to_string(alive.store->userId()) + ".lobby")));
    }
}

TEST(StoreLobbiesSettings, OnOnlyWithAStoreSectionAndBoundWhereItSays) {
    struct Case {
        const char* what;
        const char* ini;  // null: no file
        // These two differ in the last row: a bind address that cannot be used still gives a
        // service object, but one that has not started.
        bool made, started;
        const char* logged;
    };
    const Case cases[] = {
        {"no file", nullptr, false, false, nullptr},
        {"no store section", "[analytics]\ngameKey=x\n", false, false, nullptr},
        {"store section", "[store]\nrendezvous=rv\n", true, true, nullptr},
        {"a bind address that is none", "[store]\nbind=not-an-address\n", true, false, "not an address to bind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the world is built and the settings are read.
        if (c.ini) std::ofstream(dir.path() / "services.ini") << c.ini;
        auto o = testing_support::HeadlessOptions();
        o.dataDir = dir.path();
        engine::World w(o);
        auto lobbies = LocalLobbies::FromSettings(w, LocalAccount(7, "solo"));
        ASSERT_EQ(lobbies != nullptr, c.made);
        // Null is the right answer for the rows without a store section, and there is nothing more
        // to ask of it.
        if (!lobbies) continue;
        EXPECT_EQ(lobbies->started(), c.started);
        if (c.logged) {
            EXPECT_TRUE(w.log().contains(c.logged));
        }
        if (!c.started) {
            // A service that did not start answers false to a new lobby.
            EXPECT_FALSE(lobbies->createLobby(1, 2));
            continue;
        }
        // The folder named in the settings, under the data folder, holds the listing.
        ASSERT_TRUE(lobbies->createLobby(1, 2));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "rv" / "7.lobby"));
        // The only member leaves, and the listing goes with it in the same call, with no frame
        // stepped.
        lobbies->leaveLobby();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "rv" / "7.lobby"));
    }
}
