/*
 * Decides which enemies enter a fight, from which side and when. An alarm drives SpawnControlTick,
 * which counts the enemies, takes its rolls, tries the current warm-up wave and, once cycle has
 * passed 8, applies the endless rules while the count is below the cap; it then sets the same
 * alarm again. The warm-up waves are constant tables read by a short-lived Tick, while what must
 * last between ticks, such as cycle, checks, spawns and lastSide, lives in SpawnControl. Rolls and
 * the census go through hooks, so replacing that object fixes what a tick sees.
 */
#include "game/director/SpawnControl.h"

#include <array>
#include <span>

#include "game/director/spawn.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/Firework.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/release.h"
#include "game/interface/ControlsBanner.h"
#include "game/director/tutorial.h"
#include "game/interface/TutorialThumb.h"

namespace game {

namespace {

// --- the warm-up waves as data ---

// What a member of a wave does: a kind slot, a kind key spawned directly, or a swipe hint.
enum class Act { Slot, Kind, HintDown, HintUp };
// Where it comes in: the other side (flips the memory), a random side, the last side.
enum class At { O, R, L };
// When it comes: `r1` is the warm-up's own roll of the tick, hp the pig's health.
enum class When { Always, NotEasy, R1Zero, R1One, R1OneNotEasy, HpAbove, HpAtMost };

// The helpers below fill this by position, so a new or moved field means changing them too. hp
// matters only to HpAbove and HpAtMost, kinds only to Act::Kind.
struct Member {
    Act act = Act::Slot;
    SpawnSlot slot = SpawnSlot::Runner;
    At at = At::O;
    double offset = 0;
    When when = When::Always;
    int hp = 0;
    std::array<std::string_view, 3> kinds{};  // Kind: one of these, 1/n each
    int kindCount = 0;
};

constexpr Member S(SpawnSlot slot, At at, double offset = 0, When when = When::Always, int hp = 0) {
    return {Act::Slot, slot, at, offset, when, hp, {}, 0};
}
template <class... Ks>
constexpr Member K(At at, double offset, When when, Ks... kinds) {
    // More than three kinds would not fit the array and would fail to compile; kindCount tells act
    // how many entries are real.
    return {Act::Kind, SpawnSlot::Runner, at, offset, when, 0, {std::string_view(kinds)...},
            static_cast<int>(sizeof...(kinds))};
}
// A swipe hint (up or down) at the edge the wave's next enemy comes in from.
constexpr Member H(Act hint, When when = When::Always, int hp = 0) {
    return {hint, SpawnSlot::Runner, At::O, 0, when, hp, {}, 0};
}

// Spans only point at the arrays, so the members must be static tables like those below. An empty
// fallback means the wave waits until the field has cleared enough, however long that takes.
struct Wave {
    std::span<const Member> group;
    std::span<const Member> fallback;
    int fallbackChecks = 10;  // held ticks before the fallback
};

using A = SpawnSlot;
using W = When;
constexpr At O = At::O, R = At::R, L = At::L;

// Shared lines of the tables.
constexpr Member kWave4[] = {S(A::Flyer, O, 0, W::R1Zero), S(A::Runner, O, 0, W::R1Zero), S(A::Pogo, O, 0, W::R1One),
                             S(A::Runner, O, 0, W::R1One)};
// L after O puts the second runner on the side the first one just took, with an offset of 512.
constexpr Member kWave5[] = {S(A::Runner, O), S(A::Runner, L, 512)};
constexpr Member kFallback5[] = {S(A::Runner, O)};
constexpr Member kWave7[] = {S(A::Pogo, O), S(A::Rat, O), S(A::Runner, O, 512)};
constexpr Member kFallback7[] = {S(A::Runner, O, 256), S(A::Runner, O, 768)};
// Roll 0 gives a pogo and a runner; roll 1 gives three runners, one on the other side and two more
// on that same side.
constexpr Member kWave8[] = {S(A::Pogo, O, 0, W::R1Zero), S(A::Runner, O, 512, W::R1Zero), S(A::Runner, O, 0, W::R1One),
                             S(A::Runner, L, 0, W::R1One), S(A::Runner, L, 0, W::R1One)};
constexpr Member kChainsaw[] = {S(A::ChainsawWolf, O)};

// The easy Forest.
constexpr Member kEasy0[] = {S(A::Runner, R), S(A::Runner, L, 0, W::NotEasy)};
constexpr Member kEasy1[] = {S(A::GrannyWolf, O, 512), S(A::Runner, O)};
constexpr Member kEasy2[] = {H(Act::HintDown), S(A::Walker, O), S(A::Runner, O, 512, W::NotEasy)};
constexpr Member kEasy3[] = {S(A::Walker, O), S(A::Runner, O, 128, W::R1Zero), S(A::GrannyWolf, O, 128, W::R1One),
                             K(O, 512, W::NotEasy, "woodCutter")};
// The two hp tests share the limit 6, so exactly one half applies: hp 7 gets the hint and the
// chainsaw wolf, hp 6 gets two runners.
constexpr Member kEasy6[] = {H(Act::HintUp, W::HpAbove, 6), S(A::ChainsawWolf, O, 0, W::HpAbove, 6),
                             S(A::Runner, O, 0, W::HpAtMost, 6), S(A::Runner, O, 256, W::HpAtMost, 6)};
constexpr Member kEasy8[] = {S(A::Pogo, O, 0, W::R1Zero), S(A::Runner, O, 512, W::R1Zero), S(A::Runner, O, 0, W::R1One),
                             S(A::Runner, L, 0, W::R1One), S(A::Runner, L, 0, W::R1OneNotEasy)};
// Indexed by cycle, so the order is the order of play and the count must match warmUp's last index
// of 8. Wave 7 here waits 15 held ticks, then settles for one runner.
constexpr std::array<Wave, 9> kEasyForest = {{{kEasy0, {}},
                                              {kEasy1, {}},
                                              {kEasy2, {}},
                                              {kEasy3, {}},
                                              {kWave4, {}},
                                              {kWave5, kFallback5},
                                              {kEasy6, {}},
                                              {kWave7, kFallback5, 15},
                                              {kEasy8, {}}}};

// The medium Forest.
constexpr Member kMedium0[] = {S(A::Runner, R), S(A::Runner, O, 512), S(A::Runner, O, 1224)};
constexpr Member kMedium1[] = {S(A::GrannyWolf, O, 512), S(A::Runner, O), S(A::Runner, L, 512)};
constexpr Member kMedium2[] = {S(A::Walker, O), S(A::Runner, O, 512)};
constexpr Member kMedium3[] = {S(A::Walker, O), S(A::Runner, O, 128, W::R1Zero), S(A::GrannyWolf, O, 128, W::R1One),
                               K(O, 512, W::Always, "woodCutter")};
constexpr Member kMedium6[] = {S(A::ChainsawWolf, O, 0, W::HpAbove, 7), S(A::Runner, O, 0, W::HpAtMost, 7),
                               S(A::Runner, O, 256, W::HpAtMost, 7)};
constexpr std::array<Wave, 9> kMediumForest = {{{kMedium0, {}},
                                                {kMedium1, {}},
                                                {kMedium2, {}},
                                                {kMedium3, {}},
                                                {kWave4, {}},
                                                {kWave5, kFallback5},
                                                {kMedium6, {}},
                                                {kWave7, kFallback7},
                                                {kWave8, {}}}};

// The City.
constexpr Member kCity0[] = {K(R, 0, W::Always, "tophatWolf", "policeWolf", "ladyWolf"),
                             K(O, 512, W::Always, "tophatWolf", "policeWolf"),
                             K(O, 1224, W::Always, "tophatWolf", "ladyWolf")};
constexpr Member kCity1[] = {S(A::Runner, O, 512), K(O, 0, W::Always, "tophatWolf", "skaterWolf")};
constexpr Member kCity2[] = {K(R, 0, W::Always, "skaterWolf"), K(O, 0, W::Always, "tophatWolf", "ladyWolf")};
constexpr Member kCity3[] = {K(R, 0, W::Always, "wreckingBall"), S(A::Walker, O), S(A::Runner, O, 128),
                             K(O, 512, W::NotEasy, "tophatWolf")};
constexpr std::array<Wave, 9> kCity = {{{kCity0, {}},
                                        {kCity1, {}},
                                        {kCity2, {}},
                                        {kCity3, {}},
                                        {kWave4, {}},
                                        {kWave5, kFallback5},
                                        {kChainsaw, {}},
                                        {kWave7, kFallback7},
                                        {kWave8, {}}}};

// The Pirate Ship.
constexpr Member kShip0[] = {K(R, 64, W::Always, "parrot"), K(R, 0, W::Always, "pirateSword")};
constexpr Member kShip1[] = {K(O, 0, W::Always, "pirateSword"), K(L, 256, W::Always, "pirateSword")};
constexpr Member kShip2[] = {K(R, 0, W::Always, "pirateSword"), K(O, 0, W::Always, "pirateSword")};
constexpr Member kShip3[] = {K(R, 0, W::Always, "parrot"), S(A::Walker, O), S(A::Runner, O, 128),
                             K(O, 512, W::NotEasy, "woodCutter")};
constexpr std::array<Wave, 9> kShip = {{{kShip0, {}},
                                        {kShip1, {}},
                                        {kShip2, {}},
                                        {kShip3, {}},
                                        {kWave4, {}},
                                        {kWave5, kFallback5},
                                        {kChainsaw, {}},
                                        {kWave7, kFallback7},
                                        {kWave8, {}}}};

const std::array<Wave, 9>& WarmUpOf(const SpawnControl& self, Level level) {
    switch (level) {
        case Level::Forest: return self.medium ? kMediumForest : kEasyForest;
        case Level::City: return kCity;
        case Level::PirateShip: return kShip;
    }
    return kEasyForest;
}

// The endless rules' slots that differ by level.
struct LevelSlots {
    // use supplies its own side and offset and skips holds, so at, offset and when in these
    // members are ignored.
    Member heavyA, extra, flyer;
};
constexpr LevelSlots kLevelSlots[] = {
    {S(A::GrannyWolf, O), S(A::GrannyWolf, O), S(A::Flyer, O)},                            // Forest
    {K(O, 0, W::Always, "ladyWolf"), S(A::Runner, O), S(A::Flyer, O)},             // City
    {S(A::Runner, O), S(A::Runner, O), K(O, 0, W::Always, "parrot")},              // Pirate Ship
};

// --- running them ---

struct Tick {
    SpawnControl& self;
    engine::World& w;
    // The digit gives the highest value: r1 is 0 to 1, r3 is 0 to 3 and r5 is 0 to 5. warmR1 is a
    // second 0 to 1 roll, read by the warm-up tables.
    long long r1 = 0, r2 = 0, r3 = 0, r5 = 0, warmR1 = 0;

