// bb-headless: runs the whole game without a window, for benchmarks, scripted checks
// and looking at what the game shows.
//   bb-headless --frames N [--seed S] [--edition KEY] [--data DIR] [--input FILE]
//               [--png FILE] [--png-every K] [--report] [--spawn KIND[,KIND...]] [--mode MODE]
//               [--ads android|ios|none]
// --ads sets the system the local ad network reports (none by default: no ads).
// --spawn brings those enemies in through Spawn as soon as a fight room starts, on
// alternating sides (left first). --mode enters the mode from the title room as the
// game-select screen does (GameRoomShow); "wolfball" opens the volleyball room, and the
// report then holds the match ("ballmode").
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/fighter/Player.h"
#include "game/online/Ball.h"
#include "game/online/BallMode.h"
#include "platform/local_ads.h"
#include "tools/headless/report.h"
#include "tools/headless/script.h"

namespace {

// The command line as parsed, before defaults. An empty optional or string means the option was
// not given; main picks the fallback where it uses the value.
struct Args {
    // -1 marks a missing --frames, so that 0 stays a valid request: the loop then never steps and
    // the report holds zero frames.
    long long frames = -1;
    std::optional<std::uint64_t> seed;
    std::string edition;
    std::string data;
    std::string input;
    // With pngEvery at 0 this is the one file saved after the run. With K above 0 it is only the
    // pattern NumberedPng builds names from.
    std::string png;
    long long pngEvery = 0;
    bool report = false;
    std::vector<std::string> spawn;
    std::optional<game::Mode> mode;
    std::optional<platform::AdSystem> ads;
};

// Returns the exit code, so a caller can write return Usage(...). Code 2 means bad arguments or a
// bad script, 1 means the final PNG was not saved.
int Usage(const std::string& why) {
    std::cerr << "bb-headless: " << why << "\n"
              << "usage: bb-headless --frames N [--seed S] [--edition KEY] [--data DIR] [--input FILE]\n"
                 "                   [--png FILE] [--png-every K] [--report] [--spawn KIND[,KIND...]] [--mode MODE]\n"
                 "                   [--ads android|ios|none]\n";
    return 2;
}

// True only if the whole string is a number. stoll throws on text without digits and on overflow,
// which the catch turns into false; for "12x" it stops after two characters, so used is 2 against
// a size of 3. In that case out has already been changed, so use it only after true.
bool ParseNumber(const std::string& s, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Puts the frame number before the extension and sets the extension to .png: "out/shot.png" at
// frame 120 gives "out/shot-00120.png". Padding to five digits keeps names in frame order up to
// 99999; longer numbers are written in full.
std::string NumberedPng(const std::string& base, long long frame) {
    std::filesystem::path p(base);
    char num[32];
    std::snprintf(num, sizeof num, "-%05lld", frame);
    return (p.parent_path() / (p.stem().string() + num + ".png")).string();
}

}  // namespace

// Checks the arguments and the input script first, then runs the game, saves pictures, prints the
// report and removes its own data folder. Each early return comes before that folder is made, so
// there is nothing to clean up on those paths.
int main(int argc, char** argv) {
    Args a;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& k = args[i];
        // Moves i onto the option's value, so the loop's own ++i then steps past it. At the end of
        // the list it returns false and leaves i and out alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (k == "--frames") {
            if (!value(v) || !ParseNumber(v, n) || n < 0) return Usage("--frames takes a whole number >= 0");
            a.frames = n;
        } else if (k == "--seed") {
            if (!value(v) || !ParseNumber(v, n)) return Usage("--seed takes a whole number");
            // A negative seed wraps round to the unsigned range: -1 becomes 18446744073709551615.
            a.seed = static_cast<std::uint64_t>(n);
        } else if (k == "--edition") {
            if (!value(a.edition)) return Usage("--edition takes a release key");
        } else if (k == "--data") {
            if (!value(a.data)) return Usage("--data takes a folder");
        } else if (k == "--input") {
            if (!value(a.input)) return Usage("--input takes a file");
        } else if (k == "--png") {
            if (!value(a.png)) return Usage("--png takes a file");
        } else if (k == "--png-every") {
            if (!value(v) || !ParseNumber(v, n) || n <= 0) return Usage("--png-every takes a whole number > 0");
            a.pngEvery = n;
        } else if (k == "--report") {
            a.report = true;
        } else if (k == "--mode") {
            if (!value(v)) return Usage("--mode takes a mode key");
            a.mode = game::KindFromText<game::Mode>(v);
            if (!a.mode) return Usage("--mode: no mode \"" + v + "\"");
        } else if (k == "--ads") {
            platform::AdSystem system{};
            if (!value(v) || !platform::AdSystemFromName(v, system)) return Usage("--ads takes android, ios or none");
            a.ads = system;
        } else if (k == "--spawn") {
            // An empty list is refused here because getline would yield no kind from it and the
            // run would go on without spawning.
            if (!value(v) || v.empty()) return Usage("--spawn takes enemy kinds joined by commas");
            std::stringstream kinds(v);
            // Kinds are checked before the game exists, so a misspelt one ends the run at once. A
            // trailing comma adds nothing, while "a,,b" sends an empty name through the same
            // check. A second --spawn appends to the list.
            for (std::string kind; std::getline(kinds, kind, ',');) {
                if (!game::SpawnKindKnown(kind)) return Usage("--spawn: no enemy kind \"" + kind + "\"");
                a.spawn.push_back(kind);
            }
        } else {
            return Usage("unknown argument " + k);
        }
    }
    if (a.frames < 0) return Usage("--frames is required");
    if (a.pngEvery > 0 && a.png.empty()) return Usage("--png-every needs --png");

    bb_tools::InputScript script;
    if (!a.input.empty()) {
        std::ifstream in(a.input);
        if (!in) return Usage("cannot read " + a.input);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!bb_tools::ParseInputScript(text.str(), script, error)) {
            std::cerr << "bb-headless: " << a.input << ": " << error << "\n";
            return 2;
        }
    }

    // A fresh data folder unless one is given, so a run never touches the player's saves.
    std::filesystem::path dataDir = a.data;
    // Stays empty when --data names a folder. The cleanup at the end relies on this to delete only
    // a folder this run made.
    std::filesystem::path tempDir;
    if (dataDir.empty()) {
        std::random_device rd;
        tempDir = std::filesystem::temp_directory_path() / ("bb-headless-" + std::to_string(rd()));
        std::filesystem::create_directories(tempDir);
        dataDir = tempDir;
    }

    int status = 0;
    {
        // The Game lives in this inner block so that its destructor has finished before the
        // temporary data folder is removed.
        game::GameOptions options;
        options.headless = true;
        // Without --seed the run uses seed 1, so two plain runs start from the same seed.
        options.seed = a.seed ? a.seed : std::optional<std::uint64_t>(1);
        options.dataDir = dataDir;
        options.edition = a.edition;
        if (a.mode) options.firstRoom = game::Room::Start;
        options.adSystem = a.ads;
        game::Game g(options);
        // Must follow construction, which opened the Start room, and come before the first step.
        if (a.mode) game::GameRoomShow(g, *a.mode);

        bb_tools::RunReport report;
        // Index of the first script event not yet injected. It only grows, which works because
        // ParseInputScript sorts the events by frame.
        std::size_t next = 0;
        // Starts true when there is nothing to spawn. Once set it stays set, so a later fight room
        // in the same run gets no second group.
        bool spawned = a.spawn.empty();
        // The room alone is not enough: a Player must exist in it as well before enemies are
        // brought in.
        auto inFight = [&] { return g.room() == game::RoomIndex(game::Room::Game) && g.first<game::Player>(); };
        for (long long f = 0; f < a.frames && !g.ended(); ++f) {
            // Events go in before the step, so frame f sees its own input. A tap at 10 goes down
            // before the step for f = 10 and lifts before the one for f = 11. Events past the last
            // frame are not injected.
            while (next < script.events.size() && script.events[next].frame <= f)
                bb_tools::Inject(g, script.events[next++]);
            // Has to run before step, which may change the room; the report needs the room the
            // frame began in.
            report.beforeFrame(g);
            g.step(1);
            report.afterFrame(g);
            if (!spawned && inFight()) {
                spawned = true;
                for (std::size_t i = 0; i < a.spawn.size(); ++i)
                    game::Spawn(g, a.spawn[i], i % 2 == 0 ? game::LeftSide(g) : game::RightSide(g));
            }
            // f counts from 0 but pictures count finished frames: with K = 30 the first is saved
            // after f = 29 and is numbered 00030.
            if (a.pngEvery > 0 && (f + 1) % a.pngEvery == 0 && !g.ended())
                g.renderer().savePng(NumberedPng(a.png, f + 1));
        }
        // A failed save sets the exit code but does not stop the report below from being printed.
        if (!a.png.empty() && a.pngEvery == 0 && !g.renderer().savePng(a.png)) status = 1;

        if (a.report) {
            nlohmann::json out = report.json(g);
            // The pointer is null when there is no ball mode, and the report then has no
            // "ballmode" key.
            if (const game::BallMode* m = game::FindBallMode(g)) {
                out["ballmode"] = {{"p1score", m->p1score}, {"p2score", m->p2score}, {"gameOver", m->gameOver},
                                   {"winner", m->winner},   {"balls", g.count<game::Ball>()}};
            }
            // The report is one line on stdout, while this tool's error messages go to stderr, so
            // a script can parse stdout by itself.
            std::cout << out.dump() << "\n";
        }
    }
    if (!tempDir.empty()) {
        std::error_code ec;
        // The error_code form does not throw on a file system error; a folder that cannot be
        // removed leaves the exit code as it was.
        std::filesystem::remove_all(tempDir, ec);
    }
    return status;
}
