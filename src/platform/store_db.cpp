/*
 * Keeps one SQLite connection on a worker thread and turns each load, write and download into a
 * queued closure that runs its statements there, then hands the result to its callback. The
 * constructor queues the open first, so later jobs find either a checked database or a null `db`;
 * with null, `Transaction` and `download` report false and `load` hands back the open's own
 * snapshot. Writes go through `Transaction`, and ranks are worked out in SQL at download time
 * rather than stored. The mutex covers only the queue and its flags; the connection needs no lock
 * because jobs never overlap.
 */
#include "platform/store_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Runs at every open, so each statement must do nothing when its table or index is already there.
// `account` can hold one row, as the CHECK pins its key to 1. `board` holds one row per board and
// player, while `posts` has no key and gains a row with each stored post. Ids are TEXT because an
// SQLite integer is signed 64-bit and the ids are unsigned.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS account(
    key INTEGER PRIMARY KEY CHECK (key = 1),
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    signed_in INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS stats(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS board(
    board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL,
    PRIMARY KEY (board, player));
CREATE TABLE IF NOT EXISTS posts(
    board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS posts_by_time ON posts(board, at);
)";

// A prepared statement; parameters are always bound, never written into the text.
class Stmt {
public:
    // Failure is sticky: once preparing, binding or stepping fails, `ok_` stays false, later binds
    // are skipped and `row()` returns false, so a chain needs checking only at its end. Only the
    // first statement in `sql` is compiled.
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as `IdText(id)` may be
        // gone before the statement is stepped.
        ok_ = ok_ && sqlite3_bind_text(stmt_, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                         SQLITE_OK;
        return *this;
    }
    Stmt& bind(int at, std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, at, value) == SQLITE_OK;
        return *this;
    }
    // True while a row is there; check done() for how it ended.
    bool row() {
        // Callers must stop at the first false: stepping a finished statement again would start it
        // over.
        if (!ok_) return false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        ok_ = rc == SQLITE_DONE;
        return false;
    }
    bool run() {
        while (row()) {
        }
        return ok_;
    }
    bool ok() const { return ok_; }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        // SQLite owns these bytes and may free them at the next step, hence the copy. A NULL
        // column reads as an empty string.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs `body` in one transaction: all of it is committed, or none.
template <class Body>
bool Transaction(sqlite3* db, Body&& body) {
    // IMMEDIATE takes the write lock at the start, so waiting for another connection happens here
    // and not halfway through the body. A body must not call `Transaction` itself, because SQLite
    // refuses a BEGIN inside a transaction.
    if (!db || !Exec(db, "BEGIN IMMEDIATE")) return false;
    if (body() && Exec(db, "COMMIT")) return true;
    // Also reached when COMMIT fails, which can leave the transaction open; without the rollback
    // the next BEGIN would fail.
    Exec(db, "ROLLBACK");
    return false;
}

std::string IdText(std::uint64_t id) { return std::to_string(id); }

// Gives 0 for text with no leading number or one too large for 64 bits. `readAccount` treats 0 as
// no account, so 0 must never be handed out as an id.
std::uint64_t IdOf(const std::string& text) {
    try {
        return std::stoull(text);
    } catch (...) {
        return 0;
    }
}

// The files that belong to the database beside the main one.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

fs::path With(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

// Moves the damaged file and its companions to NAME.corrupt-N (the first free N).
bool SetAside(const fs::path& file, std::string& said) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        const fs::path aside = With(file, ".corrupt-" + std::to_string(n));
        // A rename can replace an existing file, so taken numbers are skipped: with .corrupt-1
        // present, the file becomes .corrupt-2.
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) return false;
        // A journal left behind would be applied by SQLite to whichever database next takes the
        // main name. A companion that can't be moved doesn't change the result.
        for (const char* c : kCompanions)
            if (fs::exists(With(file, c), ec)) fs::rename(With(file, c), With(aside, c), ec);
        said = "set aside as " + aside.filename().string();
        return true;
    }
    return false;
}

}  // namespace

struct StoreDb::Worker {
    Worker(fs::path dir, std::string login) : folder(std::move(dir)), loginName(std::move(login)) {
        // Started in the body, once the members `run()` uses have been initialised.
        thread = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // The join comes before the close because remaining jobs still use `db`. It also means a
        // callback must not destroy the `StoreDb`, as the worker can't join itself.
        thread.join();
        if (db) sqlite3_close(db);
    }

    void queue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

    void drain() {
        std::unique_lock lock(mutex);
        // `busy` is needed because a job leaves the queue before it runs. Calling this from a
        // callback would wait forever, since that job keeps `busy` set.
        idle.wait(lock, [&] { return jobs.empty() && !busy; });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // `stop` alone doesn't end the loop: the worker leaves only when the queue is empty
            // too, so jobs pending at destruction still run.
            if (jobs.empty()) break;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Unlocked while the job runs, so callers can queue without waiting and a callback may
            // queue more work. An exception leaving a job would end the process.
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }

