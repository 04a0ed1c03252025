// Bristle Brawl in a window. The game takes no command line.
#include <SDL.h>

#include <cstdlib>
#include <exception>

#include "game/base/game.h"
#include "game/base/debug_log.h"

namespace {

// std::set_terminate takes a plain function with no context, and it runs when nothing of
// the game can be trusted any more, so what it needs must sit in the process itself. That
// makes this the one mutable global of the program; it holds only the crash log's path
// and whether a message box may show, copied once the edition is known.
game::CrashTarget gCrashTarget;

[[noreturn]] void OnTerminate() {
    // Errors outside the guarded frame loop (destructors, noexcept code): the throw has
    // not unwound yet, so the thread's own frames say where it came from.
    game::WriteCrashReport(gCrashTarget, game::CrashInfoOfCurrentException(nullptr, true));
    std::abort();
}

}  // namespace

int main(int, char**) {
    std::set_terminate(OnTerminate);
    game::GameOptions options;
    options.headless = false;
    options.echoLog = true;
    game::Game g(options);
    // Setup has chosen the edition and installed the game's handler by now.
    gCrashTarget = game::CrashTargetOf(g);
    // The report is written inside; the game then ends, as after any unhandled error.
    const bool clean = game::RunWithCrashHandler(g, [&] { g.run(); }, &g.trace);
    return clean ? 0 : 1;
}
