#pragma once
// A volleyball room entered as the game-select card enters it, with its match.
#include <gtest/gtest.h>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/globals.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/online/Ball.h"
#include "game/online/BallMode.h"
#include "support/game_fixture.h"

namespace court {

using testing_support::TestGame;
using testing_support::TestStart;

inline TestStart Start(const std::string& edition = "steam", int width = 320, int height = 180) {
    TestStart s = TestStart::Direct(game::Room::Start, edition);
    s.width = width;
    s.height = height;
    return s;
}

// Enters the volleyball room; false (with a failure) when it never opens.
inline bool Enter(TestGame& t, int type = 0) {
    game::GameRoomShow(*t, game::Mode::WolfBall, type);
    const bool in = t.stepUntilRoom("RoomVolleyBall") && game::FindBallMode(*t);
    EXPECT_TRUE(in) << "no volleyball match";
    return in;
}

inline game::BallMode& Match(TestGame& t) { return *game::FindBallMode(*t); }
inline game::Player& Fighter(TestGame& t, int slot) { return *game::PlayerById(*t, slot); }

// A ball put down by hand, at rest.
inline game::Ball& BallAt(TestGame& t, double x, double y) {
    game::Ball& b = t->create<game::Ball>(x, y);
    b.setSpeed(0);
    return b;
}
inline double Ground(TestGame& t) { return game::G(*t).ground; }

}  // namespace court