    // --- opening ---

    enum class Opened { Good, Damaged, Unusable };

    // Sorts failures into two kinds: Damaged lets `open()` move the file away, Unusable leaves it
    // where it is, because a locked file or a full disk says nothing about its content. A missing
    // file is created empty and counts as Good.
    Opened tryOpen(const fs::path& file) {
        if (db) sqlite3_close(db);
        db = nullptr;
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // as well.
            sqlite3_close(handle);
            return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ? Opened::Damaged : Opened::Unusable;
        }
        sqlite3_busy_timeout(handle, 2000);
        // Keeps error codes to their primary values, which the comparisons below rely on.
        sqlite3_extended_result_codes(handle, 0);
        // A commit is on the disk before it is reported.
        Exec(handle, "PRAGMA synchronous = FULL");
        bool checked = false;
        {
            // Opening barely reads the file, so damage tends to show up here first. A sound
            // database gives the single row "ok"; otherwise the rows describe problems. The inner
            // scope finalizes the statement, without which `sqlite3_close` would refuse to close
            // the handle.
            Stmt check(handle, "PRAGMA quick_check");
            checked = check.row() && check.text(0) == "ok";
        }
        if (!checked || !Exec(handle, kSchema)) {
            // Read before the close, while the handle is still valid. When the check ran but
            // reported problems, there is no matching error code and the result falls through to
            // Damaged.
            const int err = sqlite3_errcode(handle);
            sqlite3_close(handle);
            return err == SQLITE_BUSY || err == SQLITE_READONLY || err == SQLITE_CANTOPEN || err == SQLITE_IOERR ||
                           err == SQLITE_PERM || err == SQLITE_FULL
                       ? Opened::Unusable
                       : Opened::Damaged;
        }
        db = handle;
        return Opened::Good;
    }

    // The copy the next damaged open goes back to, replaced whole.
    void takeGoodCopy() {
        // Built under a temporary name and renamed only when complete, so a failure midway leaves
        // the previous good copy in place. Failing here doesn't fail the open.
        const fs::path good = folder / kGoodCopy, temp = With(good, ".tmp");
        std::error_code ec;
        fs::remove(temp, ec);
        sqlite3* dest = nullptr;
        bool ok = sqlite3_open(temp.c_str(), &dest) == SQLITE_OK;
        if (ok) {
            sqlite3_backup* b = sqlite3_backup_init(dest, "main", db, "main");
            ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
            // Finish must run even after a failed step, so it stands before `&& ok`; it accepts
            // the null that a failed init returns.
            ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        }
        sqlite3_close(dest);
        if (ok) fs::rename(temp, good, ec);
        if (!ok || ec) fs::remove(temp, ec);
    }

    StoreSnapshot open() {
        StoreSnapshot snap;
        if (folder.empty()) return snap;
        const fs::path file = folder / kFile;
        Opened opened = tryOpen(file);
        if (opened == Opened::Damaged) {
            // If the damaged file can't be moved, nothing is opened or overwritten.
            if (!SetAside(file, snap.repaired)) return snap;
            std::error_code ec;
            if (fs::copy_file(folder / kGoodCopy, file, ec)) {
                snap.repaired += "; the copy of the last good start took its place";
                opened = tryOpen(file);
                if (opened == Opened::Damaged) {
                    std::string again;
                    SetAside(file, again);
                    snap.repaired += ", but it was damaged too and is " + again;
                    opened = tryOpen(file);
                }
            } else {
                snap.repaired += "; no copy of a good start, a new database was made";
                opened = tryOpen(file);
            }
        }
        if (opened != Opened::Good) return snap;
        if (!readAccount(snap.account)) {
            sqlite3_close(db);
            db = nullptr;
            return snap;
        }
        // Taken only after the account was read or made, so a restored copy brings the same
        // account id back.
        takeGoodCopy();
        snap.open = true;
        return snap;
    }

    bool readAccount(StoreAccount& account) {
        {
            Stmt s(db, "SELECT id, name, signed_in FROM account WHERE key = 1");
            if (s.row()) {
                account = {IdOf(s.text(0)), s.text(1), s.integer(2) != 0};
                if (account.id != 0) return true;
            }
        }
        std::random_device random;
        std::uint64_t id = 0;
        while (id == 0) id = (static_cast<std::uint64_t>(random()) << 32) ^ random();
        // `loginName` is used only for a new account; an existing row keeps its stored name.
        account = {id, loginName, false};
        return Transaction(db, [&] {
            return Stmt(db, "INSERT OR REPLACE INTO account(key, id, name, signed_in) VALUES (1, ?1, ?2, 0)")
                       .bind(1, IdText(id))
                       .bind(2, loginName)
                       .run() &&
                   Stmt(db, "INSERT OR REPLACE INTO players(id, name) VALUES (?1, ?2)")
                       .bind(1, IdText(id))
                       .bind(2, loginName)
                       .run();
        });
    }

    // --- downloads ---

    std::vector<BoardRow> ranked(const BoardQuery& q, std::uint64_t account, bool& ok) {
        // The texts are fixed; only the parameters vary.
        static constexpr const char* kAllTime =
            "WITH src AS (SELECT player, score, at FROM board WHERE board = ?1 AND (?2 = 0 OR score > 0)), ";
        static constexpr const char* kSpan =
            "WITH src AS (SELECT player, CASE WHEN ?2 THEN MIN(score) ELSE MAX(score) END AS score, MIN(at) AS at "
            "FROM posts WHERE board = ?1 AND at >= ?3 AND (?2 = 0 OR score > 0) GROUP BY player), ";
        // ROW_NUMBER gives ties different ranks: the earlier `at` goes first, then the player id
        // compared as text. Scores 50 at time 9, 50 at time 4 and 30 rank the time 4 row first,
        // time 9 second and 30 third.
        static constexpr const char* kRanked =
            "ranked AS (SELECT player, score, ROW_NUMBER() OVER "
            "(ORDER BY CASE WHEN ?2 THEN score ELSE -score END, at, player) AS rank FROM src) ";
        // An empty ?6 selects by rank range; otherwise only that player's row matches. Ids are
        // digits, so none equals the empty string.
        static constexpr const char* kRows =
            "SELECT r.rank, r.player, COALESCE(p.name, ''), r.score FROM ranked r "
            "LEFT JOIN players p ON p.id = r.player WHERE (?6 = '' AND r.rank BETWEEN ?4 AND ?5) OR r.player = ?6 "
            "ORDER BY r.rank";
        static constexpr const char* kMyRank = "SELECT rank FROM ranked WHERE player = ?6";
        // Tests whether `since` is set, not its value, so a `since` of 0 still reads `posts`.
        // Without it the kept bests in `board` are ranked.
        const std::string head = std::string(q.since ? kSpan : kAllTime) + kRanked;
        const std::int64_t since = q.since.value_or(0), lowest = q.lowestWins ? 1 : 0;
        const std::string me = IdText(account);
        auto bindCommon = [&](Stmt& s) { s.bind(1, q.board).bind(2, lowest).bind(3, since); };

        std::int64_t first = q.first, last = q.last;
        std::string only;  // one account's row
        if (q.range == BoardRange::Mine) {
            only = me;
        } else if (q.range == BoardRange::AroundMe) {
            Stmt s(db, (head + kMyRank).c_str());
            bindCommon(s);
            // ?6 is the highest parameter in either text, so SQLite has slots 1 to 6 and binding
            // one the text doesn't mention still succeeds.
            s.bind(4, std::int64_t{0}).bind(5, std::int64_t{0}).bind(6, me);
            if (!s.row()) {
                // No row without an error means the account isn't ranked here: an empty list with
                // `ok` true.
                ok = s.ok();
                return {};
            }
            const std::int64_t mine = s.integer(0);
            // With own rank 5 and offsets -2 to 2 the range is 3 to 7; with rank 1 it is clamped
            // to 1 to 3.
            first = std::max<std::int64_t>(1, mine + q.first);
            last = mine + q.last;
        }
        std::vector<BoardRow> rows;
        Stmt s(db, (head + kRows).c_str());
        bindCommon(s);
        s.bind(4, first).bind(5, last).bind(6, only);
        while (s.row())
            rows.push_back({static_cast<int>(s.integer(0)), IdOf(s.text(1)), s.text(2), s.integer(3)});
        ok = s.ok();
        return rows;
    }

    const fs::path folder;
    const std::string loginName;
    // Touched by jobs, and by the destructor after the join. Null whenever no usable database is
    // open.
    sqlite3* db = nullptr;  // the worker's only
    StoreSnapshot opened;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false, stop = false;
    std::thread thread;
};

