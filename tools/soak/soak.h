#pragma once
// The soak run: a fight of one mode (classic, "1hp" or the hundred race) on one level, the pig
// striking on its own toward the nearest enemy, for a span of game time, drawn at the
// window's size. A death is counted, then the pig is revived once a fight and otherwise the
// fight starts again; a race won starts again too, so the run never idles.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/base/kinds.h"

namespace game {
class Game;
}

namespace bb_tools {

struct SoakOptions {
    game::Level level = game::Level::Forest;
    game::Mode mode = game::Mode::Classic;
    long long frames = 60 * 60;  // game time at 60 frames a second
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // a fresh save folder of the caller's
    // The pig takes no harm (a run that only measures the director's growth, a race run to its end).
    bool invulnerable = false;
    // A kind key re-spawned every 10 seconds, the oldest of it leaving once 3 live (fresh
    // ball kickers keep kicking, say). Empty: none.
    std::string respawnKind;
    // Run after every frame (tests end the pig's life on cue here).
    std::function<void(game::Game&, long long frame)> afterFrame;
};

struct SoakResult {
    long long frames = 0;
    int kills = 0;            // over every fight of the run
    int deaths = 0;
    int revives = 0, restarts = 0;
    int largestCensus = 0;    // most live enemies seen at once
    int mostSpawns = 0;       // the highest spawn count a director reached
    int largestLive = 0;      // most live enemies at once, riders and hooked wolves included
    // The moment of largestLive, against what the director allowed there: the cap and the
    // census of the tick before it, what that tick spawned, and the live ones that ride a
    // vehicle or hang on a lamp post or the pig (each also a wolf of the census).
    struct Crowd {
        bool endless = false;  // false: a warm-up wave, which no cap holds back
        int cap = 0, census = 0, tickSpawns = 0, riders = 0, hooked = 0;
    } atLargest;
    bool directed = false;    // a wave director ran (classic and "1hp"; the race runs a list)
    int ticksChecked = 0;     // endless ticks checked against their cap
    // Endless ticks that spawned although their census stood at the cap, and frames whose
    // counted enemies passed what the last tick allowed (its census plus what it brought in).
    int capExceeded = 0;
    int breathers = 0;        // ticks that waited the breather's 300 frames
    std::vector<int> breatherMarks;   // the spawn count each breather waited past, in order
    std::vector<int> breatherSeries;  // the marks the rule gives for as many breathers
    int breathersOffSeries = 0;       // breathers at a wrong mark, or a mark passed with none
    int drawWidth = 0, drawHeight = 0;  // the surface the draw figure is of
    std::int64_t updateP99 = 0, drawP99 = 0;  // microseconds
    std::vector<long long> residentKb;        // resident memory at the end of each game minute
    std::vector<int> instances;               // live instances at the end of each game minute
    long long idleFrames = 0;                 // longest run of frames with no fight running
};

SoakResult RunSoak(const SoakOptions& options);
// The spawn count the k-th breather (from 0) of a fight waits past: 20, 40, 61, 83, ... with
// `every` 20 (15 under touch rules: 15, 30, 46, ...).
int BreatherMark(int k, int every);
// The result as one JSON line.
std::string SoakJson(const SoakOptions& options, const SoakResult& r);

}  // namespace bb_tools
