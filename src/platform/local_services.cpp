/*
 * Provides the store, mobile game services and analytics on this machine and builds the full set
 * of services. Store and mobile services share one database whose work is asynchronous: its
 * callbacks leave results in shared, locked objects or post events to the world's queue, and do
 * not touch the service objects themselves. LocalStore adopts a loaded snapshot lazily, through
 * take(), whenever a getter asks whether statistics are ready. Analytics queues text lines for a
 * writer thread of its own, which appends them in batches, and flush() waits for it.
 */
#include "platform/local_services.h"

#include "platform/local_ads.h"
#include "platform/local_browser.h"
#include "platform/local_portal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/world.h"
#include "engine/data/ini.h"
#include "engine/data/paths.h"
#include "engine/data/utf8.h"
#include "platform/store_db.h"

namespace platform {

// --- configuration ---

namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes a list of names or an object whose values are names; keys and values that are not strings
// are ignored, and null adds nothing. The prefix goes in front of each: "app." and "first" give
// "app.first".
void Names(const nlohmann::json& list, std::set<std::string>& into, const std::string& prefix = {}) {
    if (list.is_array()) {
        for (const auto& n : list)
            if (n.is_string()) into.insert(prefix + n.get<std::string>());
    } else if (list.is_object()) {
        for (const auto& [key, value] : list.items())
            if (value.is_string()) into.insert(prefix + value.get<std::string>());
    }
}

}  // namespace

ServiceConfig ServiceConfig::Load(const std::filesystem::path& file) {
    ServiceConfig c;
    std::ifstream in(file, std::ios::binary);
    // Parsing without exceptions: an absent or broken file gives a value that is not an object,
    // and the configuration stays empty.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return c;
    const auto& store = j.value("store", nlohmann::json::object());
    const auto& mobile = j.value("mobile", nlohmann::json::object());
    Names(store.value("stats", nlohmann::json()), c.stats);
    Names(store.value("achievements", nlohmann::json()), c.achievements);
    Names(store.value("lowestBoards", nlohmann::json()), c.lowestBoards);
    Names(mobile.value("achievements", nlohmann::json()), c.mobileAchievements,
          mobile.value("achievementPrefix", std::string()));
    Names(mobile.value("boards", nlohmann::json()), c.mobileBoards);
    return c;
}

// The USER variable wins over the account database. The limit counts bytes, not letters: 17
// two-byte letters make 34 and yield "PLAYER".
std::string LoginName() {
    std::string name;
    if (const char* user = std::getenv("USER"); user && *user) {
        name = user;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) {
        name = pw->pw_name;
    }
    // What a lobby and a board row can carry: a short UTF-8 name.
    if (name.empty() || name.size() > 32 || !engine::IsValidUtf8(name)) return "PLAYER";
    return name;
}

// --- store ---

// What the database's worker hands back to the game thread.
struct LocalStore::Inbox {
    // Guards every field here, since the database's callbacks write them while the game thread
    // reads.
    std::mutex mutex;
    std::unique_ptr<StoreSnapshot> snapshot;
    int committed = 0, failed = 0;

    void count(bool ok) {
        std::lock_guard lock(mutex);
        ++(ok ? committed : failed);
    }
};

// Shared ownership lets a database callback that runs after the store is gone still write to a
// living object.
LocalStore::LocalStore() : inbox_(std::make_shared<Inbox>()) {}

LocalStore::~LocalStore() = default;

// Returns before the data is there. Until a getter takes the snapshot, statsReady() is false and
// reads give 0 or empty values.
void LocalStore::open(engine::World& world, std::shared_ptr<StoreDb> db, ServiceConfig config) {
    world_ = &world;
    db_ = std::move(db);
    config_ = std::move(config);
    initialised_ = true;
    statsReady_ = false;
    db_->load([inbox = inbox_](StoreSnapshot snap) {
        std::lock_guard lock(inbox->mutex);
        inbox->snapshot = std::make_unique<StoreSnapshot>(std::move(snap));
    });
}

