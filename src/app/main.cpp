// Bristle Brawl in a window. The game takes no command line.
#include <SDL.h>

#include "game/base/game.h"
#include "game/base/debug_log.h"

int main(int, char**) {
    game::GameOptions options;
    options.headless = false;
    options.echoLog = true;
    game::Game g(options);
    // Setup has chosen the edition and installed the game's handler by now; std::terminate
    // and the fatal signals report into the same crash log.
    game::InstallProcessCrashHandlers(game::CrashTargetOf(g), &g.trace);
    // The report is written inside; the game then ends, as after any unhandled error.
    const bool clean = game::RunWithCrashHandler(g, [&] { g.run(); }, &g.trace);
    return clean ? 0 : 1;
}