StoreDb::StoreDb(fs::path folder, std::string login)
    : worker_(std::make_unique<Worker>(std::move(folder), std::move(login))) {
    worker_->queue([w = worker_.get()] { w->opened = w->open(); });
}

// Calls `done` untested, so it must hold a function, unlike the optional callbacks of the writes.
void StoreDb::load(std::function<void(StoreSnapshot)> done) {
    worker_->queue([w = worker_.get(), done = std::move(done)] {
        StoreSnapshot snap = w->opened;
        if (w->db) {
            // Read again because `rememberSignIn` may have changed the row since the open.
            w->readAccount(snap.account);
            snap.stats.clear();
            Stmt s(w->db, "SELECT name, value FROM stats");
            while (s.row()) snap.stats[s.text(0)] = s.integer(1);
            snap.achievements.clear();
            Stmt a(w->db, "SELECT id FROM achievements");
            while (a.row()) snap.achievements.insert(a.text(0));
        }
        done(std::move(snap));
    });
}

// Defined here, where `Worker` is complete, as `unique_ptr` needs that to delete it.
StoreDb::~StoreDb() = default;

void StoreDb::drain() { worker_->drain(); }

// Names missing from `values` keep their stored value; one failed insert undoes the whole set.
void StoreDb::setStats(std::map<std::string, std::int64_t> values, Done done) {
    worker_->queue([w = worker_.get(), values = std::move(values), done = std::move(done)] {
        const bool ok = Transaction(w->db, [&] {
            for (const auto& [name, value] : values)
                if (!Stmt(w->db, "INSERT OR REPLACE INTO stats(name, value) VALUES (?1, ?2)")
                         .bind(1, name)
                         .bind(2, value)
                         .run())
                    return false;
            return true;
        });
        if (done) done(ok);
    });
}

