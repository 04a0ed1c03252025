// The Spawner: its frame timing, the live-enemy limit, holds, the "set" turns, its silence
// while the pig is down, the position words and the two lists it is built with.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "game/director/Spawner.h"
#include "game/director/spawn.h"

namespace director_test {
namespace {

using game::SpawnCommand;
using game::Spawner;

// A hundred-enemy fight whose list is emptied, for a test to fill.
Spawner& EmptyList(TestGame& t) {
    Refight(t, game::Mode::PigVs100Beta);
    Spawner* s = t->first<Spawner>();
    EXPECT_NE(s, nullptr);
    s->spawnSet.clear();
    s->delay = 0;
    s->enemySpawnCount = 0;
    return *s;
}

std::vector<std::string> SpawnLines(engine::World& w) {
    std::vector<std::string> kinds;
    for (const std::string& l : w.log().lines())
        if (auto at = l.find("SPAWN: "); at != std::string::npos) kinds.push_back(l.substr(at + 7));
    return kinds;
}

// The frames at which spawns happen, counted from the first frame stepped.
std::vector<int> SpawnFrames(engine::World& w, int frames) {
    std::vector<int> at;
    std::size_t seen = SpawnLines(w).size();
    for (int f = 1; f <= frames; ++f) {
        w.step(1);
        const std::size_t now = SpawnLines(w).size();
        for (; seen < now; ++seen) at.push_back(f);
    }
    return at;
}

TEST(Spawner, EachCommandTakesItsFrames) {
    using game::SpawnEnemy;
    using game::SpawnSetDelay;
    struct Case {
        const char* what;
        std::function<void(Spawner&)> between;  // built between the two spawns
        int delay;                              // the spawn delay set before the first
        int gap;                                // frames from the first spawn to the second
    };
    const std::vector<Case> cases = {
        {"no delay: the next frame", [](Spawner&) {}, 0, 1},
        {"a delay of 1", [](Spawner&) {}, 1, 2},
        {"a delay of 30", [](Spawner&) {}, 30, 31},
        {"a delay setting of 120 waits 120 frames after its own", [](Spawner& s) { SpawnSetDelay(s, 120); }, 0, 122},
        {"a pause of 10", [](Spawner& s) { game::SpawnPause(s, 10); }, 0, 11},
        {"a pause whose check holds ends at once",
         [](Spawner& s) { game::SpawnPause(s, 300, game::CheckEnemyCountLowerThan, 5); }, 0, 2},
        {"a hold that holds", [](Spawner& s) { game::SpawnHold(s, game::CheckEnemyCountLowerThan, 5); }, 0, 2},
        {"an operation runs in a frame of its own",
         [](Spawner& s) { game::SpawnExe(s, [](Spawner& self, int arg) { self.lastSetPos = std::to_string(arg); }, 7); },
         0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        Spawner& s = EmptyList(t);
        SpawnSetDelay(s, c.delay);
        SpawnEnemy(s, "charger", "left");
        c.between(s);
        SpawnEnemy(s, "charger", "left");
        const std::vector<int> at = SpawnFrames(*t, 200);
        ASSERT_EQ(at.size(), 2u) << "two spawns never happened within 200 frames";
        EXPECT_EQ(at[1] - at[0], c.gap);
        EXPECT_TRUE(s.spawnSet.empty());
    }
}

TEST(Spawner, TheLiveLimitHoldsEveryCommandAndAHoldWaitsForItsCheck) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Spawner& s = EmptyList(t);
    game::SpawnSetMaxCount(s, 2);
    game::SpawnEnemy(s, "charger", "left");
    game::SpawnEnemy(s, "charger", "right");
    game::SpawnPause(s, 5);
    game::SpawnEnemy(s, "basicWolf", "left");
    game::SpawnHold(s, game::CheckEnemyCountLowerThan, 0);
    game::SpawnEnemy(s, "axeThrower", "right");
    t->step(40);
    // Two live wolves at a limit of two: the pause has not counted down at all.
    EXPECT_EQ(s.count, 2);
    ASSERT_FALSE(s.spawnSet.empty());
    EXPECT_EQ(s.spawnSet.front().type, SpawnCommand::Type::Pause);
    EXPECT_EQ(s.spawnSet.front().value, 5);
    // One falls: the pause runs its five frames, then the wolf comes.
    for (game::Enemy* e : t->all<game::Enemy>()) {
        e->destroy();
        break;
    }
    const std::vector<int> at = SpawnFrames(*t, 20);
    ASSERT_EQ(at.size(), 1u) << "the wolf after the pause never came";
    EXPECT_EQ(at[0], 6);  // five frames of pause from the next count, then the spawn
    EXPECT_EQ(SpawnLines(*t).back(), "basicWolf");
    // The hold waits for an empty room.
    t->step(30);
    EXPECT_EQ(s.spawnSet.front().type, SpawnCommand::Type::Hold);
    for (game::Enemy* e : t->all<game::Enemy>()) e->dead = true;
    ASSERT_TRUE(t.stepUntil([&] { return SpawnLines(*t).back() == "axeThrower"; }, 5, "the spawn after the hold"));
}

TEST(Spawner, ASetSpawnsInTurnOrAtRandomAndAnUnknownTypeNeverEnds) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Spawner& s = EmptyList(t);
    const std::size_t before = SpawnLines(*t).size();
    game::SpawnSequence(s, {"basicWolf", "charger", "axeThrower"}, "default", 5);
    game::SpawnSequence(s, {"policeWolf", "ladyWolf"}, "random", 6);
    game::SpawnSequence(s, {"charger"}, "shuffle");
    EXPECT_EQ(s.enemySpawnCount, 6);  // the lists' lengths, whatever the counts
    t->step(40);
    const std::vector<std::string> all = SpawnLines(*t);
    const std::vector<std::string> made(all.begin() + static_cast<long>(before), all.end());
    ASSERT_EQ(made.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + 5),
              (std::vector<std::string>{"basicWolf", "charger", "axeThrower", "basicWolf", "charger"}));
    for (std::size_t i = 5; i < made.size(); ++i) EXPECT_TRUE(made[i] == "policeWolf" || made[i] == "ladyWolf") << made[i];
    ASSERT_EQ(s.spawnSet.size(), 1u);  // the unknown type stays at the head
    EXPECT_EQ(s.setCounter, 0);
}

