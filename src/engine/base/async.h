#pragma once
// Results from the outside world (HTTP answers, sockets, store and ad callbacks)
// are posted here from any thread and handed to instances at one fixed point of a
// later frame (see World::step).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What an asynchronous result answers; instances subscribe by kind.
enum class AsyncKind : std::uint8_t {
    Http,     // an HTTP request (engine/net/http.h)
    Network,  // a socket (engine/net/tcp.h)
    Social,   // the game services (sign-in, achievements)
    Steam,    // the desktop store and its lobbies
    Image,    // a sprite downloaded by World::loadImageFromUrl
};
inline constexpr int kAsyncKindCount = 5;
// The kind's name, for logs.
const char* AsyncKindName(AsyncKind kind);

struct AsyncEvent {
    AsyncKind kind = AsyncKind::Http;
    nlohmann::json data;  // the answer as a map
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