void StoreDb::resetStats(bool achievementsToo, Done done) {
    worker_->queue([w = worker_.get(), achievementsToo, done = std::move(done)] {
        const bool ok = Transaction(w->db, [&] {
            return Exec(w->db, "DELETE FROM stats") && (!achievementsToo || Exec(w->db, "DELETE FROM achievements"));
        });
        if (done) done(ok);
    });
}

// An achievement already unlocked is left alone and still reports true.
void StoreDb::setAchievement(std::string id, Done done) {
    worker_->queue([w = worker_.get(), id = std::move(id), done = std::move(done)] {
        const bool ok = Transaction(
            w->db, [&] { return Stmt(w->db, "INSERT OR IGNORE INTO achievements(id) VALUES (?1)").bind(1, id).run(); });
        if (done) done(ok);
    });
}

void StoreDb::rememberSignIn(Done done) {
    worker_->queue([w = worker_.get(), done = std::move(done)] {
        const bool ok = Transaction(w->db, [&] { return Exec(w->db, "UPDATE account SET signed_in = 1 WHERE key = 1"); });
        if (done) done(ok);
    });
}

// A value of 0 or less on a lowest-wins board reports true and writes nothing, not even the name.
// Otherwise name, post and best are stored together or not at all. The best changes only when
// strictly beaten: with 50 kept on a highest-wins board, 40 or another 50 adds a post but leaves
// the row and its `at`, so a tie keeps its earlier place. On a lowest-wins board a kept score of 0
// or less gives way to any stored time.
void StoreDb::postScore(std::string board, std::uint64_t account, std::string name, std::int64_t value,
                        bool lowestWins, std::int64_t when, Done done) {
    worker_->queue([w = worker_.get(), board = std::move(board), account, name = std::move(name), value, lowestWins,
                    when, done = std::move(done)] {
        // On a lowest-wins board 0 is "no time" and never a row.
        const bool ok = (lowestWins && value <= 0) || Transaction(w->db, [&] {
            const std::string player = IdText(account);
            return Stmt(w->db, "INSERT INTO players(id, name) VALUES (?1, ?2) "
                               "ON CONFLICT(id) DO UPDATE SET name = excluded.name")
                       .bind(1, player)
                       .bind(2, name)
                       .run() &&
                   Stmt(w->db, "INSERT INTO posts(board, player, score, at) VALUES (?1, ?2, ?3, ?4)")
                       .bind(1, board)
                       .bind(2, player)
                       .bind(3, value)
                       .bind(4, when)
                       .run() &&
                   Stmt(w->db,
                        "INSERT INTO board(board, player, score, at) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, at = excluded.at "
                        "WHERE CASE WHEN ?5 THEN excluded.score < board.score OR board.score <= 0 "
                        "ELSE excluded.score > board.score END")
                       .bind(1, board)
                       .bind(2, player)
                       .bind(3, value)
                       .bind(4, when)
                       .bind(5, std::int64_t{lowestWins ? 1 : 0})
                       .run();
        });
        if (done) done(ok);
    });
}

void StoreDb::download(BoardQuery query, std::uint64_t account, std::function<void(bool, std::vector<BoardRow>)> done) {
    worker_->queue([w = worker_.get(), query = std::move(query), account, done = std::move(done)] {
        bool ok = w->db != nullptr;
        std::vector<BoardRow> rows;
        if (ok) rows = w->ranked(query, account, ok);
        if (done) done(ok, std::move(rows));
    });
}

}  // namespace platform
