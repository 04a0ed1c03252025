/*
 * Turns game events into scripted advert breaks and passes the resulting messages to the game's
 * callback. sendGameEvent() may start a break, which queues a start message and runs the screen;
 * frame(), hooked into the world's loop, ticks that screen, queues the end message and then hands
 * out what is queued. An end message therefore goes out in the very frame the screen ends.
 */
#include "platform/local_portal.h"

namespace platform {

LocalPortalPage::LocalPortalPage(engine::World& world) : world_(world), screen_(world) {
    hook_ = world_.addFrameHook([this] { frame(); });
}

LocalPortalPage::~LocalPortalPage() { world_.removeFrameHook(hook_); }

void LocalPortalPage::registerCallback(const std::string& name, Callback fn) {
    registrations_.push_back(name);
    callbacks_[name] = std::move(fn);
}

bool LocalPortalPage::callbackLive(const std::string& name, int /*value*/) const {
    return live_ && callbacks_.count(name) > 0;
}

void LocalPortalPage::sendGameEvent(const std::string& name) {
    sent_.push_back(name);
    // One break at a time: an event that arrives while the screen plays is recorded but starts
    // nothing.
    if (!live_ || screen_.playing()) return;
    if (name == "gameModeSelected") startBreak(false);
    else if (name == "adunlock" || name == "revive") startBreak(true);
}

void LocalPortalPage::inject(std::string type, std::optional<std::string> json) {
    inbox_.push_back({std::move(type), std::move(json)});
}

void LocalPortalPage::startBreak(bool rewarded) {
    rewarded_ = rewarded;
    inject(rewarded ? "vistra.rewarded.started" : "vistra.break.started");
    screen_.start(breakFrames, rewarded ? "REWARDED BREAK" : "COMMERCIAL BREAK");
}

void LocalPortalPage::frame() {
    const AdScreen::Tick t = screen_.tick();
    if (t == AdScreen::Tick::Finished || t == AdScreen::Tick::ClosedEarly) {
        BreakEnd end = t == AdScreen::Tick::ClosedEarly ? BreakEnd::Failed : BreakEnd::Completed;
        // A scripted end overrides what the screen reported. Without one, closing early counts as
        // Failed and running to the end as Completed.
        if (!ends_.empty()) {
            end = ends_.front();
            ends_.pop_front();
        }
        switch (end) {
            case BreakEnd::Completed: inject(rewarded_ ? "vistra.rewarded.completed" : "vistra.break.completed"); break;
            // A commercial break has no failure of its own: the page reports an error.
            case BreakEnd::Failed: inject(rewarded_ ? "vistra.rewarded.failed" : "vistraAdsError"); break;
            case BreakEnd::Error: inject("vistraAdsError"); break;
            case BreakEnd::Limit: inject("vistraAdsLimit"); break;
        }
    }
    // Messages injected while these run wait for the next frame.
    std::deque<Message> now;
    now.swap(inbox_);
    // Without a registered callback the messages taken this frame are dropped, not kept.
    const auto it = callbacks_.find(kCallbackName);
    for (const Message& m : now)
        if (it != callbacks_.end() && it->second) it->second(m.type, m.json);
}

}  // namespace platform
