#pragma once
// The two time texts: the run clock (milliseconds) and play time (seconds).
#include <optional>
#include <string>

namespace game {

// "mm:ss.mmm"; "--:--" when there is no time. Whole hours are dropped: 3,661,010 ms shows
// "01:01.010". Negative times read as 0.
std::string TimeFormatMs(std::optional<long long> ms);

// "hh:mm:ss", each at least two digits (100 hours or more show every digit). Negative
// times read as 0.
std::string PlayTimeFormat(double seconds);

}  // namespace game
