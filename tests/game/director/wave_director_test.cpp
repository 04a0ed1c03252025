// The wave director against a spy that fixes its rolls and census and records every kind
// slot and every enemy it would make: creation, waves and fallbacks, caps, breathers,
// difficulty, the endless rules, the kind slots, Spawn's own steps, silence while the pig
// lies dead, and the revive's re-arm.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "game/director/SpawnControl.h"
#include "game/director/spawn.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/Firework.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/VehicleSkateboard.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/TutorialThumb.h"
#include "game/base/GameControl.h"

namespace director_test {
namespace {

using game::Level;
using game::Mode;
using game::SpawnControl;
using game::SpawnSlot;
using Calls = std::vector<std::string>;

// The names returned here are the words the expected strings in the tables below are built from,
// so a changed spelling fails those rows. The "?" is reached only for a value that matches no
// case.
const char* SlotName(SpawnSlot s) {
    switch (s) {
        case SpawnSlot::Runner: return "Runner";
        case SpawnSlot::Walker: return "Walker";
        case SpawnSlot::GrannyWolf: return "GrannyWolf";
        case SpawnSlot::ChainsawWolf: return "ChainsawWolf";
        case SpawnSlot::Pogo: return "Pogo";
        case SpawnSlot::Rat: return "Rat";
        case SpawnSlot::Flyer: return "Flyer";
    }
    return "?";
}

// The defaults describe a fight with one wolf on each side, so the rules for an empty side stay
// quiet unless a test asks for them. Braces fill the fields in order: Census{1} sets enemies alone
// and keeps 1, 1, 0 for the rest, while Census{6, 0, 0, 0} empties both sides.
struct Census {
    int enemies = 0, left = 1, right = 1, flyers = 0;
};

// Rolls are fixed by their range: every roll of 0..1 answers r1, of 0..3 r3 and so on
// (ranges not set answer 0). Slots are recorded by name, Spawn's enemies as "+kind", a
// slot's own as "=kind"; nothing is made.
class Spy : public game::WaveHooks {
public:
    // The key is the roll's upper bound, so every roll of that range in a tick gets the same
    // answer, the director's choice of slot as well as the slot's choice of kind. With {3, 0} a
    // heavy Forest tick picks the GrannyWolf slot and that slot then picks the wood cutter.
    std::map<long long, long long> rolls;
    // While this is empty the real census runs and counts the world's instances. Tests that only
    // call a slot or a side function leave it so.
    std::optional<Census> fixed;
    Calls calls;
    // Runs parallel to calls, with one entry for a slot and another for the enemy it makes. A
    // single "Runner =charger" therefore leaves two values here.
    std::vector<double> xs;  // the x of each call

    // The whole map is replaced, so an answer set earlier for some other range is gone and that
    // range falls back to 0.
    void set(long long r1, long long r2, long long r3, long long r5) { rolls = {{1, r1}, {2, r2}, {3, r3}, {5, r5}}; }
    long long roll(engine::World&, long long max) override {
        auto it = rolls.find(max);
        return it == rolls.end() ? 0 : it->second;
    }
    // Only these four counts are written. They are taken as given and need not add up: enemies can
    // be 6 with both sides at 0, which the cap tests use.
    void census(SpawnControl& self, Level level) override {
        if (!fixed) return WaveHooks::census(self, level);
        self.enemyCount = fixed->enemies;
        self.leftCount = fixed->left;
        self.rightCount = fixed->right;
        self.flyerCount = fixed->flyers;
    }
    // Noting the slot does not stop it from running: the director goes on to pick a kind and calls
    // make(), which is why a slot's name comes before its enemy in the calls.
    void slot(SpawnControl&, SpawnSlot s, double x) override {
        calls.push_back(SlotName(s));
        xs.push_back(x);
    }
    // Null comes back and no instance enters the world, yet the director's counters still advance,
    // so tests can check the bookkeeping without wolves moving about or reaching the pig.
    engine::Instance* make(engine::World&, engine::TypeRef, std::string_view kind, double x, double, bool direct) override {
        calls.push_back((direct ? "=" : "+") + std::string(kind));
        xs.push_back(x);
        return nullptr;
    }
    // The rolls and the fixed census are kept, so a test can tick several times under the same
    // conditions.
    void clear() {
        calls.clear();
        xs.clear();
    }
};

// An empty list gives an empty string, which the tables use to say that nothing was spawned.
std::string Joined(const Calls& c) {
    std::string s;
    for (const std::string& x : c) s += (s.empty() ? "" : " ") + x;
    return s;
}

// A fight room with its pig and its director, the spy in the director's scope.
class WaveTest : public ::testing::Test {
protected:
    explicit WaveTest(const std::string& edition = "steam") : t(TestStart::Direct(game::Room::Game, edition)) {}

    // Level, best score, tutorial setting and locks are in place before Refight, because the
    // director settles easy, medium and its first alarm when it is created. A test may call this
    // repeatedly; d, spy and pig are fetched anew each time, so pointers kept from an earlier call
    // must not be used.
    void fight(Level level, Mode mode = Mode::Classic, int best = 0, bool tutorial = false) {
        game::Config& c = game::Cfg(*t);
        c.rules.showTutorial = tutorial;
        for (game::LevelRecord& l : c.choice.levelList) {
            l.lock.reset();
            l.locked = false;
        }
        c.choice.level = level;
        game::G(*t).best = best;
        Refight(t, mode);
        d = game::FindSpawnControl(*t);
        ASSERT_NE(d, nullptr);
        // The raw pointer is taken before the move because the director owns the spy from then on.
        // Assigning other hooks to the director destroys the spy and leaves this pointer dangling.
        // The spy also arrives after creation, so it has no say in what the director decided
        // there.
        auto s = std::make_unique<Spy>();
        spy = s.get();
        d->hooks = std::move(s);
        pig = t->first<game::Player>();
        ASSERT_NE(pig, nullptr);
    }
    // Steps to the director's next tick.
    void tick() {
        // Exactly the frames left on the current level's alarm are stepped, so the tick falls on
        // the last of them. An unarmed alarm holds -1 and fails the assertion, which leaves only
        // this helper; the calling test carries on.
        const int wait = d->alarm[d->alarmIndex];
        ASSERT_GT(wait, 0) << "no tick is armed";
        // Cleared before stepping, so afterwards the spy holds this tick's calls and no older
        // ones.
        spy->clear();
        t->step(wait);
    }
    // The endless phase at a spawn count, with the rest of the bookkeeping as given.
    void endless(int spawns) {
        // Only the phase and the count change. The breather mark and the counts at which each kind
        // last came stay as they were, so a series of calls on one fight builds on the ticks
        // before it.
        d->cycle = 9;
        d->spawns = spawns;
    }
    engine::World& w() { return *t; }

