#pragma once
// The outside services of the store editions, behind small interfaces. Each has a local
// implementation that keeps its files in the user data folder and answers through the
// world's asynchronous queue, as the real service would. Nothing here reaches the internet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

// The desktop store's client.
class Store {
public:
    virtual ~Store() = default;
    // The client is running and logged in.
    virtual bool initialised() const = 0;
    // The user's statistics have arrived.
    virtual bool statsReady() const = 0;
    virtual std::int64_t statInt(const std::string& name) const = 0;
    // Whether the store's configuration has the statistic (false until the statistics arrive).
    virtual bool hasStat(const std::string& /*name*/) const { return false; }
    // Sets a statistic; false when the store is not ready or does not have it.
    virtual bool setStatInt(const std::string& /*name*/, std::int64_t /*value*/) { return false; }
    // Sends the set statistics to the store's servers.
    virtual bool storeStats() { return false; }
    // Resets every statistic, and the achievements too when asked.
    virtual bool resetAllStats(bool /*achievementsToo*/) { return false; }
    virtual bool overlayOpen() const = 0;
    // Per-frame work of the client (callbacks, network).
    virtual void runFrame() = 0;
    // The store asked for a screenshot since the last call (F12 in its overlay).
    virtual bool screenshotRequested() = 0;
    // Hands a screenshot file to the store's library.
    virtual void addScreenshot(const std::string& file, int width, int height) = 0;
};

// The mobile game services (sign-in, achievements, boards).
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void signIn() = 0;
    virtual bool signedIn() const = 0;
};

// The ad network's client.
class Ads {
public:
    virtual ~Ads() = default;
    virtual void start() = 0;
    virtual bool started() const = 0;
};

// Usage analytics: events go to a local file, one line each.
class Analytics {
public:
    virtual ~Analytics() = default;
    // Starts the client with the build text; false (and not started) without both keys.
    virtual bool start(const std::string& build) = 0;
    virtual bool started() const = 0;
    virtual void designEvent(const std::string& name, double value) = 0;
    virtual void designEvent(const std::string& name) = 0;
    // Severity 5 is critical. False when the client is not started and nothing was taken.
    virtual bool errorEvent(int severity, const std::string& text) = 0;
    virtual void progressionEvent(const std::string& status, const std::string& a, const std::string& b) = 0;
};

// The web portal's page bridge (portal editions).
class PortalBridge {
public:
    virtual ~PortalBridge() = default;
    virtual void registerCallback(const std::string& name) = 0;
    virtual void sendGameEvent(const std::string& name) = 0;
    virtual const std::vector<std::string>& sentEvents() const = 0;
};

// The system browser (store pages, social pages, share intents).
class SystemBrowser {
public:
    virtual ~SystemBrowser() = default;
    virtual bool open(const std::string& url) = 0;
};

struct Services {
    std::unique_ptr<Store> store;
    std::unique_ptr<GameServices> gameServices;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PortalBridge> portal;
    std::unique_ptr<SystemBrowser> browser;
};

// The local implementations, for this machine and for tests.
Services MakeLocalServices(engine::World& world);

}  // namespace platform
