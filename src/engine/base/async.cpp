/*
 * Hands results between threads through one mutex-guarded vector that post fills and drain empties
 * whole.
 */
#include "engine/base/async.h"

namespace engine {

const char* AsyncKindName(AsyncKind kind) {
    switch (kind) {
        case AsyncKind::Http: return "http";
        case AsyncKind::Network: return "network";
        case AsyncKind::Social: return "social";
        case AsyncKind::Steam: return "steam";
        case AsyncKind::Image: return "image";
    }
    return "unknown";
}

void AsyncQueue::post(AsyncEvent event) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(event));
}

std::vector<AsyncEvent> AsyncQueue::drain() {
    std::lock_guard lock(mutex_);
    std::vector<AsyncEvent> out;
    // The swap leaves pending_ empty without copying events, so the lock is held briefly; later
    // posts wait for the next drain.
    out.swap(pending_);
    return out;
}

bool AsyncQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
