#pragma once
// The soak run: a classic fight on one level, the pig striking on its own toward the nearest
// enemy, for a span of game time. A death is counted, then the pig is revived once a fight
// and otherwise the fight starts again, so the run never idles.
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
    // The pig takes no harm (a run that only measures the director's growth).
    bool invulnerable = false;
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
    int breathers = 0;        // ticks that waited the breather's 300 frames
    int capExceeded = 0;      // ticks whose census was over the cap the director set before them
    std::int64_t updateP99 = 0, drawP99 = 0;  // microseconds
    std::vector<long long> residentKb;        // resident memory at the end of each game minute
    std::vector<int> instances;               // live instances at the end of each game minute
    long long idleFrames = 0;                 // longest run of frames with no fight running
};

SoakResult RunSoak(const SoakOptions& options);
// The result as one JSON line.
std::string SoakJson(const SoakOptions& options, const SoakResult& r);

}  // namespace bb_tools
