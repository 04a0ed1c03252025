// bb-soak: fights a fight of the mode asked for on each level asked for, the pig striking on
// its own, for N minutes of game time, and prints one JSON line per level: kills, deaths, the
// largest census and live count against the director's cap, the breathers against their
// series, the update and draw p99 (drawn at 1280x720), and the resident memory and instance
// count minute by minute.
//   bb-soak [--minutes N] [--level forest|city|ship|all] [--mode classic|1hp|pigvs100beta]
//           [--seed S] [--invulnerable] [--respawn KIND]
// Exits 1 when a run idled, spawned over its cap, took a breather off its series or made no kill.
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "game/director/spawn.h"
#include "tools/soak/soak.h"

namespace {

int Usage(const std::string& why) {
    std::cerr << "bb-soak: " << why << "\n"
              << "usage: bb-soak [--minutes N] [--level forest|city|ship|all] [--mode classic|1hp|pigvs100beta]"
                 " [--seed S] [--invulnerable] [--respawn KIND]\n";
    return 2;
}

bool Number(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    double minutes = 1;
    std::vector<game::Level> levels{game::Level::Forest, game::Level::City, game::Level::PirateShip};
    bb_tools::SoakOptions base;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& k = args[i];
        const bool hasValue = i + 1 < args.size();
        if (k == "--minutes") {
            if (!hasValue || !Number(args[++i], minutes) || minutes <= 0) return Usage("--minutes takes a number > 0");
        } else if (k == "--level") {
            if (!hasValue) return Usage("--level takes forest, city, ship or all");
            const std::string v = args[++i];
            if (v == "forest") levels = {game::Level::Forest};
            else if (v == "city") levels = {game::Level::City};
            else if (v == "ship") levels = {game::Level::PirateShip};
            else if (v != "all") return Usage("--level takes forest, city, ship or all");
        } else if (k == "--mode") {
            if (!hasValue) return Usage("--mode takes classic, 1hp or pigvs100beta");
            const std::string v = args[++i];
            if (v == "classic") base.mode = game::Mode::Classic;
            else if (v == "1hp") base.mode = game::Mode::OneHp;
            else if (v == "pigvs100beta") base.mode = game::Mode::PigVs100Beta;
            else return Usage("--mode takes classic, 1hp or pigvs100beta");
        } else if (k == "--seed") {
            double s = 0;
            if (!hasValue || !Number(args[++i], s) || s < 0) return Usage("--seed takes a whole number");
            base.seed = static_cast<std::uint64_t>(s);
        } else if (k == "--invulnerable") {
            base.invulnerable = true;
        } else if (k == "--respawn") {
            if (!hasValue || !game::SpawnKindKnown(args[i + 1])) return Usage("--respawn takes an enemy kind key");
            base.respawnKind = args[++i];
        } else {
            return Usage("unknown argument " + k);
        }
    }
    base.frames = static_cast<long long>(minutes * 3600);

    int status = 0;
    for (game::Level level : levels) {
        bb_tools::SoakOptions o = base;
        o.level = level;
        // A fresh save folder per run, so a run never touches the player's saves.
        std::random_device rd;
        o.dataDir = std::filesystem::temp_directory_path() / ("bb-soak-" + std::to_string(rd()));
        std::filesystem::create_directories(o.dataDir);
        const bb_tools::SoakResult r = bb_tools::RunSoak(o);
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
        std::cout << bb_tools::SoakJson(o, r) << std::endl;
        if (r.idleFrames > 120 || r.capExceeded > 0 || r.breathersOffSeries > 0 || r.kills == 0) status = 1;
    }
    return status;
}
