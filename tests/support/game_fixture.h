#pragma once
// A headless Game in its own temporary save folder, for the game's tests.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/mixer.h"

#include "game/base/game.h"
#include "game/shell/rooms.h"
#include "platform/local_ads.h"
#include "platform/local_portal.h"
#include "platform/local_services.h"
#include "support/step_until.h"
#include "support/tempdir.h"

namespace testing_support {

// Lines of the game's log that hold `needle`.
inline int LogCount(engine::World& w, std::string_view needle) {
    int n = 0;
    for (const std::string& line : w.log().lines()) n += line.find(needle) != std::string::npos;
    return n;
}

// Plays of a sound recorded by the headless mixer so far (of every sound when the name is
// empty); -1 when the game has no recording mixer.
inline int PlayCount(engine::World& w, std::string_view name = {}) {
    auto* rec = dynamic_cast<engine::RecordingMixer*>(&w.mixer());
    if (!rec) return -1;
    int n = 0;
    for (const auto& p : rec->plays()) n += name.empty() || p.name == name;
    return n;
}

// The game's local ad network and portal page, to script their answers.
inline platform::LocalAdNetwork& AdNetwork(engine::World& w) {
    return dynamic_cast<platform::LocalAdNetwork&>(*game::Game::Of(w).services.ads);
}
inline platform::LocalPortalPage& PortalPage(engine::World& w) {
    return dynamic_cast<platform::LocalPortalPage&>(*game::Game::Of(w).services.portal);
}

// How a test game begins. The default is the player's road: the splash room, its loading
// screen, then the title. A direct start enters `room` at once after the splash room has
// made what a start makes, on a small surface unless the test reads pixels at room size.
struct TestStart {
    std::string edition = "steam";
    std::uint64_t seed = 1;
    bool autoStart = true;
    std::optional<game::Room> room;
    int width = 1280, height = 720;
    bool keepWindowSize = false;
    std::optional<bool> warmFight;  // left out: as the game chooses (headless: no warming)
    std::optional<platform::AdSystem> adSystem;  // left out: no ad system

    static TestStart Direct(game::Room room, const std::string& edition = "steam") {
        TestStart s;
        s.edition = edition;
        s.room = room;
        s.width = 320;
        s.height = 180;
        s.keepWindowSize = true;
        return s;
    }
    // A direct start whose frames are drawn at room size (tests that read pixels).
    TestStart atRoomSize() const {
        TestStart s = *this;
        s.width = 1280;
        s.height = 720;
        s.keepWindowSize = false;
        return s;
    }
};

struct TestGame {
    explicit TestGame(const std::string& edition = "steam", std::uint64_t seed = 1, bool autoStart = true) {
        TestStart s;
        s.edition = edition;
        s.seed = seed;
        s.autoStart = autoStart;
        start(s);
    }
    explicit TestGame(const TestStart& s) { start(s); }
    // A second run over the same save folder (the "next start"), begun as the first was.
    void restart() {
        game.reset();
        TestStart s = begun_;
        s.autoStart = true;
        start(s);
    }
    void restart(const std::string& edition, std::uint64_t seed = 1) {
        game.reset();
        TestStart s = begun_;
        s.edition = edition;
        s.seed = seed;
        s.autoStart = true;
        start(s);
    }
    // Steps until the room is `name`: fails, naming the room, after `limit` frames.
    ::testing::AssertionResult stepUntilRoom(const std::string& name, int limit = 2000) {
        ::testing::AssertionResult r = StepUntil(
            *game, [&] { return game->roomName() == name || game->ended(); }, limit, "entering " + name);
        if (!r) return r;
        if (game->roomName() != name) return ::testing::AssertionFailure() << "the game ended before entering " << name;
        return r;
    }
    // Steps until `done` holds: fails, naming `what`, after `limit` frames.
    template <class Pred>
    ::testing::AssertionResult stepUntil(Pred&& done, int limit, const std::string& what) {
        return StepUntil(*game, std::forward<Pred>(done), limit, what);
    }
    game::Game& operator*() { return *game; }
    game::Game* operator->() { return game.get(); }

    TempDir dir;
    std::unique_ptr<game::Game> game;

private:
    void start(const TestStart& s) {
        begun_ = s;
        game::GameOptions o;
        o.headless = true;
        o.seed = s.seed;
        o.dataDir = dir.path();
        o.edition = s.edition;
        o.autoStart = s.autoStart;
        o.firstRoom = s.room;
        o.windowWidth = s.width;
        o.windowHeight = s.height;
        o.keepWindowSize = s.keepWindowSize;
        o.warmFight = s.warmFight;
        o.adSystem = s.adSystem;
        game = std::make_unique<game::Game>(o);
        // The database answers within a frame or two at a real frame rate; a headless run
        // steps faster than the disk, so the tests begin with its first answers taken.
        if (auto* store = dynamic_cast<platform::LocalStore*>(game->services.store.get())) store->settle();
        if (auto* mobile = dynamic_cast<platform::LocalGameServices*>(game->services.gameServices.get()))
            mobile->settle();
    }
    TestStart begun_;
};

// A key pressed for one frame and released for the next.
inline void TapKey(TestGame& t, int key) {
    t->input().injectKey(key, true);
    t->step(1);
    t->input().injectKey(key, false);
    t->step(1);
}

// A button of pad 0 pressed for one frame and released for the next.
inline void TapPad(TestGame& t, int button) {
    t->input().injectPadButton(0, button, true);
    t->step(1);
    t->input().injectPadButton(0, button, false);
    t->step(1);
}

// The pointer moved to a room point, then a mouse button pressed there for a frame.
inline void ClickAt(TestGame& t, double x, double y, int button = 1) {
    const engine::View& v = t->view();
    t->input().injectMouseMove(v.toScreenX(x), v.toScreenY(y));
    t->step(1);
    t->input().injectMouseButton(button, true);
    t->step(1);
    t->input().injectMouseButton(button, false);
    t->step(1);
}

// The first finger down at a room point for a frame, as a tap: it moves the pointer there
// in the same frame, as a touch screen does.
inline void TapAt(TestGame& t, double x, double y) {
    const engine::View& v = t->view();
    t->input().injectTouch(0, v.toScreenX(x), v.toScreenY(y), true);
    t->step(1);
    t->input().injectTouch(0, v.toScreenX(x), v.toScreenY(y), false);
    t->step(1);
}

}  // namespace testing_support
