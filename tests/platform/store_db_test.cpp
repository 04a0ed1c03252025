// The services' database: ranked boards, a damaged file, writers killed mid-write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "platform/local_services.h"
#include "platform/store_db.h"
#include "support/child_process.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::BoardFilter;
using platform::BoardRow;
using platform::StoreDb;
using platform::StoreSnapshot;
using testing_support::TempDir;

// Turns the answer by callback into a plain return value. The callback refers to the local
// promise, which is valid because get holds the function here until the snapshot has arrived.
StoreSnapshot Load(StoreDb& db) {
    std::promise<StoreSnapshot> p;
    auto f = p.get_future();
    db.load([&](StoreSnapshot s) { p.set_value(std::move(s)); });
    return f.get();
}

// One whole start and end: the database is closed again before the snapshot is returned.
StoreSnapshot Open(const fs::path& dir) {
    StoreDb db(dir, "tester");
    return Load(db);
}

// Gives "ok" for a sound file and SQLite's own words or "cannot open" otherwise. No flag for
// creating is passed, so a missing file is an error and not a new empty database. Opening for
// writing lets SQLite first recover what a killed writer left behind.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The answer was copied into the string before this, since the column's text is gone once
        // the statement is finalized.
        sqlite3_finalize(s);
    }
    // Called even after a failed open, because SQLite usually hands out a handle then too, and it
    // has to be released.
    sqlite3_close(db);
    return answer;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A world over a temporary folder with the shipped services and their database.
struct ServicesWorld {
    ServicesWorld() { start(); }
    // Also serves as a restart over the same folder. The services go before the world they were
    // built on, and both go before the new ones open the same database.
    void start() {
        services = {};
        world.reset();
        auto o = testing_support::HeadlessOptions();
        o.dataDir = dir.path();
        world = std::make_unique<engine::World>(o);
        services = platform::MakeLocalServices(*world);
        // Waits for the database, so that the account and the statistics are loaded before a test
        // asks for them.
        store().settle();
    }
    platform::LocalStore& store() { return dynamic_cast<platform::LocalStore&>(*services.store); }
    platform::LocalGameServices& mobile() { return dynamic_cast<platform::LocalGameServices&>(*services.gameServices); }
    // The events answered so far, after the database has done what was asked.
    std::vector<engine::AsyncEvent> answers() {
        store().settle();
        return world->async().drain();
    }
    // Declared first and so removed last, after the services have closed their files in it.
    TempDir dir;
    std::unique_ptr<engine::World> world;
    platform::Services services;
};

nlohmann::json Entries(const engine::AsyncEvent& e) {
    // The rows arrive as JSON text inside the event's JSON, so they have to be parsed a second
    // time.
    return nlohmann::json::parse(e.data.at("entries").get<std::string>()).at("entries");
}

}  // namespace

TEST(ServicesDb, TheAccountStatisticsAndAchievementsLastAcrossRuns) {
    ServicesWorld s;
    auto& store = s.store();
    ASSERT_TRUE(store.statsReady());
    const std::uint64_t id = store.userId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(store.personaName(), platform::LoginName());
    // Configured names are defined from 0; others are not the store's.
    EXPECT_TRUE(store.hasStat("stat_total_kills"));
    EXPECT_EQ(store.statInt("stat_total_kills"), 0);
    EXPECT_FALSE(store.hasStat("stat_no_such"));
    EXPECT_FALSE(store.setStatInt("stat_no_such", 3));
    // Starts as true, so the false seen after the call must have been written by it.
    bool got = true;
    EXPECT_TRUE(store.achievement("50combo", got));
    EXPECT_FALSE(got);
    EXPECT_FALSE(store.achievement("a_no_such", got));

    EXPECT_TRUE(store.setStatInt("stat_total_kills", 41));
    EXPECT_TRUE(store.setStatInt("stat_launch_times", 3));
    EXPECT_TRUE(store.setAchievement("a_bloons"));
    store.setStatInt("stat_deaths", 9);  // set, never stored: gone with the run
    // Takes the values as they are at this call. stat_deaths is 9 now and becomes 10 only
    // afterwards, so the next run reads 9.
    store.storeStats();
    store.setStatInt("stat_deaths", 10);
    // The writes are done in the background. The count of failed ones is final only after this
    // wait.
    store.settle();
    EXPECT_EQ(store.failedWrites(), 0);

    s.start();
    auto& again = s.store();
    EXPECT_EQ(again.userId(), id);
    EXPECT_EQ(again.statInt("stat_total_kills"), 41);
    EXPECT_EQ(again.statInt("stat_launch_times"), 3);
    EXPECT_EQ(again.statInt("stat_deaths"), 9);
    EXPECT_TRUE(again.achievement("a_bloons", got));
    EXPECT_TRUE(got);
    // With true the achievements are cleared along with the statistics, as a_bloons shows after
    // the next start.
    EXPECT_TRUE(again.resetAllStats(true));
    again.settle();
    s.start();
    EXPECT_EQ(s.store().statInt("stat_total_kills"), 0);
    EXPECT_TRUE(s.store().achievement("a_bloons", got));
    EXPECT_FALSE(got);
}

