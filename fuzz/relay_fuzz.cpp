// The relay's byte streams on any bytes: the per-link reassembly, then each frame through the
// server's and a client's reader. Frames come out whole, within the limit, and add up to the
// bytes pushed until the stream breaks.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/online/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::wire::FrameAssembler link;
    game::wire::WireHandler ignore;
    std::size_t used = 0;
    std::vector<std::uint8_t> frame;
    // Pushed in pieces of the first byte's size, as data events come.
    const std::size_t piece = size ? 1 + data[0] % 64 : 1;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        if (!link.push({data + at, n})) return 0;
        while (link.next(frame)) {
            if (frame.size() < 3 || frame.size() > game::wire::kMaxFrame ||
                game::wire::FrameLength(frame) != frame.size())
                std::abort();
            used += frame.size();
            game::wire::ReadFrame(frame, game::wire::Dialect::RelayServer, ignore);
            game::wire::ReadFrame(frame, game::wire::Dialect::RelayClient, ignore);
            game::wire::ReadFrame(frame, game::wire::Dialect::StoreOld, ignore);
        }
    }
    if (used > size) std::abort();
    return 0;
}
