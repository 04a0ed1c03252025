/*
 * Measures elapsed time from a monotonic clock, so changing the system date moves now() but never
 * micros().
 */
#include "engine/base/clock.h"

#include <chrono>

namespace engine {

static std::int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

RealClock::RealClock() : start_(steadyMicros()) {}

std::int64_t RealClock::micros() const { return steadyMicros() - start_; }

std::time_t RealClock::now() const { return std::time(nullptr); }

}  // namespace engine
