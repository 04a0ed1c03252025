#pragma once
// The database the local store and the local mobile services keep their state in:
// "services.sqlite" in the user data folder. Every statement runs on one worker thread, in
// the order asked; a caller never waits on the disk, it hands a job with a callback that the
// worker runs with the result. Writes are transactions with bound parameters.
//
// At every open the file is checked. A damaged one is set aside as "services.sqlite.corrupt-N"
// (never deleted) and the copy taken at the last good open, "services.sqlite.good", takes its
// place; a good open takes a fresh copy.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The one local account: the store's persona and the mobile service's player.
struct StoreAccount {
    std::uint64_t id = 0;
    std::string name;
    bool signedInBefore = false;  // an interactive mobile sign-in has succeeded here
};

// What an open reads.
struct StoreSnapshot {
    bool open = false;
    StoreAccount account;
    std::map<std::string, std::int64_t> stats;
    std::set<std::string> achievements;  // the unlocked ones
    std::string repaired;                // what the open did to a damaged file, "" when nothing
};

struct BoardRow {
    int rank = 0;
    std::uint64_t account = 0;
    std::string name;
    std::int64_t score = 0;
};

enum class BoardRange { Top, AroundMe, Mine };

struct BoardQuery {
    std::string board;
    BoardRange range = BoardRange::Top;
    int first = 1, last = 10;            // ranks for Top; offsets from the own rank for AroundMe
    bool lowestWins = false;             // the lowest value above 0 ranks first
    std::optional<std::int64_t> since;   // only posts from this time on (seconds), each account's best
};

class StoreDb {
public:
    static constexpr const char* kFile = "services.sqlite";
    static constexpr const char* kGoodCopy = "services.sqlite.good";

    // Starts the worker and queues the open. `login` names a new account.
    StoreDb(std::filesystem::path folder, std::string login);
    ~StoreDb();  // what was queued runs first
    StoreDb(const StoreDb&) = delete;
    StoreDb& operator=(const StoreDb&) = delete;

    // Each answers on the worker: true once committed.
    using Done = std::function<void(bool)>;
    // What the open read, the account as it stands.
    void load(std::function<void(StoreSnapshot)> done);
    void setStats(std::map<std::string, std::int64_t> values, Done done = {});
    void resetStats(bool achievementsToo, Done done = {});
    void setAchievement(std::string id, Done done = {});
    void rememberSignIn(Done done = {});
    // Keeps the account's better value on the board (see BoardQuery::lowestWins) and the post
    // itself, at `when` (seconds), for the spans.
    void postScore(std::string board, std::uint64_t account, std::string name, std::int64_t value,
                   bool lowestWins, std::int64_t when, Done done = {});
    // Ranked rows; `ok` false when the database is not open.
    void download(BoardQuery query, std::uint64_t account,
                  std::function<void(bool ok, std::vector<BoardRow>)> done);

    // Waits until every job queued so far has run (exit and tests).
    void drain();

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform
