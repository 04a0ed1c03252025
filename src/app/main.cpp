// Bristle Brawl in a window. The game takes no command line.
#include <SDL.h>

#include "game/game.h"

int main(int, char**) {
    game::GameOptions options;
    options.headless = false;
    options.echoLog = true;
    game::Game g(options);
    g.run();
    return 0;
}