    TestGame t;
    // These three are null until fight() has run and point to objects that live in t or its world,
    // so they are of no use beyond it.
    SpawnControl* d = nullptr;
    Spy* spy = nullptr;
    game::Player* pig = nullptr;
};

// Runs the same helpers under the touch rules, which differ in the breathers' spacing and in
// showing swipe hints.
class TouchWaveTest : public WaveTest {
protected:
    TouchWaveTest() : WaveTest("mobile") {}
};

// Everything is read straight after fight() without a step, so the alarms still show the full
// value they were armed with.
TEST_F(WaveTest, CreationByModeBestAndTutorial) {
    struct Case {
        const char* what;
        Mode mode;
        Level level;
        int best;
        bool tutorial;
        bool easy, medium;
        // The index follows the level: 2 for the Forest, 3 for the City, 4 for the pirate ship.
        // The tutorial row keeps index 4 although that alarm stays at -1 and the tutorial's own
        // alarm holds the 60.
        int alarmIndex;
        int tickIn, tutorialIn;  // -1: not armed
    };
    // The rows sit on the edges of the best score: 20 already ends easy, 50 is still neither, 51
    // turns medium on. The tutorial row has a best of 80 and is easy all the same.
    const Case cases[] = {
        {"a new player's Forest", Mode::Classic, Level::Forest, 0, false, true, false, 2, 60, -1},
        {"best 20 is no longer easy", Mode::Classic, Level::City, 20, false, false, false, 3, 60, -1},
        {"best 50 is not yet medium", Mode::Classic, Level::Forest, 50, false, false, false, 2, 60, -1},
        {"best 51 runs the medium Forest", Mode::Classic, Level::Forest, 51, false, false, true, 2, 60, -1},
        {"the tutorial arms its own timer instead", Mode::Classic, Level::PirateShip, 80, true, true, false, 4, -1, 60},
        {"1hp is never easy nor medium", Mode::OneHp, Level::PirateShip, 80, false, false, false, 4, 60, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fight(c.level, c.mode, c.best, c.tutorial);
        EXPECT_EQ(d->easy, c.easy);
        EXPECT_EQ(d->medium, c.medium);
        EXPECT_EQ(d->alarmIndex, c.alarmIndex);
        EXPECT_EQ(d->alarm[c.alarmIndex], c.tickIn);
        EXPECT_EQ(d->alarm[SpawnControl::kTutorialAlarm], c.tutorialIn);
        EXPECT_EQ(d->nextcooldown, 20);
        EXPECT_EQ(d->cooldownfreq, 20);
        EXPECT_TRUE(game::Cfg(w()).rules.spreadSpaws);
        EXPECT_FALSE(game::Cfg(w()).edition.newSpawner);
        // A 1hp fight starts past the waves with a spawn count that may be anything from 0 to 10.
        // It is settled before the spy is installed, so the test can only check its range.
        if (c.mode == Mode::OneHp) {
            EXPECT_EQ(d->cycle, 10);
            EXPECT_GE(d->spawns, 0);
            EXPECT_LE(d->spawns, 10);
        } else {
            EXPECT_EQ(d->cycle, 0);
            EXPECT_EQ(d->spawns, 0);
        }
    }
}

// The first mark and the gap to the next are both 15 here, where the other fixture has 20.
TEST_F(TouchWaveTest, TouchRulesTakeTheirBreathersEveryFifteen) {
    fight(Level::Forest);
    EXPECT_EQ(d->nextcooldown, 15);
    EXPECT_EQ(d->cooldownfreq, 15);
}

// The room is entered directly and not through fight(), so d and spy stay null and tick() cannot
// be used. Alarms 2 to 4 are the three levels' ticks, and none of them may be armed in a match.
TEST_F(WaveTest, TheVolleyballDirectorNeverTicks) {
    game::Cfg(*t).choice.mode = Mode::WolfBall;
    t->gotoRoom(game::RoomIndex(game::Room::VolleyBall));
    t->step(1);
    ASSERT_EQ(t->roomName(), "RoomVolleyBall");
    SpawnControl* match = game::FindSpawnControl(w());
    ASSERT_NE(match, nullptr);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(match->alarm[i], -1) << "alarm " << i;
}

TEST_F(WaveTest, TheFirstTickComesAt60AndWaveOneOnlyOnceTheFightIsCleared) {
    for (int best : {0, 30}) {
        SCOPED_TRACE(best ? "not easy" : "easy");
        fight(Level::Forest, Mode::Classic, best);
        spy->fixed = Census{};
        spy->rolls = {{3, 1}};  // the granny wolf's own roll: no wood cutter
        // Stepping 59 frames and then one more pins the tick to frame 60 exactly; an alarm one
        // frame early or late fails one of the two checks.
        t->step(59);
        EXPECT_TRUE(spy->calls.empty()) << Joined(spy->calls);
        t->step(1);
        EXPECT_EQ(Joined(spy->calls), best ? "Runner =charger Runner =charger" : "Runner =charger");
        // The cycle goes up when a wave comes, so it names the next wave due. A held tick leaves
        // it alone and adds to checks instead.
        EXPECT_EQ(d->cycle, 1);
        // One wolf still up holds wave 1; a cleared fight lets it in.
        spy->fixed = Census{1};
        tick();
        EXPECT_TRUE(spy->calls.empty()) << Joined(spy->calls);
        EXPECT_EQ(d->checks, 1);
        spy->fixed = Census{0};
        tick();
        EXPECT_EQ(Joined(spy->calls), "GrannyWolf =grannyWolf Runner =charger");
        EXPECT_EQ(d->checks, 0);
        EXPECT_EQ(d->cycle, 2);
    }
}

// A best of 0 makes the fight easy and 30 makes it neither easy nor medium. With one wolf still up
// the easy fight holds at wave 6, while the other sends the wave and moves on to 7.
TEST_F(WaveTest, WaveSixLetsOneWolfStayUnlessEasy) {
    for (bool easy : {true, false}) {
        SCOPED_TRACE(easy ? "easy" : "not easy");
        fight(Level::City, Mode::Classic, easy ? 0 : 30);
        d->cycle = 6;
        spy->fixed = Census{1};
        tick();
        EXPECT_EQ(d->cycle, easy ? 6 : 7);
        EXPECT_EQ(Joined(spy->calls), easy ? "" : "ChainsawWolf +skaterWolf");
    }
}

TEST_F(WaveTest, FallbacksComeOnTheEleventhHeldTickOrTheSixteenth) {
    struct Case {
        const char* what;
        Level level;
        // wave is the one being held back and tick is the held tick that must bring the fallback:
        // with 11, ten ticks pass without the wave and the next one sends it.
        int best, wave, tick;
        const char* fallback;
    };
    const Case cases[] = {
        {"wave 5 of the Forest", Level::Forest, 0, 5, 11, "Runner =charger"},
        {"wave 7 of the easy Forest", Level::Forest, 0, 7, 16, "Runner =charger"},
        {"wave 7 of the medium Forest", Level::Forest, 60, 7, 11, "Runner =charger Runner =charger"},
        {"wave 7 of the City", Level::City, 0, 7, 11, "Runner +grannyWolf Runner +grannyWolf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fight(c.level, Mode::Classic, c.best);
        d->cycle = c.wave;  // the previous wave has just come
        // Three enemies on every tick mean the fight never counts as cleared, so only the fallback
        // can move the cycle on.
        spy->fixed = Census{3};
        int ticks = 0;
        // The bound of 20 lies above the longest wait in the table, 16, and ends the loop if the
        // fallback never comes.
        while (d->cycle == c.wave && ticks < 20) {
            tick();
            ++ticks;
        }
        ASSERT_EQ(d->cycle, c.wave + 1) << "the fallback never came in 20 ticks";
        EXPECT_EQ(ticks, c.tick);
        EXPECT_EQ(Joined(spy->calls), c.fallback);
    }
}

TEST_F(WaveTest, MediumForestWaveZeroComesFromBothSidesFurtherOut) {
    fight(Level::Forest, Mode::Classic, 60);
    spy->set(0, 0, 0, 0);  // the random side is the left one
    tick();
    const double right = w().roomWidth() + 164;
    ASSERT_EQ(Joined(spy->calls), "Runner =charger Runner =charger Runner =charger");
    // Values come in pairs, slot and then enemy. In a room 1280 wide the right column is 1444, so
    // the three runners stand at -164, 1956 and -1388: left, right and left again, each further
    // out than the one before.
    const std::vector<double> want = {-164, -164, right + 512, right + 512, -164 - 1224, -164 - 1224};
    EXPECT_EQ(spy->xs, want);
    // The side is remembered as its bare column, without the 1224 added for the third runner, so
    // the next change of side starts from a clean -164.
    EXPECT_EQ(d->lastSide, -164);
    EXPECT_EQ(d->spawns, 3);
}

TEST_F(WaveTest, CapsBreathersAndDifficultyByTheSpawnCount) {
    // Each pair of neighbours tests a limit from both sides: 34 still gives 2 and 35 gives 3, with
    // further rises at 70, 100 and 300. The last row shows that the cap stays at 6.
    const std::pair<int, int> caps[] = {{0, 2}, {34, 2}, {35, 3}, {69, 3}, {70, 4}, {99, 4}, {100, 5}, {299, 5}, {300, 6}, {5000, 6}};
    for (auto [spawns, cap] : caps) EXPECT_EQ(game::SpawnControlCap(spawns), cap) << spawns << " spawns";

    // Ticks whose census stands at the cap spawn nothing, so the count is the test's own.
    fight(Level::Forest);
    // Six enemies meet even the highest cap, so the empty sides and the missing flyer, which would
    // otherwise call for spawns, bring nothing.
    spy->fixed = Census{6, 0, 0, 0};
    struct Step {
        int spawns;
        int wait;
        game::Difficulty difficulty;
    };
    // A breather makes the next wait 300 frames in place of 60 and comes once the count is above
    // the mark. The marks are 20, 40, 61, 83, 106 and 130, each gap one longer than the last after
    // the first 20. So 40 waits 60 and 41 waits 300; 61 waits 60 and 62 waits 300. Difficulty
    // turns medium at 50 and hard at 125.
    const Step steps[] = {
        {20, 60, game::Difficulty::Easy},   {21, 300, game::Difficulty::Easy},  {40, 60, game::Difficulty::Easy},
        {41, 300, game::Difficulty::Easy},  {49, 60, game::Difficulty::Easy},   {50, 60, game::Difficulty::Medium},
        {61, 60, game::Difficulty::Medium}, {62, 300, game::Difficulty::Medium}, {124, 300, game::Difficulty::Medium},
        {125, 300, game::Difficulty::Hard},
    };
    // The steps share one fight and must run in rising order, since each breather moves the mark
    // that the following steps are measured against.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.spawns) + " spawns");
        endless(s.spawns);
        tick();
        EXPECT_TRUE(spy->calls.empty()) << Joined(spy->calls);
        EXPECT_EQ(d->alarm[d->alarmIndex], s.wait);
        EXPECT_EQ(d->difficulty, s.difficulty);
        EXPECT_EQ(d->maxWolves, game::SpawnControlCap(s.spawns));
    }
    // One breather a tick: the jump to 124 passed the marks 83 and 106, so 125 took the
    // second of them.
    EXPECT_EQ(d->nextcooldown, 130);
}

TEST_F(TouchWaveTest, TouchBreathersAt16_31And47) {
    fight(Level::City);
    spy->fixed = Census{6, 0, 0, 0};
    // The marks here are 15, 30 and 46, and a breather needs a count above the mark, so each pair
    // shows the last ordinary wait and then the long one.
    const std::pair<int, int> steps[] = {{15, 60}, {16, 300}, {30, 60}, {31, 300}, {46, 60}, {47, 300}};
    for (auto [spawns, wait] : steps) {
        endless(spawns);
        tick();
        EXPECT_EQ(d->alarm[d->alarmIndex], wait) << spawns << " spawns";
    }
}

TEST_F(WaveTest, TheForestBannerGoesOncePast3Spawns) {
    fight(Level::Forest);
    game::ControlsBanner* banner = t->first<game::ControlsBanner>();
    ASSERT_NE(banner, nullptr);
    // With the census at the cap no enemy is made, so it is the spawn count alone that sends the
    // banner away: 3 keeps it and 4 hides it.
    spy->fixed = Census{6, 0, 0, 0};
    endless(3);
    tick();
    EXPECT_FALSE(banner->hide);
    endless(4);
    tick();
    EXPECT_TRUE(banner->hide);
}

TEST_F(WaveTest, EndlessRulesAsATable) {
    struct Case {
        const char* what;
        Level level;
        int spawns;
        // Answers for rolls of 0..1, 0..2, 0..3 and 0..5. One answer can serve twice in a row: in
        // the first, r3 0 chooses the heavy slot and again the wood cutter inside it, while r1 0
        // adds the rat.
        long long r1, r2, r3, r5;
        // Written as enemies, left, right, flyers. {0, 1, 1, 1} is the quiet setting, with no side
        // empty and a flyer present, so only the rule under test can act.
        Census census;
        // Each holds the spawn count at which that kind last came, with 0 for not yet. The rules
        // compare it with the present count: at 21 spawns a walkerSpawn of 20 means a walker was
        // just made, so the empty right side gets a runner.
        int runnerSpawn, walkerSpawn, pogoSpawn, flyerSpawn;
        const char* calls;
    };
    // The heavy rows use 8, 12, 16, 52 and 104, all multiples of four; no other row does. A count
    // of 25 is a fifth spawn as well as 5, but that row says a pogo came at 24 and none follows.
    const Case cases[] = {
        {"heavy tick, r3 0: the heavy slot (a wood cutter by its own roll) and a rat", Level::Forest, 8, 0, 0, 0, 0,
         {0, 1, 1, 1}, 0, 0, 0, 0, "GrannyWolf +woodCutter Rat =humperWolf"},
        {"heavy tick, r3 1 and no flyer: the chainsaw wolf", Level::Forest, 8, 1, 0, 1, 0, {0, 1, 1, 0}, 0, 0, 0, 0,
         "ChainsawWolf +chainsawWolf"},
        {"heavy tick, r3 1 with a flyer: the extra slot, twice past 50", Level::Forest, 52, 1, 0, 1, 0, {0, 1, 1, 1}, 0,
         0, 0, 0, "GrannyWolf =grannyWolf GrannyWolf =grannyWolf"},
        {"heavy tick on the ship past 100: one swing still lets the chainsaw slot in", Level::PirateShip, 104, 0, 0, 1, 0,
         {0, 1, 1, 1}, 0, 0, 0, 0, "ChainsawWolf +pirateBarrel"},
        {"heavy tick on the City: the lady wolf, no rat on r1 1", Level::City, 8, 1, 0, 0, 0, {0, 1, 1, 1}, 0, 0, 0, 0,
         "+ladyWolf"},
        {"heavy tick, r3 2: a runner and the extra slot", Level::City, 12, 1, 0, 2, 0, {0, 1, 1, 1}, 0, 0, 0, 0,
         "Runner +grannyWolf Runner +grannyWolf"},
        {"heavy tick, r3 3: nothing", Level::Forest, 16, 0, 0, 3, 0, {0, 0, 0, 0}, 0, 0, 0, 0, ""},
        {"every fifth spawn a pogo; an empty left with no walker yet: a walker", Level::Forest, 5, 0, 0, 0, 0,
         {0, 0, 1, 1}, 0, 0, 0, 0, "Pogo =pogoWolf Walker =axeThrower"},
        {"an empty left past 20 spawns: a walker and a runner", Level::Forest, 25, 0, 0, 0, 0, {0, 0, 1, 1}, 0, 10, 24,
         0, "Walker =axeThrower Runner =charger"},
        {"an empty right with a walker just made: a runner", Level::Forest, 21, 0, 0, 0, 0, {0, 1, 0, 1}, 0, 20, 0, 0,
         "Runner =charger"},
        {"an empty right has no clause for a first walker", Level::Forest, 1, 0, 0, 0, 0, {0, 1, 0, 1}, 0, 0, 0, 0,
         "Runner =charger"},
        {"past 15 spawns with no flyer, r5 1: a flyer", Level::Forest, 17, 0, 0, 0, 1, {0, 1, 1, 0}, 0, 0, 0, 0,
         "Flyer +rocketRider"},
        {"past 150 spawns with no flyer, r5 4: a runner", Level::Forest, 151, 0, 0, 2, 4, {0, 1, 1, 0}, 0, 0, 0, 0,
         "Runner =charger"},
        {"past 40 and even, r5 1 past 80: runners where the runner tests pass", Level::Forest, 82, 0, 0, 0, 1,
         {0, 1, 1, 1}, 70, 0, 0, 83, "Runner =charger Runner =charger Runner =charger"},
        {"on the City the runner tests fail: a rat and the flyer slot", Level::City, 62, 1, 0, 0, 3, {0, 1, 1, 0}, 61, 0,
         0, 0, "Rat +skaterWolf Flyer +wreckingBall"},
        {"on the ship the flyer slot is a parrot; no rats on board", Level::PirateShip, 62, 0, 0, 0, 3, {0, 1, 1, 0}, 61,
         0, 0, 0, "Rat +parrot"},
        {"past 100, r3 1 and r2 0: two runners far out", Level::Forest, 102, 0, 0, 1, 5, {0, 1, 1, 1}, 101, 0, 0, 0,
         "Runner =charger Runner =charger"},
        {"past 100, r3 1 and r2 1: the extra slot", Level::Forest, 102, 0, 1, 1, 5, {0, 1, 1, 1}, 101, 0, 0, 0,
         "GrannyWolf =grannyWolf"},
        {"a census at the cap spawns nothing", Level::Forest, 10, 0, 0, 0, 0, {2, 0, 0, 0}, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A best of 30 keeps both easy and medium off. The fight must come first, because the
        // counters, rolls and census below belong to the director and spy that it sets up.
        fight(c.level, Mode::Classic, 30);
        endless(c.spawns);
        d->runnerSpawn = c.runnerSpawn;
        d->walkerSpawn = c.walkerSpawn;
        d->pogoSpawn = c.pogoSpawn;
        d->flyerSpawn = c.flyerSpawn;
        spy->set(c.r1, c.r2, c.r3, c.r5);
        // In the last row 10 spawns allow two wolves and the census reports two, so nothing comes
        // although both sides are empty.
        spy->fixed = c.census;
        tick();
        EXPECT_EQ(Joined(spy->calls), c.calls);
    }
}

TEST_F(WaveTest, OneHpSkipsTheWarmUp) {
    fight(Level::Forest, Mode::OneHp);
    d->spawns = 1;  // no heavy tick, no fifth spawn
    spy->fixed = Census{0, 0, 0, 1};
    tick();
    EXPECT_TRUE(d->oldSpawn);
    EXPECT_EQ(d->maxWolves, 2);
    ASSERT_FALSE(spy->calls.empty()) << "the first tick made nothing";
    // Both sides are empty, so more calls may follow the first; only the opening one tells the
    // endless rules from wave 0, which would begin with a runner.
    EXPECT_EQ(spy->calls.front(), "Walker");  // the empty left side, not wave 0's runner
}

TEST_F(WaveTest, SilentWhileThePigLiesDeadAndTheReviveResumesTheFightsOwnLevel) {
    fight(Level::City);
    spy->fixed = Census{};
    tick();
    ASSERT_FALSE(spy->calls.empty());
    Die(w());
    spy->clear();
    // The tick that was already armed still runs out after the death. It must make nothing and
    // must not arm itself again, which leaves all three level alarms at -1.
    t->step(d->alarm[d->alarmIndex]);
    EXPECT_TRUE(spy->calls.empty()) << Joined(spy->calls);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(d->alarm[i], -1) << "alarm " << i;
    // 400 frames outlast both of the director's waits, 60 and 300, so a tick that had been armed
    // again would show up here.
    t->step(400);
    EXPECT_TRUE(spy->calls.empty()) << "a tick came while the pig lay dead: " << Joined(spy->calls);

    game::PlayerRevive(*pig);
    // Only the City's alarm is armed, with 180 frames in place of the usual 60. The cycle was kept
    // through the death, so the fight goes on with wave 1 and does not start over.
    EXPECT_EQ(d->alarm[3], 180);
    EXPECT_EQ(d->alarm[2], -1);
    EXPECT_EQ(d->alarm[4], -1);
    t->step(179);
    EXPECT_TRUE(spy->calls.empty());
    t->step(1);
    EXPECT_EQ(Joined(spy->calls), "Runner +grannyWolf +tophatWolf");  // the City's wave 1
}

// This is wave 2 of the easy Forest, the same wave that brings a hint in the touch test below;
// here the walker comes without one.
TEST_F(WaveTest, TheEasyForestShowsNoSwipeHintsOffTheTouchEditions) {
    fight(Level::Forest);
    d->cycle = 2;
    spy->fixed = Census{};
    tick();
    EXPECT_EQ(Joined(spy->calls), "Walker =axeThrower");
    EXPECT_EQ(t->count<game::TutorialThumb>(), 0);
}

TEST_F(TouchWaveTest, TheEasyForestHintsTheWalkerAndTheChainsawWolfAtTheirEdge) {
    struct Case {
        const char* what;
        int best, wave, hp;
        double lastSide;
        // For edge, -1 is the right edge and 1 the left; for swipe, -1 is down and 1 is up. The
        // wolf comes from the side opposite lastSide, so a lastSide of -164 puts the hint on the
        // right.
        int edge, swipe;  // 0: no hint
    };
    // The table needs the right column before any fight exists, so the room's width is written out
    // here and checked against the real room inside the loop.
    const double right = 1280 + 164;
    const Case cases[] = {
        {"wave 2, the walker from the right: a swipe down at the right edge", 0, 2, 10, -164, -1, -1},
        {"wave 2, the walker from the left: at the left edge", 0, 2, 10, right, 1, -1},
        {"wave 6 with health above 6: a swipe up", 0, 6, 7, -164, -1, 1},
        {"wave 6 at health 6: two runners, no hint", 0, 6, 6, -164, 0, 0},
        {"the medium Forest has no hints", 60, 2, 10, -164, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fight(Level::Forest, Mode::Classic, c.best);
        ASSERT_EQ(w().roomWidth(), 1280);
        for (game::TutorialThumb* h : t->all<game::TutorialThumb>()) h->destroy();  // the fight start's tap hints
        d->cycle = c.wave;
        d->lastSide = c.lastSide;
        // Health is set after fight(), on the pig of this fight. It decides wave 6: at 7 the
        // chainsaw wolf comes with its hint, at 6 two runners come without one.
        game::SetHp(*pig, c.hp);
        spy->fixed = Census{};
        tick();
        std::vector<game::TutorialThumb*> hints = t->all<game::TutorialThumb>();
        ASSERT_EQ(hints.size(), c.edge ? 1u : 0u);
        if (!c.edge) continue;
        EXPECT_EQ(hints[0]->state, "swipe");
        EXPECT_EQ(hints[0]->dir, c.edge);
        EXPECT_EQ(hints[0]->swipeDir, c.swipe);
    }
}

TEST_F(WaveTest, KindSlotsByLevelWithTheirBookkeeping) {
    struct Case {
        Level level;
        SpawnSlot slot;
        long long r1, r2, r3;
        const char* calls;
        // A slot marks its kind with the count before adding its own spawn. The Forest pogo starts
        // at 10, marks 10 and leaves 11. In the City, Spawn first counts its wolf and marks it as
        // a runner, 10 to 11; the slot then marks the pogo at 11 and adds one more, leaving 12.
        // The flyer rows work the same way.
        int spawns, runnerSpawn, walkerSpawn, pogoSpawn, flyerSpawn;
        // Not every wolf made by Spawn is spread outward to -196. Parrots, and the skater of the
        // ChainsawWolf slot, stand at -160, and the riders and heavy kinds of the Pogo, Rat and
        // Flyer slots stay at -164.
        double lastX;
    };
    // From 10 spawns, every other count 0, at x -164: Spawn spreads 10 mod 3 = 1 step of
    // 32 px outward, a slot's own wolf stands where it was asked.
    const Case cases[] = {
        {Level::Forest, SpawnSlot::Runner, 0, 0, 0, "Runner =charger", 11, 11, 0, 0, 0, -164},
        {Level::City, SpawnSlot::Runner, 0, 0, 0, "Runner +grannyWolf", 11, 11, 0, 0, 0, -196},
        {Level::PirateShip, SpawnSlot::Runner, 0, 2, 0, "Runner +pirateCaptain", 11, 11, 0, 0, 0, -196},
        {Level::Forest, SpawnSlot::Walker, 0, 0, 0, "Walker =axeThrower", 11, 0, 11, 0, 0, -164},
        {Level::City, SpawnSlot::Walker, 0, 2, 0, "Walker +pokeWolf", 11, 11, 11, 0, 0, -196},
        {Level::PirateShip, SpawnSlot::Walker, 0, 0, 0, "Walker +parrot", 11, 11, 11, 0, 0, -160},
        {Level::Forest, SpawnSlot::GrannyWolf, 0, 0, 0, "GrannyWolf +woodCutter", 11, 11, 0, 0, 0, -196},
        {Level::City, SpawnSlot::GrannyWolf, 0, 0, 1, "GrannyWolf =grannyWolf", 11, 11, 0, 0, 0, -164},
        {Level::Forest, SpawnSlot::ChainsawWolf, 0, 0, 0, "ChainsawWolf +chainsawWolf", 11, 11, 0, 0, 0, -196},
        {Level::City, SpawnSlot::ChainsawWolf, 1, 0, 0, "ChainsawWolf +skaterWolf", 11, 11, 0, 0, 0, -160},
        {Level::PirateShip, SpawnSlot::ChainsawWolf, 1, 0, 0, "ChainsawWolf +parrot", 11, 11, 0, 0, 0, -160},
        {Level::Forest, SpawnSlot::Pogo, 0, 0, 0, "Pogo =pogoWolf", 11, 0, 0, 10, 0, -164},
        {Level::City, SpawnSlot::Pogo, 0, 0, 0, "Pogo +swatWolf", 12, 11, 0, 11, 0, -164},
        {Level::PirateShip, SpawnSlot::Pogo, 0, 0, 0, "Pogo +pirateBarrel", 12, 11, 0, 11, 0, -164},
        {Level::Forest, SpawnSlot::Rat, 0, 0, 0, "Rat =humperWolf", 11, 0, 0, 0, 0, -164},
        {Level::City, SpawnSlot::Rat, 1, 0, 0, "Rat +skaterWolf", 11, 11, 0, 0, 0, -164},
        {Level::PirateShip, SpawnSlot::Rat, 0, 0, 0, "Rat", 10, 0, 0, 0, 0, -164},
        {Level::Forest, SpawnSlot::Flyer, 0, 0, 0, "Flyer +rocketRider", 12, 11, 0, 0, 11, -164},
        {Level::City, SpawnSlot::Flyer, 0, 0, 0, "Flyer +wreckingBall", 12, 11, 0, 0, 11, -164},
        {Level::PirateShip, SpawnSlot::Flyer, 0, 0, 0, "Flyer +pirateSwing", 12, 11, 0, 0, 11, -164},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::KindText(c.level)) + " " + SlotName(c.slot));
        fight(c.level, Mode::Classic, 30);
        spy->set(c.r1, c.r2, c.r3, 0);
        // Starting from 10 and not 0 keeps a mark that was written apart from one that was never
        // touched, since the latter still reads 0.
        d->spawns = 10;
        // The slot is run directly, without a tick, so no wave, cap or census rule has a part in
        // it. The spy is new from fight(), so it holds nothing but this call.
        game::SpawnSlotRun(*d, c.slot, -164);
        EXPECT_EQ(Joined(spy->calls), c.calls);
        EXPECT_EQ(d->spawns, c.spawns);
        EXPECT_EQ(d->runnerSpawn, c.runnerSpawn);
        EXPECT_EQ(d->walkerSpawn, c.walkerSpawn);
        EXPECT_EQ(d->pogoSpawn, c.pogoSpawn);
        EXPECT_EQ(d->flyerSpawn, c.flyerSpawn);
        EXPECT_EQ(d->lastX, c.lastX);
    }
    // The sword wolf of no slot: straight in on the ground line, counted as a runner.
    spy->clear();
    d->spawns = 4;
    // Both functions make the same kind, so the count goes from 4 to 5 to 6, the runner mark ends
    // on 6 and lastX on the second wolf's 950.
    game::SpawnNewWolf(*d, 900);
    game::SpawnDeadpoolWolf(*d, 950);
    EXPECT_EQ(Joined(spy->calls), "=swordWolf =swordWolf");
    EXPECT_EQ(d->spawns, 6);
    EXPECT_EQ(d->runnerSpawn, 6);
    EXPECT_EQ(d->lastX, 950);
}

TEST_F(WaveTest, TheSkaterOfNoSlotComesOnItsOwnBoard) {
    fight(Level::City, Mode::Classic, 30);
    // Real hooks are needed because the spy makes nothing and there would be no rider or board to
    // look at. The assignment destroys the spy, so nothing after it may use that pointer.
    d->hooks = std::make_unique<game::WaveHooks>();
    d->spawns = 4;
    game::SpawnSkateWolf(*d, -164);
    std::vector<game::BodyCore*> riders = t->all<game::BodyCore>();
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders[0]->ID, "skaterWolf");
    game::VehicleSkateboard* board = t->first<game::VehicleSkateboard>();
    ASSERT_NE(board, nullptr);
    // The rider refers to its board by handle, so this proves that the two belong together and
    // were not merely made in the same call.
    EXPECT_EQ(riders[0]->vehicle, board->handle());
    EXPECT_EQ(d->spawns, 5);
    EXPECT_EQ(d->runnerSpawn, 5);
}

TEST_F(WaveTest, TheCityWalkerIsAFootballerOnlyWhileNoneExistsDeadOrAlive) {
    fight(Level::City, Mode::Classic, 30);
    auto& footballer = w().create<game::BodyCore>(-500, 0);
    footballer.ID = "footballWolf";
    // Even a dead footballer blocks another, and the walker slot falls back to a skater. Once this
    // one is destroyed it stops counting at once, without a step in between.
    footballer.dead = true;
    game::SpawnWalker(*d, -164);
    EXPECT_EQ(Joined(spy->calls), "Walker +skaterWolf");
    footballer.destroy();
    spy->clear();
    game::SpawnWalker(*d, -164);
    EXPECT_EQ(Joined(spy->calls), "Walker +footballWolf");
}

TEST_F(WaveTest, VolleyballRunnersIgnoreTheLevel) {
    fight(Level::PirateShip, Mode::Classic, 30);
    // The mode is changed when the fight is already running, so the slot has to read it at the
    // moment it runs. The level stays the pirate ship and must have no effect.
    game::Cfg(w()).choice.mode = Mode::WolfBall;
    spy->rolls = {{3, 2}};
    game::SpawnRunner(*d, -164);
    EXPECT_EQ(Joined(spy->calls), "Runner +ladyWolf");
}

TEST_F(WaveTest, SpawnsStepsLogSoundExtrasAndCount) {
    fight(Level::City, Mode::Classic, 30);
    auto* mixer = dynamic_cast<engine::RecordingMixer*>(&w().mixer());
    ASSERT_NE(mixer, nullptr);
    struct Case {
        const char* what;
        game::Difficulty difficulty;
        bool newSpawner, skaterUp;
        long long r1, r2;
        const char* kind;
        const char* calls;
    };
    // The skater's extra hangs on r1 and the ball's on r2, with 0 letting it come. The extra is
    // made directly, hence "=", and before the spawn that caused it, so it stands first in the
    // calls.
    const Case cases[] = {
        {"a skater on medium with the roll: a second one from the other side", game::Difficulty::Medium, false, false, 0,
         0, "skaterWolf", "=skaterWolf +skaterWolf"},
        {"not while a skater is up, dead or alive", game::Difficulty::Hard, false, true, 0, 0, "skaterWolf", "+skaterWolf"},
        {"not on easy", game::Difficulty::Easy, false, false, 0, 0, "skaterWolf", "+skaterWolf"},
        {"not without the roll", game::Difficulty::Hard, false, false, 1, 0, "skaterWolf", "+skaterWolf"},
        {"not under a list", game::Difficulty::Hard, true, false, 0, 0, "skaterWolf", "+skaterWolf"},
        {"a wrecking ball on hard with the roll: a second across the room", game::Difficulty::Hard, false, false, 0, 0,
         "wreckingBall", "=wreckingBall +wreckingBall"},
        {"not on medium", game::Difficulty::Medium, false, false, 0, 0, "wreckingBall", "+wreckingBall"},
        {"not without the roll", game::Difficulty::Hard, false, false, 0, 1, "wreckingBall", "+wreckingBall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy->clear();
        spy->set(c.r1, c.r2, 0, 0);
        d->difficulty = c.difficulty;
        d->spawns = 9;
        // Spawning from the left with the left remembered sends the extra skater to the right:
        // 1280 + 164 + 512 = 1956 in a room 1280 wide. The extra ball stands at 1280.
        d->lastSide = -164;
        game::Cfg(w()).edition.newSpawner = c.newSpawner;
        game::BodyCore* up = nullptr;
        if (c.skaterUp) {
            up = &w().create<game::BodyCore>(-900, 0);
            up->ID = "skaterWolf";
            up->dead = true;
        }
        // Earlier rows have logged the same kinds and played the same sound, so the checks compare
        // with the counts before this spawn. One line and one sound are expected even when two
        // skaters come.
        const int logs = LogCount(w(), std::string("SPAWN: ") + c.kind);
        const int sounds = Plays(w(), "snd_skateboard");
        game::Spawn(w(), c.kind, -164);
        EXPECT_EQ(Joined(spy->calls), c.calls);
        EXPECT_EQ(LogCount(w(), std::string("SPAWN: ") + c.kind), logs + 1);
        EXPECT_EQ(Plays(w(), "snd_skateboard"), sounds + (std::string(c.kind) == "skaterWolf"));
        // Extras are not counted; the spawn itself is, and GameControl shows the count.
        EXPECT_EQ(d->spawns, 10);
        EXPECT_EQ(d->runnerSpawn, 10);
        EXPECT_EQ(game::FindGameControl(w())->spawns, 10);
        if (spy->calls.size() == 2) {
            // The extra skater took the other side 512 px out; the ball stands across the room.
            const double want = std::string(c.kind) == "skaterWolf" ? w().roomWidth() + 164 + 512 : w().roomWidth();
            EXPECT_EQ(spy->xs[0], want);
        }
        // The dead skater must go before the next row, or it would hold back the extra there as
        // well.
        if (up) up->destroy();
    }
    game::Cfg(w()).edition.newSpawner = false;
}

// No fixture and no spy here, so Spawn returns a real wolf. The log keeps the kind that was asked
// for while the wolf itself carries the footballer's ID.
TEST(WaveConsole, ThePokeBallWolfComesAsAFootballer) {
    TestGame t(TestStart::Direct(game::Room::Game, "morrowmill"));
    engine::Instance* made = game::Spawn(*t, "pokeWolf", -164);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<game::Enemy*>(made)->ID, "footballWolf");
    EXPECT_GE(LogCount(*t, "SPAWN: pokeWolf"), 1);
}

TEST_F(WaveTest, SpawnSidesAndTheirMemory) {
    fight(Level::Forest);
    engine::World& world = w();
    const double left = -164, right = world.roomWidth() + 164;
    // The side functions take this by reference and write the chosen column back, so each line
    // below depends on the one before.
    double last = left;
    EXPECT_EQ(game::OtherSide(world, last), right);
    EXPECT_EQ(last, right);
    EXPECT_EQ(game::OtherSide(world, last, 100), left - 100);
    EXPECT_EQ(last, left);  // the memory keeps the column, not the offset
    // Called only to flip the memory back to the right; LastSide then reads that side without
    // flipping it.
    game::OtherSide(world, last);
    EXPECT_EQ(game::LastSide(world, last, 256), right + 256);
    EXPECT_EQ(last, right);
    // The side functions are given only the world, yet their roll is answered by the director's
    // hooks: 0 means left and 1 means right.
    spy->rolls = {{1, 0}};
    EXPECT_EQ(game::RandomSide(world, last, 64), left - 64);
    EXPECT_EQ(last, left);
    spy->rolls = {{1, 1}};
    EXPECT_EQ(game::RandomSide(world, last), right);
    EXPECT_EQ(last, right);
    EXPECT_EQ(game::LeftSide(world, 10), left - 10);
    EXPECT_EQ(game::RightSide(world, 10), right + 10);
    const double middle = world.roomWidth() / 2.0;
    // The exact middle counts as left for Side, which needs a larger x to answer right. NotSide
    // answers right only below the middle, so at the middle itself both give the left column.
    EXPECT_EQ(game::Side(world, middle), left);
    EXPECT_EQ(game::Side(world, middle + 1), right);
    EXPECT_EQ(game::NotSide(world, middle - 1), right);
    EXPECT_EQ(game::NotSide(world, middle), left);
}

TEST_F(WaveTest, TheCensusCountsLiveWolvesBySideAndFlyers) {
    fight(Level::PirateShip, Mode::Classic, 30);
    engine::World& world = w();
    const double px = pig->x;
    world.create<game::EnemyWolf>(px - 300, 0).ID = "charger";
    world.create<game::BodyCore>(px + 300, 0).ID = "grannyWolf";
    game::EnemyWolf& fallen = world.create<game::EnemyWolf>(px + 400, 0);
    fallen.ID = "charger";
    fallen.dead = true;
    // The rocket comes in beyond the left edge with its rider, a wolf of the census.
    world.create<game::Firework>(px, 0);
    world.create<game::Vehicle>(px + 500, 0).countAsEnemy = true;
    world.create<game::Vehicle>(px - 500, 0);  // a parked one counts nothing
    // The three are the charger, the granny wolf and the rocket's rider. The ship's enemy count
    // adds the vehicle marked as an enemy, which makes 4, but that vehicle belongs to neither
    // side: the left has the charger and the rider, the right only the granny wolf.
    EXPECT_EQ(game::CountWolves(world), 3);
    EXPECT_EQ(game::CountEnemies(*d), 4);
    EXPECT_EQ(d->leftCount, 2);
    EXPECT_EQ(d->rightCount, 1);
    EXPECT_EQ(d->vehicleCount, 1);
    EXPECT_EQ(d->flyerCount, 1);
    EXPECT_EQ(game::EnemyCount(world, "charger"), 2);  // the dead one too
    EXPECT_TRUE(game::EnemyExists(world, "grannyWolf"));
    EXPECT_FALSE(game::EnemyExists(world, "footballWolf"));

    // The Forest and City census count the dead by side too, and only rockets as flyers.
    game::WaveHooks real;
    // Under the Forest's rules the marked vehicle drops out of the enemies, 4 to 3, while the
    // fallen charger joins the granny wolf on the right, 1 to 2.
    real.census(*d, Level::Forest);
    EXPECT_EQ(d->enemyCount, 3);
    EXPECT_EQ(d->leftCount, 2);
    EXPECT_EQ(d->rightCount, 2);
    EXPECT_EQ(d->flyerCount, 1);
    real.census(*d, Level::PirateShip);
    EXPECT_EQ(d->enemyCount, 4);
}

TEST_F(WaveTest, ASwingAndAParrotAreFlyersAndTheParrotAnEnemyUntilItTurns) {
    fight(Level::PirateShip, Mode::Classic, 30);
    d->hooks = std::make_unique<game::WaveHooks>();  // the swing brings its real rider
    ASSERT_NE(game::Spawn(w(), "pirateSwing", -164), nullptr);
    ASSERT_NE(game::Spawn(w(), "parrot"), nullptr);
    game::Vehicle* parrot = t->first<game::VehicleParrot>();
    ASSERT_NE(parrot, nullptr);
    ASSERT_TRUE(parrot->countAsEnemy);
    // The living riders are counted from the world, so the test does not depend on how many wolves
    // a swing brings.
    int riders = 0;
    for (game::Enemy* e : t->all<game::Enemy>()) riders += !e->dead;
    EXPECT_EQ(game::CountEnemies(*d), riders + 1);
    EXPECT_EQ(d->flyerCount, 2);
    EXPECT_EQ(d->vehicleCount, 1);
    // The flag alone decides whether the parrot is an enemy: the count drops by one, but it goes
    // on filling a flyer's place.
    parrot->countAsEnemy = false;  // it has turned at an edge of the view
    EXPECT_EQ(game::CountEnemies(*d), riders);
    EXPECT_EQ(d->flyerCount, 2);
}

// Without a spy: the real fight makes a real wolf at the side column after a second.
TEST_F(WaveTest, ARealForestFightBringsItsFirstRunnerIn) {
    fight(Level::Forest);
    d->hooks = std::make_unique<game::WaveHooks>();
    ASSERT_EQ(t->count<game::Enemy>(), 0);
    t->step(60);
    std::vector<game::EnemyWolf*> wolves = t->all<game::EnemyWolf>();
    ASSERT_EQ(wolves.size(), 1u);
    EXPECT_EQ(wolves[0]->ID, "charger");
    EXPECT_TRUE(wolves[0]->running);
    // The first side is random, so the distance from the room's middle is checked and not x
    // itself: 640 + 164 = 804 in a room 1280 wide, with 20 px of slack.
    EXPECT_NEAR(std::abs(wolves[0]->x - w().roomWidth() / 2.0), w().roomWidth() / 2.0 + 164, 20);
    EXPECT_EQ(d->spawns, 1);
    ASSERT_TRUE(t.stepUntil([&] { return std::abs(wolves[0]->x - pig->x) < 200; }, 600, "the runner reaching the pig"));
}

}  // namespace
}  // namespace director_test