// Adopts a delivered snapshot, if there is one. It is const because the getters run it, so a read
// may replace the values in memory.
void LocalStore::take() const {
    std::unique_ptr<StoreSnapshot> snap;
    {
        // The lock covers only the move of the pointer, so the callback never waits for the
        // copying below. A second call finds null and returns.
        std::lock_guard lock(inbox_->mutex);
        snap = std::move(inbox_->snapshot);
    }
    if (!snap) return;
    if (world_ && !snap->repaired.empty()) world_->log().line("Store: " + std::string(StoreDb::kFile) + " was damaged, " + snap->repaired);
    if (!snap->open) {
        if (world_) world_->log().line("Store: " + std::string(StoreDb::kFile) + " cannot be opened; no statistics");
        return;
    }
    // Configured statistics start at 0 and saved values are laid over them: with "kills" and
    // "wins" configured and only kills = 7 saved, the result is 7 and 0.
    stats_.clear();
    for (const std::string& name : config_.stats) stats_[name] = 0;
    for (const auto& [name, value] : snap->stats)
        if (configured(config_.stats, name)) stats_[name] = value;
    achieved_ = std::move(snap->achievements);
    accountId_ = snap->account.id;
    accountName_ = snap->account.name;
    statsReady_ = true;
}

void LocalStore::settle() {
    // The drain comes first, so that a snapshot delivered during it is picked up by take().
    if (db_) db_->drain();
    take();
}

int LocalStore::committed() const {
    std::lock_guard lock(inbox_->mutex);
    return inbox_->committed;
}

int LocalStore::failedWrites() const {
    std::lock_guard lock(inbox_->mutex);
    return inbox_->failed;
}

// The gate that the reads and writes of statistics, achievements and boards go through. It is also
// where loaded data enters the store, as no frame hook does that.
bool LocalStore::statsReady() const {
    take();
    return initialised_ && statsReady_;
}

bool LocalStore::hasStat(const std::string& name) const { return statsReady() && configured(config_.stats, name); }

std::int64_t LocalStore::statInt(const std::string& name) const {
    if (!statsReady()) return 0;
    const auto it = stats_.find(name);
    return it == stats_.end() ? 0 : it->second;
}

// Changes the value in memory at once but leaves the database alone until storeStats(). Setting 3
// and then 5 leaves one entry in unstored_, with 5.
bool LocalStore::setStatInt(const std::string& name, std::int64_t value) {
    if (!hasStat(name)) return false;
    stats_[name] = value;
    unstored_[name] = value;
    calls_.push_back("set " + name + " " + std::to_string(value));
    return true;
}

bool LocalStore::storeStats() {
    if (!statsReady()) return false;
    calls_.push_back("store");
    // The exchange empties unstored_, so the next store sends only later changes. With nothing
    // pending no write is made and the call still succeeds. The write's result reaches only the
    // two counters.
    if (db_ && !unstored_.empty()) db_->setStats(std::exchange(unstored_, {}), [inbox = inbox_](bool ok) { inbox->count(ok); });
    return true;
}

bool LocalStore::resetAllStats(bool achievementsToo) {
    if (!statsReady()) return false;
    stats_.clear();
    for (const std::string& name : config_.stats) stats_[name] = 0;
    // Values set before the reset must not be written by a later storeStats(), so they are
    // forgotten here.
    unstored_.clear();
    if (achievementsToo) achieved_.clear();
    if (db_) db_->resetStats(achievementsToo, [inbox = inbox_](bool ok) { inbox->count(ok); });
    calls_.push_back(achievementsToo ? "reset achievements" : "reset");
    return true;
}

// The overlay calls only note what was asked; no page is shown.
bool LocalStore::overlayStorePage(std::int64_t appId) {
    if (!initialised_) return false;
    calls_.push_back("overlay store " + std::to_string(appId));
    return true;
}

bool LocalStore::overlayWebPage(const std::string& url) {
    if (!initialised_) return false;
    calls_.push_back("overlay url " + url);
    return true;
}

std::uint64_t LocalStore::userId() const { return statsReady() ? accountId_ : 0; }

std::string LocalStore::personaName() const { return statsReady() ? accountName_ : std::string(); }

// False means the question has no answer, and achieved is then left as it was. The state itself
// comes back through the reference.
bool LocalStore::achievement(const std::string& name, bool& achieved) const {
    if (!statsReady() || !configured(config_.achievements, name)) return false;
    achieved = achieved_.count(name) > 0;
    return true;
}