TEST(ServicesDb, BoardsRankOneBetterRowPerAccount) {
    TempDir dir;
    StoreDb db(dir.path(), "me");
    const std::uint64_t me = Load(db).account.id;
    // Fourteen other accounts with 10, 20, ... 140; the player posts 55 then a worse 30.
    for (int i = 1; i <= 14; ++i) db.postScore("kills", 1000 + i, "P" + std::to_string(i), i * 10, false, i);
    db.postScore("kills", me, "me", 55, false, 100);
    // 30 is below the stored 55 on a board where the highest score wins, so the row stays at 55.
    db.postScore("kills", me, "me", 30, false, 101);
    // The race: the lowest time above 0 wins, a 0 is no time.
    db.postScore("race", me, "me", 9000, true, 1);
    db.postScore("race", me, "me", 12000, true, 2);
    db.postScore("race", me, "me", 0, true, 3);
    db.postScore("race", 1001, "P1", 8000, true, 4);

    struct Case {
        const char* what;
        platform::BoardQuery q;
        std::vector<int> ranks;
        std::vector<std::int64_t> scores;
    };
    using platform::BoardRange;
    // Nine of the fourteen other scores, 60 to 140, beat 55, so the player ranks 10th. The offsets
    // -4 to 5 around that give ranks 6 to 15, and 15 is the last row there is.
    const Case cases[] = {
        {"top 10", {"kills", BoardRange::Top, 1, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {140, 130, 120, 110, 100, 90, 80, 70, 60, 55}},
        {"around me (rank 10)", {"kills", BoardRange::AroundMe, -4, 5}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {90, 80, 70, 60, 55, 50, 40, 30, 20, 10}},
        {"mine", {"kills", BoardRange::Mine}, {10}, {55}},
        {"race", {"race", BoardRange::Top, 1, 10, true}, {1, 2}, {8000, 9000}},
        {"a board nobody posted to", {"none", BoardRange::AroundMe, -4, 5}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<std::vector<BoardRow>> p;
        auto f = p.get_future();
        db.download(c.q, me, [&](bool ok, std::vector<BoardRow> rows) {
            // A board without any rows is no error: the answer is still ok, with an empty list.
            EXPECT_TRUE(ok);
            p.set_value(std::move(rows));
        });
        const auto rows = f.get();
        std::vector<int> ranks;
        std::vector<std::int64_t> scores;
        for (const BoardRow& r : rows) {
            ranks.push_back(r.rank);
            scores.push_back(r.score);
        }
        EXPECT_EQ(ranks, c.ranks);
        EXPECT_EQ(scores, c.scores);
    }
}

TEST(ServicesDb, StoreDownloadsAnswerInALaterFrameAsStoreEvents) {
    ServicesWorld s;
    auto& store = s.store();
    ASSERT_TRUE(store.uploadScore("lead_pigvs100_201902", 61000));
    ASSERT_TRUE(store.uploadScore("lead_pigvs100_201902", 75000));  // worse: the row keeps 61000
    // The number returned here comes back in the event, which ties an answer to its request.
    const int id = store.downloadScores("lead_pigvs100_201902", BoardFilter::Friends);
    const auto events = s.answers();
    // Two uploads and one download, answered in the order they were asked, so the download at
    // index 2 already sees both uploads.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, engine::AsyncKind::Steam);
    EXPECT_EQ(events[0].data.at("event_type"), "leaderboard_uploaded");
    EXPECT_EQ(events[0].data.at("success"), true);
    EXPECT_EQ(events[2].data.at("event_type"), "leaderboard_downloaded");
    EXPECT_EQ(events[2].data.at("id"), id);
    const auto rows = Entries(events[2]);
    // Only the player has posted, and two posts by one account make one row. The call does not say
    // which way the board is ranked, yet the lower 61000 stays.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("rank"), 1);
    EXPECT_EQ(rows[0].at("score"), 61000);
    EXPECT_EQ(rows[0].at("name"), store.personaName());
}

TEST(ServicesDb, MobileSignInIsRememberedAndItsDailyBoardForgetsOldPosts) {
    ServicesWorld s;
    std::int64_t now = 1'000'000;
    // Takes everything out of the queue and gives the sign-in's result. No answer at all gives -1,
    // which matches neither a yes nor a no.
    auto signInAnswer = [&] {
        for (const auto& e : s.answers())
            if (e.data.at("type") == "GooglePlayServices_SignIn") return e.data.at("isAuthenticated").get<int>();
        return -1;
    };
    s.mobile().signIn();
    EXPECT_EQ(signInAnswer(), 0);  // never signed in here
    // This belongs to the service object, so the restart below ends it, and the interactive
    // sign-in after that goes through.
    s.mobile().setSignInRefused(true);
    s.mobile().signInInteractive();
    EXPECT_EQ(signInAnswer(), 0);  // a failed yes is not remembered
    s.start();
    s.mobile().signIn();
    EXPECT_EQ(signInAnswer(), 0);
    s.mobile().signInInteractive();
    EXPECT_EQ(signInAnswer(), 1);
    s.start();
    // The clock reads `now` through a reference, so raising the variable moves the service's time.
    s.mobile().setClock([&] { return now; });
    s.mobile().signIn();
    EXPECT_EQ(signInAnswer(), 1);  // silent, after the earlier yes
    ASSERT_TRUE(s.mobile().signedIn());

    const std::string board = "BBlead01forest";
    s.mobile().submitScore(board, 80);
    now += 25 * 60 * 60;  // a day and an hour later
    s.mobile().submitScore(board, 12);
    s.mobile().submitScore("not_a_board", 12);
    // True asks for the scores around the player and false for the top ones. The two are answered
    // by events of different types.
    s.mobile().loadScores(board, true, platform::GameServices::kDaily, 5);
    s.mobile().loadScores(board, false, platform::GameServices::kAllTime, 5);
    // Answers come in any order: each is found by its type and board.
    std::map<std::string, std::vector<nlohmann::json>> byKind;
    // The sign-in's answer was already taken out above, so the events left are about boards and
    // carry a leaderboardId.
    for (const auto& e : s.answers())
        byKind[e.data.at("type").get<std::string>() + " " + e.data.at("leaderboardId").get<std::string>()].push_back(e.data);
    const auto& submits = byKind["GooglePlayServices_Leaderboard_SubmitScore " + board];
    ASSERT_EQ(submits.size(), 2u);
    EXPECT_EQ(submits[0].at("success"), true);
    EXPECT_EQ(submits[1].at("success"), true);
    ASSERT_EQ(byKind["GooglePlayServices_Leaderboard_SubmitScore not_a_board"].size(), 1u);
    EXPECT_EQ(byKind["GooglePlayServices_Leaderboard_SubmitScore not_a_board"][0].at("success"), false);
    const auto& around = byKind["GooglePlayServices_Leaderboard_LoadPlayerCenteredScores " + board];
    const auto& top = byKind["GooglePlayServices_Leaderboard_LoadTopScores " + board];
    ASSERT_EQ(around.size(), 1u);
    ASSERT_EQ(top.size(), 1u);
    const auto daily = nlohmann::json::parse(around[0].at("data").get<std::string>());
    ASSERT_EQ(daily.size(), 1u);
    // The 80 is 25 hours old and out of the daily list, so 12 leads there. The later, lower 12
    // must therefore be kept for the day although it does not change the all-time 80.
    EXPECT_EQ(daily[0].at("displayScore"), "12");
    const auto allTime = nlohmann::json::parse(top[0].at("data").get<std::string>());
    ASSERT_EQ(allTime.size(), 1u);
    EXPECT_EQ(allTime[0].at("displayScore"), "80");
    EXPECT_EQ(allTime[0].at("scoreHolderDisplayName"), platform::LoginName());
}

TEST(ServicesDb, ADamagedFileIsSetAsideAndTheLastGoodStartsCopyTakesItsPlace) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    // An SQLite file begins with a header of 100 bytes, just what the first case overwrites. The
    // last case leaves everything before byte 4096 alone, so the header stays readable and the
    // damage lies further in.
    const Case cases[] = {
        {"garbled header", [](std::string b) { return std::string(100, 'x') + b.substr(100); }},
        {"text in its place", [](std::string) { return std::string("[total]\nstat_total_kills=5\n"); }},
        {"garbled pages", [](std::string b) {
             for (std::size_t i = 4096; i < b.size(); i += 7) b[i] = static_cast<char>(0xA5);
             return b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::uint64_t id = 0;
        {
            // The inner block closes the database, so the 7 is written before the file is opened
            // again.
            StoreDb db(dir.path(), "me");
            id = Load(db).account.id;
            db.setStats({{"stat_total_kills", 7}});
        }
        ASSERT_TRUE(Open(dir.path()).open);  // a good start: the copy holds the 7
        {
            StoreDb db(dir.path(), "me");
            Load(db);
            db.setStats({{"stat_total_kills", 8}});  // after the copy: lost with the damage
        }
        const fs::path file = dir.path() / StoreDb::kFile;
        const std::string damaged = c.damage(ReadFile(file));
        // Replaces the whole file. The damaged bytes are kept in `damaged` for comparison with the
        // file set aside.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;

        const StoreSnapshot snap = Open(dir.path());
        ASSERT_TRUE(snap.open);
        EXPECT_NE(snap.repaired.find("corrupt-1"), std::string::npos) << snap.repaired;
        // The id has to be the first one: a new database with a new account would lose the
        // player's rows on the boards.
        EXPECT_EQ(snap.account.id, id);
        // 7 shows that the copy from the good start was used. The 8 was written after it.
        EXPECT_EQ(snap.stats.at("stat_total_kills"), 7);
        // The damaged file is kept byte for byte under its new name and not deleted.
        EXPECT_EQ(ReadFile(dir.path() / (std::string(StoreDb::kFile) + ".corrupt-1")), damaged);
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

// --- writers killed at random moments ---

namespace {

// Tells the child which folder to write in. In an ordinary run it is not set, and the child's test
// skips itself.
constexpr const char* kChildDirVar = "BB_STORE_KILL_DIR";
constexpr int kAckFd = 3;
constexpr const char* kBoard = "lead_forest_201901";

}  // namespace

// Run only as the child of the test below: each round sets two statistics and posts a score,
// telling the parent the round once both are committed.
TEST(StoreKill, ChildWritesInALoop) {
    const char* dir = std::getenv(kChildDirVar);
    if (!dir) GTEST_SKIP() << "only run by StoreKill.EveryCommittedWriteSurvivesTheKill";
    StoreDb db(dir, "child");
    const StoreSnapshot snap = Load(db);
    ASSERT_TRUE(snap.open);
    const auto it = snap.stats.find("stat_total_kills");
    // Goes on from the stored number, so the values keep rising over all rounds in one folder. The
    // loop has no end of its own: it runs until the kill or until a write fails.
    for (std::int64_t n = (it == snap.stats.end() ? 0 : it->second) + 1;; ++n) {
        std::promise<bool> stats, post;
        // Both statistics get the same number in one call, so different numbers after the kill
        // would mean that half a transaction was kept.
        db.setStats({{"stat_total_kills", n}, {"stat_deaths", n}}, [&](bool ok) { stats.set_value(ok); });
        db.postScore(kBoard, snap.account.id, "child", n, false, n, [&](bool ok) { post.set_value(ok); });
        if (!stats.get_future().get() || !post.get_future().get()) return;
        // Sent only after both commits were reported, so a number the parent has read must be in
        // the file. The raw bytes are read back as the same 64-bit type.
        if (::write(kAckFd, &n, sizeof n) != sizeof n) return;
    }
}

namespace {

// One start and kill of the child in one folder. Returns empty text when all is well and otherwise
// says what went wrong. `last` carries the number reached from round to round.
std::string KillRound(const fs::path& dir, std::mt19937& random, std::int64_t& last) {
    const testing_support::Child c = testing_support::SpawnTestChild(
        "StoreKill.ChildWritesInALoop", kChildDirVar, dir.string(), kAckFd);
    if (c.acks < 0) return "the child did not start";
    const auto killed = testing_support::KillAtRandom<std::int64_t>(c, random, 20000);
    const std::int64_t acked = killed.last;
    // Without a single acknowledged write the round would prove nothing, so that is a failure too.
    if (acked < 0) return "the child never wrote";
    if (!killed.bySignal) return "the child ended on its own";

    // Asked before StoreDb opens the file, because StoreDb repairs a damaged one and would hide
    // what the kill had done.
    const std::string check = IntegrityCheck(dir / StoreDb::kFile);
    if (check != "ok") return "integrity check: " + check;
    StoreDb db(dir, "parent");
    const StoreSnapshot snap = Load(db);
    if (!snap.open) return "does not open";
    // A kill must leave a file that opens as it is. A repair would bring back an older copy and
    // lose committed writes.
    if (!snap.repaired.empty()) return "was repaired: " + snap.repaired;
    const std::int64_t kills = snap.stats.count("stat_total_kills") ? snap.stats.at("stat_total_kills") : -1;
    const std::int64_t deaths = snap.stats.count("stat_deaths") ? snap.stats.at("stat_deaths") : -1;
    if (kills != deaths) return "half a transaction: " + std::to_string(kills) + " and " + std::to_string(deaths);
    // What was reported committed is there; at most the write under way besides.
    if (kills != acked && kills != acked + 1)
        return "statistics at " + std::to_string(kills) + ", committed " + std::to_string(acked);
    std::promise<std::vector<BoardRow>> rows;
    db.download({kBoard, platform::BoardRange::Mine}, snap.account.id, [&](bool, std::vector<BoardRow> r) { rows.set_value(std::move(r)); });
    const auto mine = rows.get_future().get();
    // The score may be one above the acknowledged number, for the same reason as the statistics.
    if (mine.size() != 1 || mine[0].score < acked) return "the board lost a committed post";
    if (kills < last) return "went back from " + std::to_string(last);
    last = kills;
    return {};
}

}  // namespace

TEST(StoreKill, EveryCommittedWriteSurvivesTheKill) {
    constexpr int kLanes = 4, kRoundsPerLane = 50;
    // Each lane has its own folder and its own entry in `last`, so lanes running side by side
    // share neither a database nor a counter.
    TempDir dirs[kLanes];
    std::int64_t last[kLanes] = {};
    const auto failure = testing_support::RunLanes(kLanes, kRoundsPerLane, 20270105, [&](int lane, std::mt19937& random) {
        return KillRound(dirs[lane].path(), random, last[lane]);
    });
    for (int lane = 0; lane < kLanes; ++lane) {
        SCOPED_TRACE("folder " + std::to_string(lane));
        EXPECT_EQ(failure[lane], "");
        // Each round that passes has at least one acknowledged write and begins one above the
        // stored number, so 50 rounds have to bring a folder to 50 or more.
        EXPECT_GE(last[lane], kRoundsPerLane);
    }
}
