#pragma once
// The game: one World with the game's rooms, its edition and everything the game's
// subsystems hang off. Two Games can run side by side in one process.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world.h"

namespace game {

struct GameOptions {
    bool headless = true;
    // Left out: seeded from the time, as a player's game is.
    std::optional<std::uint64_t> seed;
    // The user data folder; empty: $XDG_DATA_HOME/bristle-brawl or ~/.local/share/bristle-brawl.
    std::filesystem::path dataDir;
    // The release key; empty: the one this build was made for.
    std::string edition;
    int windowWidth = 1280, windowHeight = 720;
    bool echoLog = false;
};

class Game : public engine::World {
public:
    explicit Game(const GameOptions& options);

    const std::string& edition() const { return edition_; }

private:
    std::string edition_;
};

}  // namespace game