    // A request can change lastSide, so calls must stay in order: two O requests in a row land on
    // opposite sides, and L repeats the side that came before.
    double side(At at, double offset) {
        switch (at) {
            case At::O: return OtherSide(w, self.lastSide, offset);
            case At::R: return RandomSide(w, self.lastSide, offset);
            case At::L: return LastSide(w, self.lastSide, offset);
        }
        return 0;
    }
    // A member's act at x (a slot, or a kind key through Spawn).
    void act(const Member& m, double x) {
        switch (m.act) {
            case Act::Slot: SpawnSlotRun(self, m.slot, x); break;
            case Act::Kind: {
                const long long pick = m.kindCount > 1 ? self.hooks->roll(w, m.kindCount - 1) : 0;
                Spawn(w, m.kinds[static_cast<std::size_t>(pick)], x);
                break;
            }
            case Act::HintDown:
            case Act::HintUp: break;  // hints are laid by the group, not at a side
        }
    }
    void use(const Member& m, At at, double offset = 0) { act(m, side(at, offset)); }

    bool holds(const Member& m) const {
        const Player* pig = w.first<Player>();
        const int hp = pig ? pig->hp : 0;
        switch (m.when) {
            case When::Always: return true;
            case When::NotEasy: return !self.easy;
            case When::R1Zero: return warmR1 == 0;
            case When::R1One: return warmR1 == 1;
            case When::R1OneNotEasy: return warmR1 == 1 && !self.easy;
            case When::HpAbove: return hp > m.hp;
            case When::HpAtMost: return hp <= m.hp;
        }
        return false;
    }

