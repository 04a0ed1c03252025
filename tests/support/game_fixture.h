#pragma once
// A headless Game in its own temporary save folder, for the game's tests.
#include <memory>
#include <string>

#include "game/game.h"
#include "support/tempdir.h"

namespace testing_support {

struct TestGame {
    explicit TestGame(const std::string& edition = "steam", std::uint64_t seed = 1, bool autoStart = true) {
        start(edition, seed, autoStart);
    }
    // A second run over the same save folder (the "next start").
    void restart(const std::string& edition = "steam", std::uint64_t seed = 1) {
        game.reset();
        start(edition, seed, true);
    }
    // Steps until the room is `name` or `limit` frames have run; true when reached.
    bool stepUntilRoom(const std::string& name, int limit = 2000) {
        for (int i = 0; i < limit && game->roomName() != name && !game->ended(); ++i) game->step(1);
        return game->roomName() == name;
    }
    game::Game& operator*() { return *game; }
    game::Game* operator->() { return game.get(); }

    TempDir dir;
    std::unique_ptr<game::Game> game;

private:
    void start(const std::string& edition, std::uint64_t seed, bool autoStart) {
        game::GameOptions o;
        o.headless = true;
        o.seed = seed;
        o.dataDir = dir.path();
        o.edition = edition;
        o.autoStart = autoStart;
        game = std::make_unique<game::Game>(o);
    }
};

}  // namespace testing_support
