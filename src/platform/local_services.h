#pragma once
// The local implementations of the platform services. They answer as the real services
// would on this machine: the store's client runs with the user's statistics, nobody is
// signed in to the mobile services, the browser has no network. Tests reach these classes
// to script the answers.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace engine {
class DebugLog;
class Files;
}  // namespace engine

namespace platform {

// The desktop store. A new one is not running; start() brings it up as the real client comes
// up at launch (logged in, the user's statistics received), and the services made for the
// game are started. Its statistics are kept in memory: every name is in its configuration
// (0 until set), reads answer what was last set.
class LocalStore final : public Store {
public:
    struct Screenshot {
        std::string file;
        int width = 0, height = 0;
    };

    bool initialised() const override { return initialised_; }
    bool statsReady() const override { return initialised_ && statsReady_; }
    std::int64_t statInt(const std::string& name) const override;
    bool hasStat(const std::string&) const override { return statsReady(); }
    bool setStatInt(const std::string& name, std::int64_t value) override;
    bool storeStats() override;
    bool resetAllStats(bool achievementsToo) override;
    bool overlayOpen() const override { return initialised_ && overlayOpen_; }
    void runFrame() override { ++frames_; }
    bool screenshotRequested() override;
    void addScreenshot(const std::string& file, int width, int height) override;
    // The overlay opens where the store runs; each opening is a call ("overlay store 4711").
    bool overlayStorePage(std::int64_t appId) override;
    bool overlayWebPage(const std::string& url) override;

    void start() { initialised_ = statsReady_ = true; }

    // Scripting.
    void setInitialised(bool on) { initialised_ = on; }
    void setStatsReady(bool on) { statsReady_ = on; }
    void setOverlayOpen(bool on) { overlayOpen_ = on; }
    void setStat(const std::string& name, std::int64_t value) { stats_[name] = value; }
    // Every statistic the game has set or a test scripted, and every call that changed the
    // store, one line each ("set stat_total_kills 12", "store", "reset achievements").
    const std::map<std::string, std::int64_t>& stats() const { return stats_; }
    const std::vector<std::string>& calls() const { return calls_; }
    // The next screenshotRequested() answers yes, once.
    void requestScreenshot() { screenshotPending_ = true; }

    const std::vector<Screenshot>& screenshots() const { return screenshots_; }
    long long framesRun() const { return frames_; }

private:
    bool initialised_ = false, statsReady_ = false, overlayOpen_ = false, screenshotPending_ = false;
    std::map<std::string, std::int64_t> stats_;
    std::vector<std::string> calls_;
    std::vector<Screenshot> screenshots_;
    long long frames_ = 0;
};

// The mobile game services. A sign-in is answered in a later frame by the social event
// "GooglePlayServices_SignIn"; on this machine it does not succeed unless a test allows it.
class LocalGameServices final : public GameServices {
public:
    explicit LocalGameServices(engine::World& world) : world_(world) {}
    void signIn() override;
    bool signedIn() const override { return signedIn_; }

    void setSignInAccepted(bool on) { accept_ = on; }
    int signInRequests() const { return requests_; }

private:
    engine::World& world_;
    bool accept_ = false, signedIn_ = false;
    int requests_ = 0;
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
