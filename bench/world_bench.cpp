// One frame of many moving, colliding instances. The room grows with the count so the
// density stays the same; the per-instance cost should stay flat if the broad phase works.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"

namespace {

class Ball : public engine::Instance {
    BB_OBJECT(Ball, engine::Instance)
    int hits = 0;
    void onCreate() override {
        world().onCollision<Ball, Ball>([](Ball& self, Ball&) { ++self.hits; });
    }
    void onStep() override {
        // Bounce inside the room.
        const double w = world().roomWidth(), h = world().roomHeight();
        if (x < 0 || x > w) setHspeed(-hspeed());
        if (y < 0 || y > h) setVspeed(-vspeed());
    }
};

void FrameOfMovingInstances(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // About 40 px x 40 px of room per instance.
    const int side = static_cast<int>(std::sqrt(n * 1600.0));
    engine::WorldOptions o;
    o.windowWidth = 64;
    o.windowHeight = 64;
    engine::World w(o);
    w.addRoom({"arena", side, side, engine::kBlack, nullptr});
    w.start(0);
    w.setDrawing(false);
    engine::SpriteInfo info;
    info.name = "ball";
    info.width = info.height = 16;
    info.xorigin = info.yorigin = 8;
    const int sprite = w.sprites().addSolid(info, engine::kWhite);
    for (int i = 0; i < n; ++i) {
        auto& b = w.create<Ball>(w.random().random(side), w.random().random(side));
        b.sprite = sprite;
        b.setMotion(w.random().random(360), 1 + w.random().random(2));
    }
    for (auto _ : state) w.step(1);
    state.counters["per_instance"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(FrameOfMovingInstances)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
