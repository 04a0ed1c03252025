// The heavy fight held for a long run headless (24,000 frames by default: 40 live enemies of
// every family, items in flight): each minute of frames gives its resident memory, the
// update's mean thread time and the instance count, so growth and drift show.
//   bb-heavy-soak [frames] [live]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fight_road.h"
#include "mixed_fight.h"

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::max(3600L, std::atol(argv[1])) : 24'000;
    const int live = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    constexpr int kMinute = 3600;
    bench_support::MixedFight fight("bb-heavy-soak", live);
    if (!fight.ready()) {
        std::fprintf(stderr, "no fight room\n");
        return 1;
    }
    fight.comparePlain = false;
    struct Minute {
        long rssKb;
        double updateMeanUs;
        int instances;
    };
    std::vector<Minute> minutes;
    for (long f = 0; f < frames; ++f) {
        fight.step(true);
        if ((f + 1) % kMinute != 0) continue;
        double sum = 0;
        for (double v : fight.updateCpu) sum += v;
        minutes.push_back({bench_support::ResidentKb(), sum / static_cast<double>(fight.updateCpu.size()),
                           static_cast<int>(fight.room.g->everything().size())});
        const Minute& m = minutes.back();
        std::printf("minute %zu: rss %ld kB, update mean %.1f us (thread time), %d instances, %.1f live\n",
                    minutes.size(), m.rssKb, m.updateMeanUs, m.instances,
                    [&] { double s = 0; for (double v : fight.liveSeen) s += v; return s / fight.liveSeen.size(); }());
        std::fflush(stdout);
        fight.update.clear();
        fight.updateCpu.clear();
        fight.draw.clear();
        fight.liveSeen.clear();
        fight.items.clear();
    }
    if (minutes.size() >= 2) {
        const Minute& first = minutes[0];
        const Minute& last = minutes.back();
        long lo = minutes[0].rssKb, hi = lo;
        for (const Minute& m : minutes) lo = std::min(lo, m.rssKb), hi = std::max(hi, m.rssKb);
        std::printf("after the first minute: rss %+ld kB at the end (spread %ld kB), update drift %.3fx, instances %d -> %d\n",
                    last.rssKb - first.rssKb, hi - lo, last.updateMeanUs / first.updateMeanUs, first.instances,
                    last.instances);
    }
    return 0;
}
