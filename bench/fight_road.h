#pragma once
// The player's road to a fight, for the benchmarks: the splash room with its loading
// screen, the title, Enter, then the fight. Times the draw of the fight's frames.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "game/base/game.h"

namespace bench_support {

struct FightFrames {
    bool reached = false;
    int roadFrames = 0;         // frames from the start to the fight's first
    double firstMs = 0;         // the draw of the fight's first frame
    double steadyP99Ms = 0;     // of the frames after the first second of the fight
    double steadyMedianMs = 0;
};

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// Steps `g` (a window build also pumps its events) along the road; `steadyFrames` frames
// of the fight are timed after a second to settle in.
inline FightFrames PlayRoadToFight(game::Game& g, int steadyFrames) {
    FightFrames out;
    bool firstSeen = false;
    auto frame = [&] {
        if (!g.headless()) g.pumpEvents();
        // A room change happens at the end of a frame: the fight's first drawn frame is the
        // first one stepped while the fight room stands.
        const bool inFight = g.roomName() == "RoomGame";
        g.step(1);
        ++out.roadFrames;
        if (inFight && !firstSeen) {
            firstSeen = true;
            out.reached = true;
            out.firstMs = static_cast<double>(g.lastDrawMicros()) / 1000.0;
        }
    };
    if (g.roomName() != "RoomGame") {  // a direct start is there already
        for (int i = 0; i < 1200 && g.roomName() != "RoomStart" && !g.ended(); ++i) frame();
        for (int i = 0; i < 40; ++i) frame();  // the main menu comes up and takes keys
        for (int tries = 0; tries < 5 && g.roomName() != "RoomGame"; ++tries) {
            g.input().injectKey(engine::key::Enter, true);
            frame();
            g.input().injectKey(engine::key::Enter, false);
            frame();
        }
    }
    if (g.roomName() != "RoomGame") return out;
    for (int i = 0; i < 60; ++i) frame();
    std::vector<double> steady;
    for (int i = 0; i < steadyFrames; ++i) {
        frame();
        steady.push_back(static_cast<double>(g.lastDrawMicros()) / 1000.0);
    }
    out.steadyP99Ms = Percentile(steady, 0.99);
    out.steadyMedianMs = Percentile(steady, 0.5);
    return out;
}

// This process's resident memory in kB (VmRSS), 0 where /proc is not there.
inline long ResidentKb(const char* field = "VmRSS:") {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return 0;
}

}  // namespace bench_support
