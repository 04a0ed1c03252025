// The two-player frame reader on any bytes, in every reader's dialect (the first byte picks
// it): no crash, no read past what arrived, and never more messages than bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/online/wire.h"

namespace {
struct Count final : game::wire::WireHandler {
    int n = 0;
    void onGreeting(const game::wire::Greeting& g) override { n += g.slot <= 1 ? 1 : 1000; }
    void onAction(const game::wire::Action&) override { ++n; }
    void onPoke() override { ++n; }
    void onInput(const game::wire::Input&) override { ++n; }
    void onBallState(const game::wire::BallState& b) override { n += b.index < 2 ? 1 : 1000; }
    void onMatchSetup(const game::wire::MatchSetup& m) override {
        n += m.balls >= 1 && m.balls <= 2 && m.playerHp >= 1 && m.playerHp <= 3 && m.maxScore >= 1 ? 1 : 1000;
    }
    void onPlayerList(const game::wire::PlayerList&) override { ++n; }
    void onPosition(const game::wire::Position&) override { ++n; }
    void onOutfit(const game::wire::Outfit& o) override { n += o.kind.size() <= game::wire::kMaxName ? 1 : 1000; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto dialect = static_cast<game::wire::Dialect>(data[0] % 4);
    std::span<const std::uint8_t> frame(data + 1, size - 1);
    Count c;
    const int handed = game::wire::ReadFrame(frame, dialect, c);
    if (handed != c.n || static_cast<std::size_t>(handed) > frame.size()) std::abort();
    return 0;
}
