// The local store service's own messages on any bytes: no crash, and whatever it accepts
// encodes back to the same bytes.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/lobby_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto m = platform::lobby::Decode({data, size});
    if (!m) return 0;
    if (m->members.size() > platform::lobby::kMaxMembers || m->payload.size() > platform::lobby::kMaxPacket)
        std::abort();
    const auto again = platform::lobby::Encode(*m);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
