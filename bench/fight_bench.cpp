// One fight frame with 40 sprite wolves of mixed kinds (and one with 20 rig wolves, each a
// body with four parts and its weapons) striking a pig that strikes back, with their
// particles and decals: the game's update and draw per frame, and the same sprite list
// drawn through plain SDL calls in the same run, so the engine's own cost shows as a ratio.
// The mixed fight holds 30 or 40 live enemies of every family at once (sprite wolves, rigs,
// vehicles with their riders, rockets) with about 25 items in flight, and runs the same
// loop at 10 live beside it: the difference is the cost of each enemy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "fight_frame.h"
#include "mixed_fight.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/fighter/Item.h"
#include "game/fighter/Player.h"
#include "game/fighter/ProjectileAxe.h"

namespace {

using bench_support::FightRoom;
using bench_support::MixedFight;
using bench_support::Of;
using bench_support::PlainSdlDraw;
using bench_support::SpriteList;
using bench_support::Spread;

constexpr const char* kSpriteKinds[] = {"basicWolf", "axeThrower", "charger", "pogoWolf", "humperWolf"};
constexpr const char* kRigKinds[] = {"policeWolf", "grannyWolf", "ladyWolf",     "tophatWolf",   "enemyFisherman",
                                     "pirateCaptain", "woodCutter", "chainsawWolf", "footballWolf", "someRig"};

int LiveWolves(game::Game& g) {
    int n = 0;
    for (game::EnemyWolf* wolf : g.all<game::EnemyWolf>()) n += !wolf->dead;
    return n;
}

template <std::size_t N>
void FightFrame(benchmark::State& state, const char* const (&kinds)[N], int wolves) {
    FightRoom room("bb-bench-fight");
    game::Game& g = *room.g;
    game::Player* pig = room.pig;
    if (!pig) {
        state.SkipWithError("no fight room");
        return;
    }
    // The first wolves stand spread round the pig; later ones walk in from the sides.
    for (int i = 0; i < wolves; ++i) {
        engine::Instance* made = game::Spawn(g, kinds[i % N], i % 2 ? game::RightSide(g) : game::LeftSide(g));
        if (made && !made->is<game::EnemyWolfPogo>()) made->x = pig->x + (i % 2 ? 1 : -1) * (100 + 12.0 * i);
    }
    int spawned = wolves;
    long long frame = 0;
    auto oneFrame = [&] {
        room.strike(frame);
        for (int n = LiveWolves(g); n < wolves; ++n, ++spawned)
            game::Spawn(g, kinds[spawned % N], spawned % 2 ? game::RightSide(g) : game::LeftSide(g));
        g.step(1);
        ++frame;
    };
    for (int i = 0; i < 300; ++i) oneFrame();  // settle into a steady fight

    std::vector<double> update, draw, plain;
    int engineCalls = 0, plainCalls = 0;
    for (auto _ : state) {
        oneFrame();
        update.push_back(static_cast<double>(g.lastUpdateMicros()));
        draw.push_back(static_cast<double>(g.lastDrawMicros()));
        engineCalls = g.renderer().drawCalls();
        plain.push_back(PlainSdlDraw(g, SpriteList(g), plainCalls));
    }
    const Spread u = Of(update), d = Of(draw), p = Of(plain);
    state.counters["update_mean_us"] = u.mean;
    state.counters["update_p99_us"] = u.p99;
    state.counters["draw_mean_us"] = d.mean;
    state.counters["draw_p99_us"] = d.p99;
    state.counters["sdl_mean_us"] = p.mean;
    state.counters["sdl_p99_us"] = p.p99;
    state.counters["draw_ratio"] = p.mean > 0 ? d.mean / p.mean : 0;
    state.counters["engine_calls"] = engineCalls;
    state.counters["sdl_calls"] = plainCalls;
    state.counters["wolves_made"] = spawned;
}

void FightFrameWith40SpriteWolves(benchmark::State& state) { FightFrame(state, kSpriteKinds, 40); }
void FightFrameWith20RigWolves(benchmark::State& state) { FightFrame(state, kRigKinds, 20); }

constexpr int kSettleFrames = 300;
constexpr int kMixedFrames = 1200;

void MixedFightFrame(benchmark::State& state) {
    const int live = static_cast<int>(state.range(0));
    MixedFight fight("bb-bench-mixed", live);
    if (!fight.ready()) {
        state.SkipWithError("no fight room");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) fight.step(false);
    for (auto _ : state) fight.step(true);
    // The same loop at 10 live, in the same run.
    MixedFight few("bb-bench-mixed-10", 10);
    if (!few.ready()) {
        state.SkipWithError("no fight room");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) few.step(false);
    for (int i = 0; i < kMixedFrames; ++i) few.step(true);

    const Spread u = Of(fight.update), d = Of(fight.draw), p = Of(fight.plain), u10 = Of(few.update);
    const Spread c = Of(fight.updateCpu), c10 = Of(few.updateCpu);
    const Spread seen = Of(fight.liveSeen), flying = Of(fight.items);
    state.counters["update_mean_us"] = u.mean;
    state.counters["update_p99_us"] = u.p99;
    state.counters["update10_p99_us"] = u10.p99;
    state.counters["p99_over_10"] = u10.p99 > 0 ? u.p99 / u10.p99 : 0;
    // The same in the thread's own time: on a busy machine the wall clock also counts the
    // turns other processes had.
    state.counters["cpu_p99_us"] = c.p99;
    state.counters["cpu10_p99_us"] = c10.p99;
    state.counters["cpu_p99_over_10"] = c10.p99 > 0 ? c.p99 / c10.p99 : 0;
    state.counters["us_per_enemy"] = (c.mean - c10.mean) / (live - 10);
    state.counters["draw_mean_us"] = d.mean;
    state.counters["sdl_mean_us"] = p.mean;
    state.counters["draw_ratio"] = p.mean > 0 ? d.mean / p.mean : 0;
    state.counters["live_mean"] = seen.mean;
    state.counters["live_min"] = *std::min_element(fight.liveSeen.begin(), fight.liveSeen.end());
    state.counters["items_mean"] = flying.mean;
    state.counters["instances"] = static_cast<double>(fight.room.g->everything().size());
}

}  // namespace

BENCHMARK(FightFrameWith40SpriteWolves)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(FightFrameWith20RigWolves)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(MixedFightFrame)->Arg(30)->Arg(40)->Iterations(kMixedFrames)->Unit(benchmark::kMillisecond);