    void group(std::span<const Member> members) {
        // A hint points at the edge the next other-side spawn comes in from, taken before
        // the wave's first spawn.
        double centre = w.roomWidth() / 2.0;
        if (const Camera* cam = FindCamera(w)) centre = cam->vLeft + cam->vWidth / 2.0;
        // Worked out once, before the loop, because the spawns move lastSide. With the view from
        // 200 and 1000 wide the centre is 700, so a last side at 900 gives 1 and one at 100 gives
        // -1.
        const int edge = LastSide(w, self.lastSide) > centre ? 1 : -1;
        for (const Member& m : members) {
            // A skipped member asks for no side, so it doesn't flip the memory for those after it.
            if (!holds(m)) continue;
            if (m.act == Act::HintDown || m.act == Act::HintUp)
                TutorialThumbCreate(w, "swipe", edge, m.act == Act::HintUp ? 1 : -1);
            else
                act(m, side(m.at, m.offset));
        }
    }

    // The warm-up: true when a wave (or its fallback) was released.
    bool warmUp(Level level) {
        // Waves 0 to 8 are the warm-up. The release of wave 8 sets cycle to 9 but leaves oldSpawn
        // false, so the endless rules start on the next tick.
        self.oldSpawn = self.cycle > 8;
        if (self.oldSpawn) return false;
        const Wave& wave = WarmUpOf(self, level)[static_cast<std::size_t>(self.cycle)];
        // Outside easy, wave 6 may come with one enemy still counted. Wave 0 doesn't wait at all,
        // and the others need a count of 0.
        const int allowance = self.cycle == 6 && !self.easy ? 1 : 0;
        if (self.cycle == 0 || self.enemyCount <= allowance) {
            group(wave.group);
        } else if (!wave.fallback.empty() && self.checks >= wave.fallbackChecks) {
            // The fallback replaces the wave rather than preceding it: cycle moves on either way.
            // With a limit of 10, ten ticks are held and the eleventh releases it.
            group(wave.fallback);
        } else {
            return false;
        }
        ++self.cycle;
        return true;
    }

