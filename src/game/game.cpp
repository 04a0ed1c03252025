#include "game/game.h"

#include <chrono>

#include "game/shell/rooms.h"

namespace game {

namespace {
engine::WorldOptions WorldOptionsFor(const GameOptions& o) {
    engine::WorldOptions w;
    w.headless = o.headless;
    w.windowWidth = o.windowWidth;
    w.windowHeight = o.windowHeight;
    w.seed = o.seed ? *o.seed
                    : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    w.dataDir = o.dataDir;
    w.title = "Bristle Brawl";
    w.echoLog = o.echoLog;
    w.loadAssets = true;
    return w;
}
}  // namespace

Game::Game(const GameOptions& options)
    : engine::World(WorldOptionsFor(options)), edition_(options.edition.empty() ? BB_RELEASE_KEY : options.edition) {
    AddRooms(*this);
    start(RoomIndex(Room::Splash));
}

}  // namespace game