bool LocalStore::setAchievement(const std::string& name) {
    if (!statsReady() || !configured(config_.achievements, name)) return false;
    achieved_.insert(name);
    calls_.push_back("achieve " + name);
    if (db_) db_->setAchievement(name, [inbox = inbox_](bool ok) { inbox->count(ok); });
    return true;
}

// True means the upload was queued. The result follows as a "leaderboard_uploaded" event, posted
// for failure as well as success.
bool LocalStore::uploadScore(const std::string& board, std::int64_t value) {
    if (!statsReady() || !db_ || !world_) return false;
    calls_.push_back("upload " + board + " " + std::to_string(value));
    // The callback captures copies, the shared inbox and the world's queue, not this, so the store
    // may be gone when it runs. The queue is held by reference and must still exist then.
    db_->postScore(board, accountId_, accountName_, value, config_.lowestBoards.count(board) > 0, Now(),
                   [inbox = inbox_, &queue = world_->async(), board, value](bool ok) {
                       inbox->count(ok);
                       queue.post({engine::AsyncKind::Steam,
                                   {{"event_type", "leaderboard_uploaded"},
                                    {"lb_name", board},
                                    {"success", ok},
                                    {"score", value}}});
                   });
    return true;
}

// Returns a number that the "leaderboard_downloaded" event repeats as "id", so answers can be
// matched to requests. -1 means nothing was asked and no event will come.
int LocalStore::downloadScores(const std::string& board, BoardFilter filter) {
    if (!statsReady() || !db_ || !world_) return -1;
    const int id = ++downloads_;
    BoardQuery q;
    q.board = board;
    q.lowestWins = config_.lowestBoards.count(board) > 0;
    if (filter == BoardFilter::AroundUser) {
        q.range = BoardRange::AroundMe;
        // Four rows before the player, the player's own and five after: ten rows.
        q.first = -4;
        q.last = 5;
    } else if (filter == BoardFilter::Friends) {
        q.range = BoardRange::Mine;
    }
    calls_.push_back("download " + board);
    db_->download(std::move(q), accountId_, [&queue = world_->async(), board, id](bool ok, std::vector<BoardRow> rows) {
        nlohmann::json entries = nlohmann::json::array();
        // The account id is sent as text because a number read as a double is exact only up to 2
        // to the power of 53. The rows themselves also travel as JSON text inside the event, so
        // the receiver has to parse "entries" a second time.
        for (const BoardRow& r : rows)
            entries.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"steamid", std::to_string(r.account)}});
        queue.post({engine::AsyncKind::Steam,
                    {{"event_type", "leaderboard_downloaded"},
                     {"id", id},
                     {"lb_name", board},
                     {"success", ok},
                     {"entries", nlohmann::json{{"entries", std::move(entries)}}.dump()}}});
    });
    return id;
}

void LocalStore::setInitialised(bool on) {
    // Settled first in this setter and the next two: a snapshot still on its way would otherwise
    // be adopted later, replace the statistics and turn statsReady_ back on over the forced value.
    settle();
    initialised_ = on;
}

void LocalStore::setStatsReady(bool on) {
    settle();
    statsReady_ = on;
}

void LocalStore::setStat(const std::string& name, std::int64_t value) {
    settle();
    // Goes past unstored_, so a value set this way is not written by storeStats().
    stats_[name] = value;
}

bool LocalStore::screenshotRequested() {
    const bool asked = initialised_ && screenshotPending_;
    // One request gives one answer. It is cleared even when the store is not initialised, so it
    // does not turn up later.
    screenshotPending_ = false;
    return asked;
}

void LocalStore::addScreenshot(const std::string& file, int width, int height) {
    if (!initialised_) return;
    screenshots_.push_back({file, width, height});
}

// --- mobile game services ---

struct LocalGameServices::Account {
    std::mutex mutex;
    // known turns true with the first load. Until then the other two say nothing about the
    // account, and signIn() has to ask the database.
    bool known = false, open = false, signedInBefore = false;

    void set(bool isOpen, bool before) {
        std::lock_guard lock(mutex);
        known = true;
        open = isOpen;
        signedInBefore = before;
    }
};

