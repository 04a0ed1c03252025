// The soak run: it fights on every level without idling, keeps the director under its cap,
// and counts a death, revives once and then starts the fight again.
#include <gtest/gtest.h>

#include "game/base/game.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "support/tempdir.h"
#include "tools/soak/soak.h"

namespace {

TEST(Soak, EveryLevelFightsWithinItsCaps) {
    for (game::Level level : {game::Level::Forest, game::Level::City, game::Level::PirateShip}) {
        SCOPED_TRACE(std::string(game::KindText(level)));
        testing_support::TempDir dir;
        bb_tools::SoakOptions o;
        o.level = level;
        o.frames = 30 * 60;
        o.dataDir = dir.path();
        const bb_tools::SoakResult r = bb_tools::RunSoak(o);
        EXPECT_EQ(r.frames, o.frames);
        EXPECT_GT(r.kills, 0) << "the pig never struck a wolf down";
        EXPECT_GT(r.mostSpawns, 2) << "the director never ran its waves";
        EXPECT_GT(r.largestCensus, 0);
        EXPECT_EQ(r.capExceeded, 0) << "a tick at its cap still asked for enemies";
        EXPECT_EQ(r.idleFrames, 0);
        EXPECT_GT(r.updateP99, 0);
    }
}

TEST(Soak, ADeathIsCountedThenRevivedOnceThenTheFightStartsAgain) {
    testing_support::TempDir dir;
    bb_tools::SoakOptions o;
    o.frames = 40 * 60;
    o.dataDir = dir.path();
    int struck = 0;
    o.afterFrame = [&](game::Game& g, long long frame) {
        game::Player* pig = g.first<game::Player>();
        if ((frame == 600 || frame == 1400) && pig && !pig->dead) {
            game::PlayerDies(*pig);
            ++struck;
        }
    };
    const bb_tools::SoakResult r = bb_tools::RunSoak(o);
    ASSERT_EQ(struck, 2) << "the pig was not alive at both cues";
    EXPECT_EQ(r.deaths, 2);
    EXPECT_EQ(r.revives, 1);
    EXPECT_EQ(r.restarts, 1);
    EXPECT_LE(r.idleFrames, 1);
    EXPECT_GT(r.kills, 0);
}

}  // namespace
