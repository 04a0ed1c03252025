// The fight's first frame against its steady frames, headless at 1280 x 720. "direct, cold"
// enters the fight at once (as a developer start does) and rasterises each strip on its
// first draw; "road, cold" comes by the player's road (splash with its loading screen,
// title, Enter), on which the title has drawn some of the fight's art; "road, warmed" is the
// game as it ships: the art is rasterised during the loading screen and the title. The
// first frame should draw within twice the steady p99.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "fight_road.h"

namespace {

void FightFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) == 2;
    const bool direct = state.range(0) == 0;
    bench_support::FightFrames f;
    for (auto _ : state) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("bb-first-frame-" + std::to_string(state.range(0)));
        std::filesystem::remove_all(dir);
        {
            game::GameOptions o;
            o.headless = true;
            o.seed = 1;
            o.dataDir = dir;
            o.warmFight = warm;
            if (direct) o.firstRoom = game::Room::Game;
            game::Game g(o);
            f = bench_support::PlayRoadToFight(g, 300);
        }
        std::filesystem::remove_all(dir);
        if (!f.reached) state.SkipWithError("the fight was never reached");
    }
    state.SetLabel(direct ? "direct, cold" : warm ? "road, warmed" : "road, cold");
    state.counters["first_ms"] = f.firstMs;
    state.counters["steady_p99_ms"] = f.steadyP99Ms;
    state.counters["first_over_p99"] = f.steadyP99Ms > 0 ? f.firstMs / f.steadyP99Ms : 0;
}

}  // namespace

BENCHMARK(FightFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