// The flag and the account are shared objects because database callbacks write them and may run
// after this object is gone. now_ is the clock used for score times and for the daily and weekly
// limits.
LocalGameServices::LocalGameServices(engine::World& world)
    : world_(world),
      signedIn_(std::make_shared<std::atomic<bool>>(false)),
      now_(Now),
      account_(std::make_shared<Account>()) {}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::attach(std::shared_ptr<StoreDb> db, ServiceConfig config) {
    db_ = std::move(db);
    config_ = std::move(config);
    // Loaded ahead of time, so that a later signIn() can usually answer from memory.
    db_->load([account = account_](StoreSnapshot snap) { account->set(snap.open, snap.account.signedInBefore); });
}

void LocalGameServices::settle() {
    if (db_) db_->drain();
}

void LocalGameServices::answer(nlohmann::json event) { world_.async().post({engine::AsyncKind::Social, std::move(event)}); }

// For answers given straight from the game thread, where requests_ is still the number of the
// request being answered.
void LocalGameServices::answerSignIn(bool ok) {
    signedIn_->store(ok);
    answer({{"type", "GooglePlayServices_SignIn"}, {"id", requests_}, {"isAuthenticated", ok ? 1 : 0}});
}

// Succeeds only for an account that has signed in before. Forced settings come first, then the
// account in memory, then the database.
void LocalGameServices::signIn() {
    ++requests_;
    calls_.push_back("silent sign-in");
    // Refusal beats acceptance: with both set the answer is no. Without a database only accept_
    // gives a yes.
    if (refuse_ || accept_ || !db_) return answerSignIn(accept_ && !refuse_);
    {
        // The lock is still held while the answer is posted; answerSignIn() does not take it, so
        // this cannot block itself.
        std::lock_guard lock(account_->mutex);
        if (account_->known) {
            const bool ok = account_->open && account_->signedInBefore;
            return answerSignIn(ok);
        }
    }
    // The number is copied now, because another request may have raised requests_ by the time the
    // callback runs.
    db_->load([id = requests_, flag = signedIn_, &queue = world_.async()](StoreSnapshot snap) {
        const bool ok = snap.open && snap.account.signedInBefore;
        flag->store(ok);
        queue.post({engine::AsyncKind::Social,
                    {{"type", "GooglePlayServices_SignIn"}, {"id", id}, {"isAuthenticated", ok ? 1 : 0}}});
    });
}

// Without a database this succeeds unless refusal is set, whereas the silent form then fails.
void LocalGameServices::signInInteractive() {
    ++requests_;
    calls_.push_back("sign-in");
    if (refuse_ || !db_) return answerSignIn(!refuse_);
    db_->rememberSignIn([id = requests_, flag = signedIn_, account = account_, &queue = world_.async()](bool ok) {
        flag->store(ok);
        if (ok) {
            std::lock_guard lock(account->mutex);
            // A later silent sign-in reads this from memory, so it must follow the stored value,
            // and only when storing worked.
            account->signedInBefore = true;
        }
        queue.post({engine::AsyncKind::Social,
                    {{"type", "GooglePlayServices_SignIn"}, {"id", id}, {"isAuthenticated", ok ? 1 : 0}}});
    });
}

// Answers with an event in every case. The player is packed as JSON text inside it, with the id as
// text, and is left out when the database is not open.
void LocalGameServices::requestCurrentPlayer() {
    calls_.push_back("current player");
    if (!signedIn() || !db_) {
        answer({{"type", "GooglePlayServices_Player_Current"}, {"success", false}});
        return;
    }
    db_->load([&queue = world_.async()](StoreSnapshot snap) {
        nlohmann::json e = {{"type", "GooglePlayServices_Player_Current"}, {"success", snap.open}};
        if (snap.open)
            e["player"] = nlohmann::json{{"playerId", std::to_string(snap.account.id)}, {"displayName", snap.account.name}}.dump();
        queue.post({engine::AsyncKind::Social, std::move(e)});
    });
}

void LocalGameServices::unlockAchievement(const std::string& mobileId) {
    calls_.push_back("unlock " + mobileId);
    // The id must match the configured one with its prefix in place. Otherwise the call is only
    // recorded, and no event tells the caller.
    if (signedIn() && db_ && config_.mobileAchievements.count(mobileId)) db_->setAchievement(mobileId);
}

