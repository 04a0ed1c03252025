#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "game/fighter/input_translation.h"
#include "progress_fixture.h"

using namespace progress_test;
using testing_support::TapKey;

namespace {

}  // namespace

// Start, play, leave, start again: what the player set and counted comes back.
TEST(ProgressJourney, SettingsAndCountersComeBackAtTheNextStart) {
    TestGame t("default");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 400));
    t->step(10);
    TapKey(t, 'M');  // music off
    TapKey(t, engine::key::F7);
    const bool familySafe = game::Cfg(*t).rules.familySafe;
    ASSERT_TRUE(game::SetPlayerControls(*t, 1, 3));

    game::Cfg(*t).choice.level = game::Level::City;
    game::GameRoomShow(*t, game::Mode::OneHp);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
    t->step(5);
    Kill(t, 6);
    // Left while the pig stands: the room's end adds its kills and saves.
    t->gotoRoom(game::RoomIndex(game::Room::Start));
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    EXPECT_EQ(t->g.totalKills, 6);

    t.restart("default");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 400));
    const game::Config& c = game::Cfg(*t);
    EXPECT_EQ(c.audio.musicLevel, 0);
    EXPECT_EQ(c.rules.familySafe, familySafe);
    EXPECT_EQ(c.choice.schemes[1], 3);
    EXPECT_EQ(c.choice.level, game::Level::City);
    EXPECT_EQ(c.rules.leadTable, "lead_city_201901");
    EXPECT_EQ(t->g.totalKills, 6);
    // "runCount" is read and written but never raised: the board filter stays "top 10".
    EXPECT_EQ(t->g.runCount, 0);
    EXPECT_EQ(c.rules.leadFilter, "top 10");
    EXPECT_FALSE(t->ended());
}
