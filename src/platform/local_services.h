#pragma once
// The local implementations of the platform services. They answer as the real services
// would on this machine: the store's client runs with the user's statistics, nobody is
// signed in to the mobile services, the browser has no network. Tests reach these classes
// to script the answers.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace engine {
class DebugLog;
class Files;
}  // namespace engine

namespace platform {

class StoreDb;
struct StoreSnapshot;

// What the outside services are configured with, shipped as data ("services/services.json"
// in the assets): the store's statistics, achievements and lowest-wins boards, the mobile
// service's achievement and board ids. An empty set takes every name.
struct ServiceConfig {
    std::set<std::string> stats, achievements, lowestBoards;
    std::set<std::string> mobileAchievements, mobileBoards;  // the service's own ids

    static ServiceConfig Load(const std::filesystem::path& file);
};

// The user's login name, "PLAYER" without one.
std::string LoginName();

// The desktop store. A new one is not running. start() brings it up in memory (logged in, the
// statistics received, every name configured and 0 until set). open() brings it up as the
// real client comes up at launch: logged in at once, its statistics received in a later frame
// from the database, where storeStats() commits what was set.
class LocalStore final : public Store {
public:
    struct Screenshot {
        std::string file;
        int width = 0, height = 0;
    };

    LocalStore();
    ~LocalStore() override;

    bool initialised() const override { return initialised_; }
    bool statsReady() const override;
    std::int64_t statInt(const std::string& name) const override;
    bool hasStat(const std::string& name) const override;
    bool setStatInt(const std::string& name, std::int64_t value) override;
    bool storeStats() override;
    bool resetAllStats(bool achievementsToo) override;
    std::uint64_t userId() const override;
    std::string personaName() const override;
    bool achievement(const std::string& name, bool& achieved) const override;
    bool setAchievement(const std::string& name) override;
    bool uploadScore(const std::string& board, std::int64_t value) override;
    int downloadScores(const std::string& board, BoardFilter filter) override;
    bool overlayOpen() const override { return initialised_ && overlayOpen_; }
    void runFrame() override { ++frames_; }
    bool screenshotRequested() override;
    void addScreenshot(const std::string& file, int width, int height) override;
    // The overlay opens where the store runs; each opening is a call ("overlay store 4711").
    bool overlayStorePage(std::int64_t appId) override;
    bool overlayWebPage(const std::string& url) override;

    void start() { initialised_ = statsReady_ = true; }
    void open(engine::World& world, std::shared_ptr<StoreDb> db, ServiceConfig config);
    // Waits until the database has done what was asked so far and takes its answers (tests,
    // and the end of a run).
    void settle();
    // Writes the database has confirmed, and those it refused.
    int committed() const;
    int failedWrites() const;

    // Scripting; each first settles.
    void setInitialised(bool on);
    void setStatsReady(bool on);
    void setOverlayOpen(bool on) { overlayOpen_ = on; }
    void setStat(const std::string& name, std::int64_t value);
    // Every statistic the game has set or a test scripted, and every call that changed the
    // store, one line each ("set stat_total_kills 12", "store", "reset achievements").
    const std::map<std::string, std::int64_t>& stats() const { return stats_; }
    const std::vector<std::string>& calls() const { return calls_; }
    // The next screenshotRequested() answers yes, once.
    void requestScreenshot() { screenshotPending_ = true; }

    const std::vector<Screenshot>& screenshots() const { return screenshots_; }
    long long framesRun() const { return frames_; }

private:
    struct Inbox;
    void take() const;  // the database's answers that have arrived
    bool configured(const std::set<std::string>& names, const std::string& name) const {
        return names.empty() || names.count(name) > 0;
    }