// Works in two steps: the first load finds the account's id and name, and its callback then posts
// the score. The event is prepared once and passed along, so every outcome carries the same type
// and board.
void LocalGameServices::submitScore(const std::string& boardId, std::int64_t value) {
    calls_.push_back("submit " + boardId + " " + std::to_string(value));
    nlohmann::json e = {{"type", "GooglePlayServices_Leaderboard_SubmitScore"}, {"leaderboardId", boardId}};
    if (!signedIn() || !db_ || !config_.mobileBoards.count(boardId)) {
        e["success"] = false;
        return answer(std::move(e));
    }
    // The database is held weakly, so that a job waiting inside it does not keep it alive. The
    // time is taken at the call, so waiting in the queue does not make the score look newer.
    db_->load([db = std::weak_ptr<StoreDb>(db_), boardId, value, when = now_(), e, &queue = world_.async()](
                  StoreSnapshot snap) mutable {
        auto store = db.lock();
        if (!store || !snap.open) {
            e["success"] = false;
            return queue.post({engine::AsyncKind::Social, std::move(e)});
        }
        // The false is the lowest-wins flag: mobile boards keep the highest score, while
        // uploadScore() takes the flag from lowestBoards.
        store->postScore(boardId, snap.account.id, snap.account.name, value, false, when,
                         [e, &queue](bool ok) mutable {
                             e["success"] = ok;
                             queue.post({engine::AsyncKind::Social, std::move(e)});
                         });
    });
}

// Like submitScore(), it needs the account first and the board second. A count of 0 or less is
// refused with the same failure event as an unknown board.
void LocalGameServices::loadScores(const std::string& boardId, bool aroundPlayer, int span, int count) {
    calls_.push_back(std::string(aroundPlayer ? "load around " : "load top ") + boardId);
    const char* type = aroundPlayer ? "GooglePlayServices_Leaderboard_LoadPlayerCenteredScores"
                                    : "GooglePlayServices_Leaderboard_LoadTopScores";
    nlohmann::json e = {{"type", type}, {"leaderboardId", boardId}};
    if (!signedIn() || !db_ || !config_.mobileBoards.count(boardId) || count <= 0) {
        e["success"] = false;
        return answer(std::move(e));
    }
    BoardQuery q;
    q.board = boardId;
    if (aroundPlayer) {
        q.range = BoardRange::AroundMe;
        // Splits count rows around the player: 10 gives -4 to 5, 5 gives -2 to 2 and 1 gives 0 to
        // 0. Division truncates toward zero, so an even count has its extra row after the player.
        q.first = -(count - 1) / 2;
        q.last = count / 2;
    } else {
        q.last = count;
    }
    // The spans roll back from this moment and do not follow the calendar. At 1000000 daily starts
    // at 913600 and weekly at 395200. Any other span leaves the start time at its default.
    const std::int64_t now = now_();
    if (span == kDaily) q.since = now - 24 * 60 * 60;
    if (span == kWeekly) q.since = now - 7 * 24 * 60 * 60;
    db_->load([db = std::weak_ptr<StoreDb>(db_), q, e, &queue = world_.async()](StoreSnapshot snap) mutable {
        auto store = db.lock();
        if (!store) return;
        // The player's own row is found by account id, as two accounts may share a name.
        store->download(q, snap.account.id, [e, me = snap.account.id, &queue](bool ok, std::vector<BoardRow> rows) mutable {
            nlohmann::json data = nlohmann::json::array();
            for (const BoardRow& r : rows)
                data.push_back({{"rank", r.rank},
                                {"scoreHolderDisplayName", r.name},
                                {"displayScore", std::to_string(r.score)},
                                {"rawScore", r.score},
                                {"isMe", r.account == me}});
            e["success"] = ok;
            e["data"] = data.dump();
            queue.post({engine::AsyncKind::Social, std::move(e)});
        });
    });
}

// --- analytics ---

