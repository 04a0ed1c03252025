// The soak run: it fights every mode it soaks on every level without idling, keeps the
// director under what each tick allowed and its breathers on their series, and counts a
// death, revives once and then starts the fight again.
#include <gtest/gtest.h>

#include "game/base/game.h"
#include "game/director/spawn.h"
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
        EXPECT_EQ(r.capExceeded, 0) << "more enemies than a tick allowed";
        EXPECT_EQ(r.breathersOffSeries, 0);
        EXPECT_EQ(r.idleFrames, 0);
        EXPECT_GT(r.updateP99, 0);
        EXPECT_EQ(r.drawWidth, 1280);
        EXPECT_EQ(r.drawHeight, 720);
    }
}

TEST(Soak, TheOneHitModeAndTheHundredRaceSoakToo) {
    struct Case {
        game::Mode mode;
        bool invulnerable, directed;
    };
    for (const Case& c : {Case{game::Mode::OneHp, false, true}, Case{game::Mode::PigVs100Beta, true, false}}) {
        SCOPED_TRACE(std::string(game::KindText(c.mode)));
        testing_support::TempDir dir;
        bb_tools::SoakOptions o;
        o.level = game::Level::City;
        o.mode = c.mode;
        o.invulnerable = c.invulnerable;
        o.frames = 30 * 60;
        o.dataDir = dir.path();
        const bb_tools::SoakResult r = bb_tools::RunSoak(o);
        EXPECT_EQ(r.frames, o.frames);
        EXPECT_GT(r.kills, 0);
        EXPECT_EQ(r.directed, c.directed);
        // "1hp" is endless from its first tick: every tick is checked against its cap.
        EXPECT_EQ(r.ticksChecked > 0, c.directed);
        EXPECT_EQ(r.capExceeded, 0);
        EXPECT_EQ(r.breathersOffSeries, 0);
        EXPECT_EQ(r.idleFrames, 0);
        if (c.invulnerable) {
            EXPECT_EQ(r.deaths, 0);
        }
    }
}

TEST(Soak, EnemiesBroughtInBesideTheDirectorAreCaught) {
    testing_support::TempDir dir;
    bb_tools::SoakOptions o;
    o.mode = game::Mode::OneHp;  // endless from the first tick
    o.invulnerable = true;
    o.frames = 20 * 60;
    o.dataDir = dir.path();
    o.afterFrame = [](game::Game& g, long long frame) {
        if (frame % 300 == 299) game::Spawn(g, "grannyWolf", game::RightSide(g));
    };
    // Spawn counts what it makes, so the next tick's census starts from it; only the frames
    // between a rogue spawn and that tick see more than the director allowed.
    EXPECT_GT(bb_tools::RunSoak(o).capExceeded, 0);
}

TEST(Soak, TheBreatherMarksFollowTheirSeries) {
    const int plain[] = {20, 40, 61, 83, 106, 130, 155};
    const int touch[] = {15, 30, 46, 63, 81, 100};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(bb_tools::BreatherMark(k, 20), plain[k]) << k;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bb_tools::BreatherMark(k, 15), touch[k]) << k;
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