    bool initialised_ = false, overlayOpen_ = false, screenshotPending_ = false;
    mutable bool statsReady_ = false;
    mutable std::map<std::string, std::int64_t> stats_;
    mutable std::set<std::string> achieved_;
    mutable std::uint64_t accountId_ = 0;
    mutable std::string accountName_;
    std::map<std::string, std::int64_t> unstored_;  // set since the last storeStats()
    std::vector<std::string> calls_;
    std::vector<Screenshot> screenshots_;
    long long frames_ = 0;
    int downloads_ = 0;
    ServiceConfig config_;
    engine::World* world_ = nullptr;
    std::shared_ptr<Inbox> inbox_;
    std::shared_ptr<StoreDb> db_;  // last: its worker ends before the rest goes
};

// The mobile game services. A sign-in is answered in a later frame by the social event
// "GooglePlayServices_SignIn". With the database (attach()) the silent sign-in succeeds once
// an interactive one has succeeded on this account, and the interactive one succeeds and is
// remembered; achievements and boards go by the configured ids, boards keep one row per
// account and the daily span is each account's best of the last 24 hours. The overlays are
// recorded and draw nothing. Without the database nobody signs in unless a test allows it.
class LocalGameServices final : public GameServices {
public:
    explicit LocalGameServices(engine::World& world);
    ~LocalGameServices() override;
    void signIn() override;
    void signInInteractive() override;
    bool signedIn() const override { return signedIn_->load(); }
    void requestCurrentPlayer() override;
    void unlockAchievement(const std::string& mobileId) override;
    void submitScore(const std::string& boardId, std::int64_t value) override;
    void loadScores(const std::string& boardId, bool aroundPlayer, int span, int count) override;
    void showAchievements() override { overlays_.push_back("achievements"); }
    void showLeaderboards() override { overlays_.push_back("leaderboards"); }

    void attach(std::shared_ptr<StoreDb> db, ServiceConfig config);
    // Waits until the database has done what was asked so far.
    void settle();

    // Scripting: every sign-in succeeds, or every one fails.
    void setSignInAccepted(bool on) { accept_ = on; }
    void setSignInRefused(bool on) { refuse_ = on; }
    // The clock of the spans and posts (seconds).
    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }
    int signInRequests() const { return requests_; }
    const std::vector<std::string>& overlays() const { return overlays_; }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    struct Account;
    void answer(nlohmann::json event);
    void answerSignIn(bool ok);

    engine::World& world_;
    bool accept_ = false, refuse_ = false;
    std::shared_ptr<std::atomic<bool>> signedIn_;
    int requests_ = 0;
    std::vector<std::string> overlays_, calls_;
    ServiceConfig config_;
    std::function<std::int64_t()> now_;
    std::shared_ptr<Account> account_;  // what the database said of the account, once it has
    std::shared_ptr<StoreDb> db_;  // last: its worker ends before the rest goes
};

// Analytics into "analytics.log" in the user data folder, one line per event. It starts only
// when "services.ini" gives both keys ([analytics] gameKey and secretKey); the keys stay in
// memory and are never logged or written, not even into the events. Events are appended by
// a writer thread, so the frame that sends one never waits on the disk; an error event (a
// crash report) is in the file before errorEvent answers.
class LocalAnalytics final : public Analytics {
public:
    static constexpr const char* kLogFile = "analytics.log";
    static constexpr const char* kKeyFile = "services.ini";
    // Oldest lines go once the file would grow past this.
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    LocalAnalytics(engine::Files& files, engine::DebugLog& log);
    ~LocalAnalytics() override;  // what was sent is written first
    bool start(const std::string& build) override;
    bool started() const override { return started_; }
    void designEvent(const std::string& name, double value) override;
    void designEvent(const std::string& name) override;
    bool errorEvent(int severity, const std::string& text) override;
    void progressionEvent(const std::string& status, const std::string& a, const std::string& b) override;
    void resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                       const std::string& itemId) override;
    // Waits until every event sent so far is in the file; false when a write failed.
    bool flush();

private:
    struct Writer;
    bool readKeys();
    void write(std::string line);
    bool reportFailure(const std::string& why);

    engine::Files& files_;
    engine::DebugLog& log_;
    bool started_ = false;
    std::string gameKey_, secretKey_;
    std::unique_ptr<Writer> writer_;  // from start()
};

}  // namespace platform