namespace {

// Characters are taken as unsigned because isxdigit is undefined for negative values, which bytes
// above 127 can be in a plain char.
bool IsHex(std::string_view s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One field of a line: no tabs or breaks inside.
// One event is one line: a tab becomes a blank, and the line breaks of a text (a crash
// report's lines) are kept as "\n" and "\r".
std::string Field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += ' ';
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void Redact(std::string& line, const std::string& secret) {
    // An empty secret is found at every position, so the loop below would never end. A real key is
    // 32 or 40 hex digits, longer than the replacement, so the replacement cannot match it again.
    if (secret.empty()) return;
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at))
        line.replace(at, secret.size(), "[key]");
}

}  // namespace

// Appends the game's lines to the log off the game thread: the game only queues them, so a
// slow disk never costs a frame.
struct LocalAnalytics::Writer {
    explicit Writer(std::filesystem::path file) : path(std::move(file)), thread([this] { run(); }) {}
    ~Writer() {
        {
            // Set under the lock, so the worker cannot miss the wake-up between testing its
            // condition and going to sleep.
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();  // what was queued is written first
    }

    void queue(std::string_view line) {
        {
            std::lock_guard lock(mutex);
            pending += line;
        }
        wake.notify_all();
    }
    // Waits until everything queued so far is in the file; the failure since the last call, if any.
    std::string drain() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: busy marks a batch already taken out but not yet in the
        // file.
        idle.wait(lock, [&] { return pending.empty() && !busy; });
        return std::exchange(failure, {});
    }
    std::string takeFailure() {
        std::lock_guard lock(mutex);
        return std::exchange(failure, {});
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !pending.empty(); });
            // Reached only when stopping, since the wait ends on stop or on text. Text queued
            // before the stop is therefore written before the thread ends.
            if (pending.empty()) break;  // stopping, nothing left
            // Takes everything queued as one batch, so many lines cost one write and one sync.
            std::string batch = std::exchange(pending, {});
            busy = true;
            // The lock is released during the disk work; otherwise queue() would make the game
            // thread wait for it.
            lock.unlock();
            std::string why = Append(batch);
            lock.lock();
            busy = false;
            if (!why.empty()) failure = std::move(why);
            idle.notify_all();
        }
    }

    // "" when written; else why not.
    std::string Append(const std::string& batch) {
        // Opened anew for each batch, so that a file replaced by Trim() is picked up by its path.
        // A symbolic link at that path is refused, and a new file is private to its owner.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return std::strerror(errno);
        bool ok = engine::WriteAll(fd, batch) && ::fsync(fd) == 0;
        // Saved now because fstat and close may change errno.
        const int err = errno;
        struct stat st {};
        const bool tooBig = ok && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > kMaxBytes;
        ::close(fd);
        if (!ok) return std::strerror(err);
        return tooBig ? Trim() : "";
    }

    // Keeps the newer half, from a line start; the whole file is replaced at once.
    std::string Trim() {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() <= kMaxBytes) return "";
        // The search starts half the limit before the end, so at most that much is kept, and the
        // partial line at the cut goes too. With no line break in that half, nothing is kept. The
        // size test above keeps the subtraction from going below zero.
        const auto cut = text.find('\n', text.size() - kMaxBytes / 2);
        text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
        return engine::WriteFileAtomic(path, text, 0600);
    }

    const std::filesystem::path path;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::string pending;
    std::string failure;
    bool busy = false, stop = false;
    std::thread thread;  // last: starts once the rest is ready
};

LocalAnalytics::LocalAnalytics(engine::Files& files, engine::DebugLog& log) : files_(files), log_(log) {}

LocalAnalytics::~LocalAnalytics() = default;

bool LocalAnalytics::readKeys() {
    // Cleared first, so a failed read leaves no older key behind.
    gameKey_.clear();
    secretKey_.clear();
    // Checked before the ini layer sees it: that layer would move a bad file aside, and this
    // one is the user's, holding the keys.
    const auto raw = files_.readText(kKeyFile);
    if (!raw) return false;
    if (raw->find('\0') != std::string::npos || !engine::IsValidUtf8(*raw)) {
        log_.line("Analytics: services.ini is not a text file; not started");
        return false;
    }
    engine::IniFile ini(files_);
    if (!ini.open(kKeyFile)) return false;
    gameKey_ = ini.readString("analytics", "gameKey", "");
    secretKey_ = ini.readString("analytics", "secretKey", "");
    ini.close();  // nothing was changed: nothing is written
    if (gameKey_.empty() || secretKey_.empty()) return false;
    if (!IsHex(gameKey_, 32) || !IsHex(secretKey_, 40)) {
        log_.line("Analytics: the keys in services.ini are malformed; not started");
        gameKey_.clear();
        secretKey_.clear();
        return false;
    }
    return true;
}

