/*
 * Formats times by peeling off the larger units first and zero-padding each field; fractions are
 * cut, not rounded up.
 */
#include "game/base/time_format.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

std::string TimeFormatMs(std::optional<long long> ms) {
    if (!ms) return "--:--";
    long long rest = *ms < 0 ? 0 : *ms;
    rest %= 3'600'000;  // the hours are taken off and not shown
    // 65,432 ms gives 1 minute, then 5 seconds, leaving 432: "01:05.432".
    const long long minutes = rest / 60'000;
    rest -= minutes * 60'000;
    const long long seconds = rest / 1000;
    rest -= seconds * 1000;
    return fmt::format("{:02}:{:02}.{:03}", minutes, seconds, rest);
}

std::string PlayTimeFormat(double seconds) {
    // The negated test catches NaN too; infinity also becomes 0.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor((seconds - hours * 3600) / 60);
    // Without floor, the format would round 59.7 up to "60".
    const double secs = std::floor(std::fmod(seconds, 60));
    return fmt::format("{:02.0f}:{:02.0f}:{:02.0f}", hours, minutes, secs);
}

}  // namespace game