TEST(Spawner, NothingRunsWhileThePigIsDown) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Spawner& s = EmptyList(t);
    game::SpawnSetDelay(s, 10);
    game::SpawnEnemy(s, "charger", "left");
    game::SpawnEnemy(s, "charger", "left");
    t->step(3);
    const int delayLeft = s.delay;
    Die(*t);
    const std::size_t before = SpawnLines(*t).size();
    t->step(120);
    EXPECT_EQ(SpawnLines(*t).size(), before);
    EXPECT_EQ(s.delay, delayLeft);
    EXPECT_EQ(s.spawnSet.size(), 2u);
}

TEST(Spawner, PositionWordsAndTheSpawnBookkeeping) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Spawner& s = EmptyList(t);
    const double L = game::LeftSide(*t), R = game::RightSide(*t);
    struct Case {
        const char* word;
        std::string lastPos;
        double lastSide;
        double want;
    };
    const Case cases[] = {
        {"left", "right", R, L},   {"right", "left", L, R},  {"same", "right", R, R},
        {"same", "left", L, L},    {"other", "right", L, L}, {"other", "", R, L},
        {"other", "left", L, R},   {"other", "", -164, R},   {"auto", "right", R, 0},
        {"nowhere", "right", R, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + (" after " + c.lastPos));
        s.lastSpawnPos = c.lastPos;
        s.lastSide = c.lastSide;
        EXPECT_EQ(game::CalcPos(s, c.word), c.want);
    }
    bool sawLeft = false, sawRight = false;
    for (int i = 0; i < 40; ++i) {
        const double x = game::CalcPos(s, "random");
        ASSERT_TRUE(x == L || x == R) << x;
        (x == L ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight);

    // What a spawn writes on the Spawner: its side and the count on the counter.
    s.spawned = 0;
    game::SpawnerNoteSpawn(*t, R + 32);
    EXPECT_EQ(s.lastSpawnPos, "right");
    EXPECT_EQ(s.lastSide, R);
    game::SpawnerNoteSpawn(*t, L - 64);
    EXPECT_EQ(s.lastSpawnPos, "left");
    EXPECT_EQ(s.lastSide, L);
    EXPECT_EQ(s.spawned, 2);
}

TEST(Spawner, TheFightStartMakesItWithItsClockAndNoSpread) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    game::Cfg(*t).rules.spreadSpaws = true;
    Refight(t, game::Mode::PigVs100Beta);
    ASSERT_NE(t->first<Spawner>(), nullptr);
    EXPECT_FALSE(game::Cfg(*t).rules.spreadSpaws);
    EXPECT_TRUE(game::Cfg(*t).edition.newSpawner);
    const double clock = game::TimerGetTime(*t);
    t->step(60);
    EXPECT_NEAR(game::TimerGetTime(*t) - clock, 1000, 20);
    EXPECT_EQ(LogCount(*t, "ENEMY SPAWN COUNT: 100"), 1);
}

