/*
 * Checks four independent helpers: the seeded random generator, the frame-driven clock, the queue
 * that carries events between threads, and the bounded debug log.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/base/async.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "support/stderr_capture.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const auto va = a.next();
        EXPECT_EQ(va, b.next());
        // One differing draw is enough, since two seeds may agree by chance on a single value.
        if (va != c.next()) differs = true;
    }
    EXPECT_TRUE(differs);

    Random r(7);
    std::set<long long> seen;
    for (int i = 0; i < 2000; ++i) {
        const double u = r.random(5.0);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 5.0);
        // The bounds are given in reverse on purpose: results must still lie from -2 to 3.
        const long long k = r.irandomRange(3, -2);
        EXPECT_GE(k, -2);
        EXPECT_LE(k, 3);
        seen.insert(r.irandom(4));
    }
    // irandom is inclusive of its bound.
    EXPECT_EQ(seen, (std::set<long long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.irandom(0), 0);
}

// Time must not gather rounding error: adding a truncated 16666 microseconds per frame would give
// 999960 after 60 frames, not 1000000. Frame 61 then reads 1016666, with the fraction dropped.
// now() counts whole seconds from the starting value of 1000.
TEST(Clock, VirtualClockMovesASixtiethPerFrame) {
    VirtualClock clock(1000);
    EXPECT_EQ(clock.micros(), 0);
    for (int i = 0; i < 60; ++i) clock.frameDone();
    EXPECT_EQ(clock.micros(), 1000000);
    EXPECT_EQ(clock.millis(), 1000);
    EXPECT_EQ(clock.now(), 1001);
    clock.frameDone();
    EXPECT_EQ(clock.micros(), 1016666);
}

TEST(AsyncQueue, DrainsInPostingOrderAcrossThreads) {
    AsyncQueue q;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) q.post({AsyncKind::Http, {{"id", i}}});
    });
    // Joining first means all 100 posts are finished before the single drain.
    t.join();
    auto events = q.drain();
    ASSERT_EQ(events.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(events[i].data["id"].get<int>(), i);
    EXPECT_TRUE(q.empty());
}

TEST(DebugLog, EchoedLinesReachTheTerminalNotesOnlyTheLog) {
    DebugLog log;
    log.setEcho(true);
    testing_support::StderrCapture err;
    log.line("audio: playing silently");
    log.note("Service: AdsShowPopup");
    // Exact equality shows both that a newline is added and that the note stayed off stderr.
    EXPECT_EQ(err.text(), "audio: playing silently\n");
    EXPECT_TRUE(log.contains("Service: AdsShowPopup"));
    EXPECT_EQ(log.total(), 2u);
}

TEST(DebugLog, KeepsABoundedWindowButCountsEverything) {
    DebugLog log;
    for (std::size_t i = 0; i < DebugLog::kKeep + 10; ++i) log.line("line " + std::to_string(i));
    EXPECT_EQ(log.total(), DebugLog::kKeep + 10);
    EXPECT_EQ(log.lines().size(), DebugLog::kKeep);
    EXPECT_EQ(log.lines().front(), "line 10");
    EXPECT_TRUE(log.contains("line 20"));
    EXPECT_FALSE(log.contains("line 5\n"));
}