// Repeated calls succeed without a second start line. After a failure started_ stays false and the
// event methods do nothing, so the call may be tried again.
bool LocalAnalytics::start(const std::string& build) {
    if (started_) return true;
    if (!readKeys()) {
        log_.line("Analytics: no keys in services.ini; not started");
        return false;
    }
    const auto path = files_.resolve(kLogFile);
    if (!path) return false;
    // A last line cut short by an earlier end gets its break, so the next event starts a line.
    const std::string before = files_.readText(kLogFile).value_or("");
    writer_ = std::make_unique<Writer>(*path);
    started_ = true;
    // The repairing line break stands outside Field(), which would turn it into a visible "\n". A
    // log ending in "design" without a break thus gets one before "start".
    write((!before.empty() && before.back() != '\n' ? "\n" : "") + ("start\t" + Field(build)));
    log_.line("Analytics: started, events go to analytics.log");
    return true;
}

// Needs a writer, so callers test started_ first. The keys are replaced in the finished line,
// which covers every field at once.
void LocalAnalytics::write(std::string line) {
    Redact(line, gameKey_);
    Redact(line, secretKey_);
    line += '\n';
    // A failure of an earlier batch is logged here because the writer thread does not touch the
    // log itself. It concerns older lines, not this one.
    reportFailure(writer_->takeFailure());
    writer_->queue(line);
}

bool LocalAnalytics::reportFailure(const std::string& why) {
    if (why.empty()) return true;
    log_.line("Analytics: cannot write analytics.log: " + why);
    return false;
}

// Blocks until the queue is on disk. True without a writer, since nothing can be waiting then.
bool LocalAnalytics::flush() { return !writer_ || reportFailure(writer_->drain()); }

void LocalAnalytics::designEvent(const std::string& name, double value) {
    if (started_) write("design\t" + Field(name) + "\t" + engine::FormatIniReal(value));
}

void LocalAnalytics::designEvent(const std::string& name) {
    if (started_) write("design\t" + Field(name));
}

bool LocalAnalytics::errorEvent(int severity, const std::string& text) {
    if (!started_) return false;
    // Severity is held within 1 to 5: 0 becomes 1 and 9 becomes 5.
    write("error\t" + std::to_string(std::clamp(severity, 1, 5)) + "\t" + Field(text));
    // A crash report is deleted once this says yes: it must be in the file by then.
    return flush();
}

void LocalAnalytics::progressionEvent(const std::string& status, const std::string& a, const std::string& b) {
    if (started_) write("progression\t" + Field(status) + "\t" + Field(a) + "\t" + Field(b));
}

void LocalAnalytics::resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                                   const std::string& itemId) {
    // The amount is written with six decimals, so 2.5 appears as 2.500000.
    if (started_)
        write("resource\t" + std::to_string(flow) + "\t" + Field(currency) + "\t" + std::to_string(amount) + "\t" +
              Field(itemType) + "\t" + Field(itemId));
}

// --- all of them ---

Services MakeLocalServices(engine::World& world) {
    Services s;
    const ServiceConfig config = ServiceConfig::Load(world.assetDir() / "services" / "services.json");
    // One database serves both the store and the mobile services, so they share the same account
    // and its scores.
    auto db = std::make_shared<StoreDb>(world.dataDir(), LoginName());
    auto store = std::make_unique<LocalStore>();
    store->open(world, db, config);
    s.store = std::move(store);
    auto mobile = std::make_unique<LocalGameServices>(world);
    mobile->attach(db, config);
    s.gameServices = std::move(mobile);
    s.ads = std::make_unique<LocalAdNetwork>(world);
    s.analytics = std::make_unique<LocalAnalytics>(world.files(), world.log());
    s.portal = std::make_unique<LocalPortalPage>(world);
    // A headless world passes false, so addresses are recorded and no browser is started.
    s.browser = std::make_unique<LocalBrowser>(world, !world.headless());
    return s;
}

}  // namespace platform
