// The runner's report: the last room's frames apart from the run's, the living enemies
// apart from their instances, and the bytes held by sprites and sounds.
#include <gtest/gtest.h>

#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "support/game_fixture.h"
#include "tools/headless/report.h"

namespace {

using testing_support::TestGame;
using testing_support::TestStart;

TEST(HeadlessReport, CountsTheLastRoomsFramesAndOnlyLivingEnemies) {
    TestGame t(TestStart::Direct(game::Room::Start));
    bb_tools::RunReport report;
    const int fight = game::RoomIndex(game::Room::Game);
    int fightFrames = 0;
    auto frame = [&] {
        fightFrames += t->room() == fight;
        report.beforeFrame(*t);
        t->step(1);
        report.afterFrame(*t);
    };
    for (int i = 0; i < 10; ++i) frame();  // the title's frames
    game::GameRoomShow(*t, game::Mode::Classic);
    for (int i = 0; i < 600 && !(t->room() == fight && fightFrames >= 30); ++i) frame();
    ASSERT_EQ(t->room(), fight) << "the fight room never came";
    const int before = game::CountLiveEnemies(*t);
    // A rig is one enemy made of several instances.
    engine::Instance* rig = game::Spawn(*t, "policeWolf", game::LeftSide(*t));
    ASSERT_NE(rig, nullptr);
    for (int i = 0; i < 5; ++i) frame();

    nlohmann::json r = report.json(*t);
    EXPECT_EQ(r["frames"], report.frames());
    EXPECT_EQ(r["last_room"]["update_us"]["frames"], fightFrames);
    EXPECT_EQ(r["last_room"]["draw_us"]["frames"], fightFrames);
    EXPECT_EQ(r["update_us"]["frames"], report.frames());
    EXPECT_LT(fightFrames, report.frames()) << "the run had no frames before the fight";
    EXPECT_EQ(r["live_enemies"], before + 1);
    EXPECT_GT(r["memory"]["sprite_bytes"].get<std::size_t>(), 0u);
    EXPECT_EQ(r["memory"]["text_bytes"].get<std::size_t>(), t->text().cachedTextureBytes());
    EXPECT_GE(r["memory"]["plays_total"].get<std::uint64_t>(), r["memory"]["plays_kept"].get<std::uint64_t>());

    // Dead, it still stands in the room but is no longer counted.
    static_cast<game::Enemy&>(*rig).dead = true;
    r = report.json(*t);
    EXPECT_EQ(r["live_enemies"], before);
    EXPECT_GE(r["instances"]["BodyCore"].get<int>(), 1);
}

}  // namespace
