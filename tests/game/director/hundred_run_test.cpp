// The hundred-enemy race from its first wolf to the saved best time, fought by a pig that
// strikes at whatever comes nearest. The test keeps the pig standing (its health topped up):
// the run is about the list and its end, not about surviving it.
#include <cmath>
#include <limits>

#include "director_fixture.h"
#include "engine/core/input.h"
#include "game/director/Spawner.h"
#include "game/progress/stats.h"

namespace director_test {
namespace {

// One frame of the auto-striking pig: every few frames a tap toward the nearest live enemy,
// now and then an uppercut for the ones overhead.
void AutoStrike(TestGame& t, long long frame) {
    engine::Input& in = t->input();
    for (int k : {engine::key::Left, engine::key::Right, engine::key::Up}) in.injectKey(k, false);
    if (frame % 6 != 0) return;
    game::Player* pig = t->first<game::Player>();
    if (!pig) return;
    const game::Enemy* near = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const game::Enemy* e : t->all<game::Enemy>())
        if (!e->dead && std::abs(e->x - pig->x) < best) {
            best = std::abs(e->x - pig->x);
            near = e;
        }
    if (!near || best > 360) return;
    if (near->y < pig->y - 96 && frame % 12 == 0)
        in.injectKey(engine::key::Up, true);
    else
        in.injectKey(near->x < pig->x ? engine::key::Left : engine::key::Right, true);
}

TEST(HundredEnemyRun, FromTheFirstWolfToTheSavedBestTime) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Refight(t, game::Mode::PigVs100Beta);
    game::Spawner* s = t->first<game::Spawner>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->enemySpawnCount, 100);
    const std::string key = game::BestScoreKey(*t);
    long long frame = 0;
    const long long cap = 60LL * 60 * 12;  // twelve minutes of fight
    while (!game::GameStateIs(*t, game::GameState::Over) && frame < cap) {
        game::Player* pig = t->first<game::Player>();
        ASSERT_NE(pig, nullptr);
        pig->hp = pig->maxHp;
        AutoStrike(t, frame);
        t->step(1);
        ++frame;
    }
    ASSERT_TRUE(game::GameStateIs(*t, game::GameState::Over))
        << "the run never ended: " << s->spawned << "/" << s->enemySpawnCount << " spawned, " << s->spawnSet.size()
        << " commands left, " << s->count << " alive";
    EXPECT_EQ(s->spawned, 100);
    EXPECT_TRUE(s->spawnSet.empty());
    EXPECT_FALSE(t->first<game::Player>()->dead);
    // The best time is the time the clock shows, stored once.
    const double shown = game::TimerGetTime(*t);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(game::BestScore(*t, key), shown);
    EXPECT_EQ(LogCount(*t, "GameOverMenu"), 1);
    t->step(120);
    EXPECT_EQ(game::BestScore(*t, key), shown);
    EXPECT_EQ(game::TimerGetTime(*t), shown) << "the clock ran on after the end";
}

}  // namespace
}  // namespace director_test
