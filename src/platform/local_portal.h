#pragma once
// The web portal's page as this machine plays it. It records every event and registration,
// is live once "game_callback" is registered (tests can turn it off), and answers as a
// portal does: "gameModeSelected" with a commercial break, "adunlock" and "revive" with a
// rewarded one, each shown as the placeholder screen and ended as scripted. Messages reach
// the registered callback on the frame loop; tests inject their own the same way.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_screen.h"
#include "platform/services.h"

namespace platform {

class LocalPortalPage final : public PortalBridge {
public:
    static constexpr const char* kCallbackName = "game_callback";
    enum class BreakEnd { Completed, Failed, Error, Limit };

    explicit LocalPortalPage(engine::World& world);
    ~LocalPortalPage() override;

    void registerCallback(const std::string& name, Callback fn) override;
    bool callbackLive(const std::string& name, int value) const override;
    void sendGameEvent(const std::string& name) override;
    const std::vector<std::string>& sentEvents() const override { return sent_; }

    // Scripting.
    void setLive(bool on) { live_ = on; }
    // How the next breaks end (each taken once; then Completed), and how long they run.
    void queueBreakEnd(BreakEnd end) { ends_.push_back(end); }
    int breakFrames = 120;
    // Hands a message to the registered callback on the next frame.
    void inject(std::string type, std::optional<std::string> json = std::nullopt);
    const std::vector<std::string>& registrations() const { return registrations_; }
    bool breakPlaying() const { return screen_.playing(); }

private:
    struct Message {
        std::string type;
        std::optional<std::string> json;
    };
    void startBreak(bool rewarded);
    void frame();

    engine::World& world_;
    AdScreen screen_;
    int hook_ = 0;
    bool live_ = true, rewarded_ = false;
    std::map<std::string, Callback> callbacks_;
    std::vector<std::string> sent_, registrations_;
    std::deque<BreakEnd> ends_;
    std::deque<Message> inbox_;
};

}  // namespace platform
