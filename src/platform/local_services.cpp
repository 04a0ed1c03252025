#include <algorithm>

#include "engine/core/world.h"
#include "platform/services.h"

namespace platform {

namespace {

// The store is not installed on this machine: it never becomes ready.
class LocalStore final : public Store {
public:
    bool initialised() const override { return false; }
    bool statsReady() const override { return false; }
    std::int64_t statInt(const std::string&) const override { return 0; }
    bool overlayOpen() const override { return false; }
    void runFrame() override {}
    bool screenshotRequested() override { return false; }
    void addScreenshot(const std::string&, int, int) override {}
};

class LocalGameServices final : public GameServices {
public:
    void signIn() override {}
    bool signedIn() const override { return false; }
};

class LocalAds final : public Ads {
public:
    void start() override { started_ = true; }
    bool started() const override { return started_; }

private:
    bool started_ = false;
};

class LocalAnalytics final : public Analytics {
public:
    bool start(const std::string&) override { return false; }
    bool started() const override { return false; }
    void designEvent(const std::string&, double) override {}
    void designEvent(const std::string&) override {}
    bool errorEvent(int, const std::string&) override { return false; }
    void progressionEvent(const std::string&, const std::string&, const std::string&) override {}
};

class LocalPortal final : public PortalBridge {
public:
    void registerCallback(const std::string&) override {}
    void sendGameEvent(const std::string& name) override { sent_.push_back(name); }
    const std::vector<std::string>& sentEvents() const override { return sent_; }

private:
    std::vector<std::string> sent_;
};

class LocalBrowser final : public SystemBrowser {
public:
    bool open(const std::string&) override { return false; }
};

}  // namespace

Services MakeLocalServices(engine::World&) {
    Services s;
    s.store = std::make_unique<LocalStore>();
    s.gameServices = std::make_unique<LocalGameServices>();
    s.ads = std::make_unique<LocalAds>();
    s.analytics = std::make_unique<LocalAnalytics>();
    s.portal = std::make_unique<LocalPortal>();
    s.browser = std::make_unique<LocalBrowser>();
    return s;
}

}  // namespace platform
