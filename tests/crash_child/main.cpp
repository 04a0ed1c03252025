// bb-crash-child DIR HOW: a headless game in DIR that crashes on purpose, for the crash
// report's test. HOW: segv, abort, fpe, bus, stack (an overflow) or throw (past main).
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "game/base/game.h"
#include "game/base/debug_log.h"

namespace {

volatile int gSink = 0;

// Deep enough to run off the end of the stack long before the bound.
int Recurse(int depth) {
    if (depth > 1'000'000'000) return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    gSink = gSink + frame[0];
    return Recurse(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    game::GameOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = argv[1];
    options.edition = "steam";
    game::Game g(options);
    g.step(1);
    game::InstallProcessCrashHandlers(game::CrashTargetOf(g), &g.trace);
    game::LogScope room(g.trace, "RoomStart");
    { game::LogScope done(g.trace, "IniSaveData"); }  // begun and over: among the last begun only
    game::LogScope spawn(g.trace, "Spawn");
    const std::string how = argv[2];
    if (how == "segv") *reinterpret_cast<volatile int*>(std::uintptr_t{16}) = 1;
    if (how == "abort") std::abort();
    if (how == "fpe") std::raise(SIGFPE);
    if (how == "bus") std::raise(SIGBUS);
    if (how == "stack") return Recurse(0);
    if (how == "throw") throw std::runtime_error("thrown past everything");
    return 3;
}
