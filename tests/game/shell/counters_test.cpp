// Saved counts that come back at the ceiling of an int stay there instead of wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/core/math.h"
#include "engine/data/ini.h"
#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/progress/progress.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;

TEST(Counters, SaturatingAddStopsAtTheEnds) {
    EXPECT_EQ(engine::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT_MAX - 2, 5), INT_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(engine::SaturatingAdd(40, 2), 42);
}

TEST(Counters, KillsFoldedIntoATotalAtTheCeilingStayThere) {
    TestGame t("steam");
    // A hand-edited (or very long-lived) save at the largest count it may hold.
    std::ofstream(t.dir.path() / kSaveFile) << "[stats]\ntotalKills = 2147483647\n";
    t.restart("steam");
    engine::World& w = *t.game;
    ASSERT_EQ(G(w).totalKills, INT_MAX);
    t->step(1);
    GameRoomShow(w, Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 5)) << "the fight room never came";
    ASSERT_TRUE(PlayerAlive(w));
    G(w).kills = G(w).killsSession = 5;
    w.gotoRoom(RoomIndex(Room::Start));
    t->step(1);
    EXPECT_EQ(G(w).totalKills, INT_MAX);
    t.restart("steam");
    EXPECT_EQ(G(*t.game).totalKills, INT_MAX);  // and it was saved as such
}