    void endless(Level level) {
        const LevelSlots& slots = kLevelSlots[static_cast<std::size_t>(level)];
        // A reference, so the tests further down see the count as it stands after the spawns made
        // earlier in the tick.
        int& spawns = self.spawns;
        // At 4, 8, 12 and so on only this block runs. An r3 of 3 spawns nothing, which leaves a
        // quarter of such ticks empty; the next tick rolls again.
        if (spawns % 4 == 0 && spawns > 0) {
            switch (r3) {
                case 0:
                    use(slots.heavyA, At::O);
                    if (r1 == 0) SpawnRat(self, side(At::O, 0));
                    break;
                case 1:
                    if (self.flyerCount == 0 || (self.flyerCount == 1 && spawns > 100)) {
                        SpawnChainsawWolf(self, side(At::O, 0));
                    } else {
                        use(slots.extra, At::R);
                        if (spawns > 50) use(slots.extra, At::L, 256);
                    }
                    break;
                case 2:
                    SpawnRunner(self, side(At::R, 0));
                    use(slots.extra, At::L, 256);
                    break;
                default: break;
            }
            return;
        }
        // Keeps a gap to pogoSpawn: at 25 a value of 24 fails and 23 passes. At 0 spawns the test
        // fails too.
        if (spawns % 5 == 0 && self.pogoSpawn + 1 < spawns) SpawnPogo(self, side(At::O, 0));
        // r5 of 1 or 2 gives the flyer one chance in three.
        if (spawns > 15 && spawns - self.flyerSpawn > 4 && self.flyerCount == 0) {
            if (r5 == 1 || r5 == 2)
                SpawnFlyer(self, side(At::O, 0));
            else if (r5 == 4 && spawns > 150)
                SpawnRunner(self, side(At::R, 0));
        }
        // leftCount and rightCount come from the census at the tick's start, so with both sides
        // empty both blocks spawn. The spawn goes to the side opposite lastSide, not to the empty
        // side as such.
        if (self.leftCount == 0) {
            if (spawns - self.walkerSpawn > 2 || self.walkerSpawn == 0) {
                SpawnWalker(self, side(At::O, 0));
                if (spawns > 20) SpawnRunner(self, side(At::O, 512));
            } else {
                SpawnRunner(self, side(At::O, 0));
            }
        }
        if (self.rightCount == 0) {
            if (spawns - self.walkerSpawn > 2)
                SpawnWalker(self, side(At::O, 0));
            else
                SpawnRunner(self, side(At::O, 0));
        }
        // Multiples of four have returned above, so unless earlier spawns moved the count this is
        // reached at 42, 46, 50 and so on.
        if (spawns > 40 && spawns % 2 == 0) {
            // The side is taken even when the case at hand doesn't use s, and that choice shifts
            // what a later O or L request gives.
            const double s = side(At::R, 0);
            switch (r5) {
                case 0:
                    if (spawns - self.pogoSpawn > 2) SpawnPogo(self, s);
                    break;
                case 1:
                    if (spawns - self.runnerSpawn > 2) {
                        SpawnRunner(self, side(At::O, 0));
                        if (spawns > 80) {
                            if (r1 == 0)
                                SpawnRunner(self, side(At::L, 0));
                            else
                                use(slots.extra, At::L, 512);
                        }
                    }
                    break;
                case 2:
                    if (spawns - self.flyerSpawn > 2 && self.flyerCount == 0) SpawnFlyer(self, side(At::O, 0));
                    break;
                case 3: SpawnRat(self, s); break;
                default:
                    if (spawns - self.runnerSpawn > 2) SpawnRunner(self, side(At::O, 128));
                    break;
            }
        }
        // This block and the next need r3 to be 0 and 1, so at most one of them adds to the tick,
        // each with one chance in four.
        if (spawns > 60 && r3 == 0) {
            if (spawns - self.runnerSpawn > 2) {
                SpawnRunner(self, side(At::O, 512));
                if (spawns > 80) SpawnRunner(self, side(At::O, 256));
            } else if (spawns - self.flyerSpawn > 2 && self.flyerCount == 0) {
                use(slots.flyer, At::O, 512);
            } else {
                SpawnRunner(self, side(At::O, 512));
            }
        }
        if (spawns > 100 && r3 == 1) {
            if (r2 == 0) {
                SpawnRunner(self, side(At::O, 512));
                SpawnRunner(self, side(At::O, 1024));
            } else {
                use(slots.extra, At::R);
            }
        }
    }
};

}  // namespace

long long WaveHooks::roll(engine::World& w, long long max) { return w.random().irandom(max); }

void WaveHooks::census(SpawnControl& self, Level level) {
    engine::World& w = self.world();
    // Only the total is taken here; the side and flyer counts keep the values they already had.
    if (level == Level::PirateShip) {
        self.enemyCount = CountEnemies(self);
        return;
    }
    // Every wolf by its side of the pig, the dead ones too.
    const Player* pig = w.first<Player>();
    self.leftCount = self.rightCount = 0;
    // A wolf exactly level with the pig, and every wolf when there is no pig, counts as left: with
    // the pig at 500, wolves at 300, 500 and 800 give left 2, right 1.
    for (EnemyWolf* e : w.all<EnemyWolf>()) ++(pig && e->x > pig->x ? self.rightCount : self.leftCount);
    self.flyerCount = w.count<Firework>();
    self.enemyCount = CountWolves(w);
}

engine::Instance* WaveHooks::make(engine::World& w, engine::TypeRef type, std::string_view, double x, double y, bool) {
    return w.create(type, x, y);
}

SpawnControl* FindSpawnControl(engine::World& w) { return w.first<SpawnControl>(); }

// Undoes SpawnControlAlarmOfLevel for 2 to 4; other numbers come out as Forest.
Level SpawnControlLevelOfAlarm(int alarm) {
    return alarm == 3 ? Level::City : alarm == 4 ? Level::PirateShip : Level::Forest;
}
int SpawnControlAlarmOfLevel(Level level) { return 2 + static_cast<int>(level); }

// The cap is tested once before a tick's spawns, not per spawn: with cap 2 and one enemy counted,
// a tick that makes two ends at three.
int SpawnControlCap(int spawns) {
    if (spawns < 35) return 2;
    if (spawns < 70) return 3;
    if (spawns < 100) return 4;
    if (spawns < 300) return 5;
    return 6;
}

void SpawnControl::onCreate() {
    engine::World& w = world();
    Config& c = Cfg(w);
    const Globals& g = G(w);
    // The balloons come before the waves of a classic fight only, never in "1hp".
    tutorial = c.rules.showTutorial && c.choice.mode == Mode::Classic;
    easy = tutorial || g.best < 20;
    if (c.choice.mode == Mode::OneHp) {
        cycle = 10;
        easy = false;
        spawns = static_cast<int>(w.random().irandom(10));
    }
    // Without the tutorial, a best of 20 to 50 is neither easy nor medium: the Forest then runs
    // the easy tables with their NotEasy members added.
    medium = c.choice.mode == Mode::Classic && g.best > 50 && !easy;
    alarmIndex = SpawnControlAlarmOfLevel(c.choice.level);
    nextcooldown = cooldownfreq = Mobile(w) ? 15 : 20;
    // Spawn spreads successive spawns and adds its extras while a director runs the fight.
    c.rules.spreadSpaws = true;
    c.edition.newSpawner = false;
    if (!tutorial && c.choice.game != Mode::WolfBall)
        alarm[alarmIndex] = 60;
    else if (tutorial && w.room() == RoomIndex(Room::Game))
        alarm[kTutorialAlarm] = 60;
    TutorialInit(*this);
}

void SpawnControl::onAlarm(int index) {
    if (index == kTutorialAlarm) {
        SpawnControlTutorialAlarm(*this);
        return;
    }
    if (index >= 2 && index <= 4) SpawnControlTick(*this, SpawnControlLevelOfAlarm(index));
}

void SpawnControlTick(SpawnControl& self, Level level) {
    engine::World& w = self.world();
    // Silent while the pig lies dead: nothing re-arms until a revive.
    if (const Player* pig = w.first<Player>(); pig && pig->dead) return;
    self.hooks->census(self, level);
    Tick t{self, w};
    // All five rolls are taken on each tick that gets this far, needed or not, so their number and
    // order don't depend on the phase.
    t.r1 = self.hooks->roll(w, 1);
    t.r2 = self.hooks->roll(w, 2);
    t.r3 = self.hooks->roll(w, 3);
    t.r5 = self.hooks->roll(w, 5);
    t.warmR1 = self.hooks->roll(w, 1);
    self.lastCycle = self.cycle;
    const bool released = t.warmUp(level);
    self.checks = released ? 0 : self.checks + 1;
    self.maxWolves = SpawnControlCap(self.spawns);
    if (self.oldSpawn && self.enemyCount < self.maxWolves) t.endless(level);
    const int alarm = SpawnControlAlarmOfLevel(level);
    // From 20 and 20 the limits run 20, 40, 61, 83; from 15 and 15 they run 15, 30, 46. Each pause
    // widens the next gap by one.
    if (self.spawns > self.nextcooldown) {
        self.alarm[alarm] = SpawnControl::kBreather;
        self.nextcooldown += self.cooldownfreq;
        self.cooldownfreq += 1;
    } else {
        self.alarm[alarm] = self.checkFreq;
    }
    if (level == Level::Forest && self.spawns > 3)
        for (ControlsBanner* b : w.all<ControlsBanner>()) b->hide = true;
    // 49 is still Easy, 50 to 124 Medium, 125 and up Hard.
    self.difficulty = self.spawns < 50 ? Difficulty::Easy : self.spawns < 125 ? Difficulty::Medium : Difficulty::Hard;
}

void SpawnControlResume(engine::World& w, int frames) {
    // Needed after a death, since a tick with a dead pig returns before setting its alarm. An
    // alarm still pending is overwritten, so the wait starts afresh from this call.
    for (SpawnControl* d : w.all<SpawnControl>()) d->alarm[d->alarmIndex] = frames;
}

void SpawnControl::onDrawEnd() { TutorialTallyDraw(*this); }

}  // namespace game
