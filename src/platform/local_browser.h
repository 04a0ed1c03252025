#pragma once
// The system browser. Only http(s) addresses free of blanks and control characters are
// opened, through the desktop's opener ("xdg-open") started with an argument vector, never a
// shell; the frame does not wait for it, and finished openers are reaped so none lingers.
// Headless runs and tests only record what they were asked. Anything else is refused with a
// log line.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/services.h"

namespace engine {
class World;
}

namespace platform {

// http:// or https:// (any case), a host, and no byte that is a blank or a control character.
bool BrowserUrlAllowed(const std::string& url);

class LocalBrowser final : public SystemBrowser {
public:
    // `launch` false: addresses are recorded and logged, nothing is started.
    LocalBrowser(engine::World& world, bool launch);
    ~LocalBrowser() override;
    bool open(const std::string& url) override;
    // Every address asked for, opened or refused.
    const std::vector<std::string>& asked() const { return asked_; }
    const std::vector<std::string>& opened() const { return opened_; }
    // Openers started and not yet collected.
    std::size_t running() const { return running_.size(); }
    // Collects openers that have finished; every frame runs it while one is out.
    void reap();

private:
    engine::World& world_;
    int hook_ = 0;
    bool launch_;
    std::vector<std::string> asked_, opened_;
    std::vector<pid_t> running_;
};

}  // namespace platform
