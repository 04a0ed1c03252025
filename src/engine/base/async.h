#pragma once
// Results from the outside world (HTTP answers, sockets, store and ad callbacks)
// are posted here from any thread and handed to instances at one fixed point of a
// later frame (see World::step).
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AsyncEvent {
    std::string kind;      // "http", "network", "social", "steam", "image", ...
    nlohmann::json data;   // the answer as a map
};

class AsyncQueue {
public:
    void post(AsyncEvent event);
    // Takes every event posted so far, oldest first.
    std::vector<AsyncEvent> drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<AsyncEvent> pending_;
};

}  // namespace engine