// The kinds a list will spawn, counted over its commands.
std::map<std::string, int> Kinds(const Spawner& s) {
    std::map<std::string, int> n;
    for (const SpawnCommand& c : s.spawnSet) {
        if (c.type == SpawnCommand::Type::Enemy) ++n[c.id];
        if (c.type == SpawnCommand::Type::Set)
            for (const std::string& k : c.set) ++n[k];
    }
    return n;
}

TEST(SpawnLists, TheHundredAndTheTimeAttack) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    Refight(t, game::Mode::PigVs100Beta);
    Spawner& s = *t->first<Spawner>();
    Spawner& built = t->create<Spawner>(0, 0);
    game::CreateSpawnList(built, game::Mode::PigVs100Beta);
    EXPECT_EQ(built.enemySpawnCount, 100);
    const std::map<std::string, int> want = {
        {"charger", 38},     {"rocketRider", 15}, {"pogoWolf", 15},     {"axeThrower", 6},  {"wreckingBall", 5},
        {"skaterWolf", 5},   {"ladyWolf", 4},     {"swatWolf", 3},      {"chainsawWolf", 3}, {"grannyWolf", 2},
        {"policeWolf", 1},   {"woodCutter", 1},   {"footballWolf", 1},  {"tophatWolf", 1},
    };
    EXPECT_EQ(Kinds(built), want);
    // It ends by waiting for an empty room, then the game over.
    ASSERT_GE(built.spawnSet.size(), 2u);
    const SpawnCommand& last = built.spawnSet.back();
    const SpawnCommand& hold = built.spawnSet[built.spawnSet.size() - 2];
    EXPECT_EQ(last.type, SpawnCommand::Type::Execute);
    EXPECT_EQ(hold.type, SpawnCommand::Type::Hold);
    EXPECT_EQ(hold.arg, 0);
    // Every spawn names a side but the opening's, which follow the "other" set first.
    EXPECT_EQ(built.spawnSet[1].type, SpawnCommand::Type::Settings);
    EXPECT_EQ(built.spawnSet[1].word, "other");
    for (const SpawnCommand& c : built.spawnSet)
        if (c.type == SpawnCommand::Type::Enemy) { EXPECT_NE(c.pos, "auto") << c.id; }
    built.destroy();
    EXPECT_EQ(s.enemySpawnCount, 100);

    Refight(t, game::Mode::TimeAttack);
    Spawner& ta = *t->first<Spawner>();
    EXPECT_EQ(ta.enemySpawnCount, 4);
    EXPECT_EQ(Kinds(ta), (std::map<std::string, int>{{"basicWolf", 1}, {"axeThrower", 1}, {"policeWolf", 1}, {"ladyWolf", 1}}));
    for (const SpawnCommand& c : ta.spawnSet) EXPECT_NE(c.type, SpawnCommand::Type::Execute);
    EXPECT_EQ(ta.spawnSet.back().target, "count");
    EXPECT_EQ(ta.spawnSet.back().value, 2);
    // One at a time, in order, at x 0 since no side was ever set.
    ASSERT_TRUE(t.stepUntil([&] { return SpawnLines(*t).size() >= 1; }, 200, "the time attack's first wolf"));
    EXPECT_EQ(SpawnLines(*t).back(), "basicWolf");
    EXPECT_EQ(ta.setPosition, "auto");
}

TEST(Spawner, TheCounterSitsAtTheBottomLeft) {
    TestGame t(TestStart::Direct(game::Room::Game, "default").atRoomSize());
    Spawner& s = EmptyList(t);
    s.enemySpawnCount = 100;
    s.spawned = 100;
    t->step(1);
    engine::Renderer& r = t->renderer();
    if (const char* keep = std::getenv("BB_LEVEL_PNG")) {
        EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / "spawner_counter.png").string()));
    }
    // Text pixels (light on the City's dark road) in the corner, none far right of it.
    auto light = [&](int x0, int x1) {
        int n = 0;
        for (int y = 720 - 56; y < 720 - 16; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const engine::Rgba p = r.readPixel(x, y);
                n += p.r > 220 && p.g > 220 && p.b > 220;
            }
        return n;
    };
    EXPECT_GT(light(16, 130), 20);
    EXPECT_EQ(light(400, 500), 0);
}

}  // namespace
}  // namespace director_test
