// Frames of many moving instances. The room grows with the count so the density stays the
// same; the cost per instance should stay flat as the count grows. Each scale is also
// measured against its small baseline in the same run (the *Ratio benchmarks), since
// absolute times move with the machine's load.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <memory>
#include <vector>
#include <type_traits>

#include "engine/core/world.h"

namespace {

// The plain loop: every event of a frame and the collision phase, no queries.
class Ball : public engine::Instance {
    BB_OBJECT(Ball, engine::Instance)
public:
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

// The same without a collision handler: the walks of the frame alone.
class Walker : public engine::Instance {
    BB_OBJECT(Walker, engine::Instance)
public:
    void onStep() override {
        const double w = world().roomWidth(), h = world().roomHeight();
        if (x < 0 || x > w) setHspeed(-hspeed());
        if (y < 0 || y > h) setVspeed(-vspeed());
    }
};

// A collider that also asks the world about its surroundings every step, as enemies do:
// who is near, is the way ahead clear, is anything at my feet.
class Prober : public Ball {
    BB_OBJECT(Prober, Ball)
public:
    std::vector<engine::Instance*> near;
    int seen = 0;
    void onStep() override {
        Ball::onStep();
        engine::World& w = world();
        seen += w.collisionCircleList(x, y, 24, engine::TypeOf<Ball>(), near, this);
        seen += w.collisionLine(x, y, x + hspeed() * 8, y + vspeed() * 8, engine::TypeOf<Ball>(), this) != nullptr;
        seen += w.collisionPoint(x, y + 10, engine::TypeOf<Ball>(), this) != nullptr;
        seen += w.placeMeeting(*this, x + hspeed(), y, engine::TypeOf<Ball>());
    }
};

template <class T>
std::unique_ptr<engine::World> MakeWorld(int n) {
    // About 40 px x 40 px of room per instance.
    const int side = static_cast<int>(std::sqrt(n * 1600.0));
    engine::WorldOptions o;
    o.windowWidth = 64;
    o.windowHeight = 64;
    auto w = std::make_unique<engine::World>(o);
    w->addRoom({"arena", side, side, engine::kBlack, nullptr});
    w->start(0);
    w->setDrawing(false);
    engine::SpriteInfo info;
    info.name = "ball";
    info.width = info.height = 16;
    info.xorigin = info.yorigin = 8;
    const int sprite = w->sprites().addSolid(info, engine::kWhite);
    for (int i = 0; i < n; ++i) {
        auto& b = w->create<T>(w->random().random(side), w->random().random(side));
        b.sprite = sprite;
        b.setMotion(w->random().random(360), 1 + w->random().random(2));
    }
    w->step(10);  // settle: first-frame allocations are not the steady cost
    return w;
}

template <class T>
void Frames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto w = MakeWorld<T>(n);
    for (auto _ : state) w->step(1);
    if constexpr (std::is_same_v<T, Prober>) {
        long seen = 0;
        for (Prober* p : w->template all<Prober>()) seen += p->seen;
        state.counters["seen"] = double(seen) / (double(n) * (state.iterations() + 10));
    }
    state.counters["per_instance"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// This thread's processor time: a shared, loaded machine takes the processor away at
// times, which wall time would count.
double ThreadNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

// Nanoseconds per instance and frame, over about `budgetMs` of frames.
double PerInstanceNs(engine::World& w, int n, double budgetMs) {
    int frames = 0;
    const double t0 = ThreadNs();
    double t = t0;
    do {
        w.step(1);
        ++frames;
        t = ThreadNs();
    } while (t - t0 < budgetMs * 1e6);
    return (t - t0) / (static_cast<double>(frames) * n);
}

// The large world's cost per instance over the small one's, measured in turns so that a
// change of load hits both alike.
template <class T>
void Ratio(benchmark::State& state) {
    const int small = static_cast<int>(state.range(0)), large = static_cast<int>(state.range(1));
    auto a = MakeWorld<T>(small);
    auto b = MakeWorld<T>(large);
    double sa = 0, sb = 0;
    for (auto _ : state) {
        sa += PerInstanceNs(*a, small, 50);
        sb += PerInstanceNs(*b, large, 50);
    }
    state.counters["small_ns"] = sa / state.iterations();
    state.counters["large_ns"] = sb / state.iterations();
    state.counters["ratio"] = sb / sa;
}

}  // namespace

// The plain instance loop.
BENCHMARK_TEMPLATE(Frames, Ball)->Name("FrameOfMovingInstances")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Ratio, Ball)->Name("FrameOfMovingInstancesRatio")->Args({1000, 10000})->Iterations(8);
BENCHMARK_TEMPLATE(Ratio, Walker)->Name("FrameWalksOnlyRatio")->Args({1000, 10000})->Iterations(8);
// Moving colliders that query the world every step, through the broad phase.
BENCHMARK_TEMPLATE(Frames, Prober)->Name("CollidersThatQuery")->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Ratio, Prober)->Name("CollidersThatQueryRatio")->Args({40, 4000})->Iterations(8);
