/*
 * Turns a director's slot or a kind key into enemies in the room. Each slot function tells the
 * hooks which slot ran and picks a kind by level. It then goes through Spawn, which logs, spreads,
 * sets up and counts, or makes the wolf directly and does the counting itself. While a
 * SpawnControl exists, creation and rolls pass through its hooks; otherwise they go straight to
 * the world. The side helpers share the caller's lastSide, and the counting functions at the end
 * tell the slots what is already there.
 */
#include "game/director/spawn.h"

#include <array>
#include <cmath>
#include <string>

#include "game/director/Spawner.h"
#include "game/director/levels.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/Firework.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/VehicleSkateboard.h"
#include "game/enemies/VehicleBarrel.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/VehiclePirateSwing.h"
#include "game/enemies/VehicleWreckingBall.h"
#include "game/enemies/enemy_setup.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

namespace {

// The type is held as a function, so the constexpr table needs no TypeRef until a row is used.
struct KindType {
    std::string_view kind;
    engine::TypeRef (*type)();
};

template <class T>
engine::TypeRef Type() {
    return engine::TypeOf<T>();
}

// Kind keys that make a type of their own; every other key makes a rig. The vehicles come
// with their own types.
constexpr KindType kKindTypes[] = {
    {"parrot", Type<VehicleParrot>}, {"pirateBarrel", Type<VehicleBarrel>}, {"pirateSwing", Type<VehiclePirateSwing>},
    {"wreckingBall", Type<VehicleWreckingBall>},     {"pogoWolf", Type<EnemyWolfPogo>}, {"charger", Type<EnemyWolf>},
    {"basicWolf", Type<EnemyWolf>}, {"axeThrower", Type<EnemyWolf>}, {"rocketRider", Type<Firework>},
    {"humperWolf", Type<EnemyWolfRat>},
};

const KindType* RowOf(std::string_view kind) {
    for (const KindType& k : kKindTypes)
        if (k.kind == kind) return &k;
    // Null is a normal answer: SpawnTypeOf then makes a rig, and SpawnKindKnown goes on to ask
    // EnemyKindKnown.
    return nullptr;
}

// Makes an enemy in the director's scope when there is one (a test's spy sees it there).
engine::Instance* Make(engine::World& w, engine::TypeRef type, std::string_view kind, double x, double y, bool direct) {
    if (SpawnControl* d = FindSpawnControl(w)) return d->hooks->make(w, type, kind, x, y, direct);
    return w.create(type, x, y);
}

// A slot's own wolf, made at x and the director's y without Spawn: no log line, no spread,
// no set-up (a rig dresses itself a frame later).
template <class T>
T* MakeDirect(SpawnControl& self, std::string_view kind, double x) {
    engine::Instance* made = Make(self.world(), engine::TypeOf<T>(), kind, x, self.y, true);
    // The hook may return nothing or another type, so callers have to expect null.
    if (!made || !made->is<T>()) return nullptr;
    T& e = static_cast<T&>(*made);
    e.ID = std::string(kind);
    return &e;
}

// A sprite wolf that runs straight in.
template <class T>
void MakeRunning(SpawnControl& self, std::string_view kind, double x) {
    if (T* e = MakeDirect<T>(self, kind, x)) {
        e->running = true;
        e->walking = false;
        e->canThrow = false;
    }
}

template <std::size_t N>
std::string_view Pick(engine::World& w, const std::array<std::string_view, N>& kinds) {
    // SpawnRoll includes its upper bound, hence N - 1. A kind listed twice is twice as likely: of
    // City's seven runner entries grannyWolf has one and the other three kinds have two each.
    return kinds[static_cast<std::size_t>(SpawnRoll(w, static_cast<long long>(N) - 1))];
}

// Does the counting that Spawn would do, but leaves runnerSpawn and GameControl's count alone;
// callers set their own slot mark.
void CountedDirect(SpawnControl& self, double x) {
    ++self.spawns;
    self.lastX = x;
}

// The director's extras: a second skater from the other side, a second wrecking ball.
void SpawnExtras(engine::World& w, SpawnControl& d, std::string_view kind, double x) {
    if (kind == "skaterWolf") {
        // The roll stands first and is drawn even when the other tests fail, so changing the order
        // would change the sequence of random numbers.
        if (SpawnRoll(w, 1) == 0 && EnemyCount(w, "skaterWolf") == 0 && d.difficulty != Difficulty::Easy) {
            // Also flips the director's lastSide. In a room 1000 wide, after a spawn on the left,
            // lastSide becomes 1164 and the skater starts at 1676.
            const double at = OtherSide(w, d.lastSide, 512);
            // Not dressed here: the rig dresses itself on its first alarm.
            if (engine::Instance* made = Make(w, engine::TypeOf<BodyCore>(), kind, at, G(w).groundPos, true))
                static_cast<Enemy&>(*made).ID = "skaterWolf";
        }
    } else if (kind == "wreckingBall") {
        if (d.difficulty == Difficulty::Hard && SpawnRoll(w, 2) == 0) {
            // The second ball starts at the room's edge opposite x. Neither extra is added to the
            // spawn count here.
            const double at = x < w.roomWidth() / 2.0 ? w.roomWidth() : 0;
            Make(w, SpawnTypeOf("wreckingBall"), kind, at, G(w).groundPos, true);
        }
    }
}

}  // namespace

engine::TypeRef SpawnTypeOf(std::string_view kind) {
    const KindType* row = RowOf(kind);
    // A key without a row gives the rig type, even if the key is unknown; SpawnKindKnown is the
    // test for that.
    return row ? row->type() : engine::TypeOf<BodyCore>();
}

bool SpawnKindKnown(std::string_view kind) { return RowOf(kind) != nullptr || EnemyKindKnown(kind); }

int SpawnCount(engine::World& w) {
    // The director's count comes first; GameControl's is used only when there is no director.
    if (const SpawnControl* d = FindSpawnControl(w)) return d->spawns;
    const GameControl* gc = FindGameControl(w);
    return gc ? gc->spawns : 0;
}

long long SpawnRoll(engine::World& w, long long max) {
    // Both ends are included: a max of 1 gives 0 or 1.
    if (SpawnControl* d = FindSpawnControl(w)) return d->hooks->roll(w, max);
    return w.random().irandom(max);
}

double LeftSide(engine::World&, double offset) { return -164 - offset; }
double RightSide(engine::World& w, double offset) { return w.roomWidth() + 164 + offset; }
// Exactly in the middle of the room both Side and NotSide give the left.
double Side(engine::World& w, double x) { return x > w.roomWidth() / 2.0 ? RightSide(w) : LeftSide(w); }
double NotSide(engine::World& w, double x) { return x < w.roomWidth() / 2.0 ? RightSide(w) : LeftSide(w); }

double OtherSide(engine::World& w, double& lastSide, double offset) {
    const bool right = lastSide == LeftSide(w);
    // Stored without the offset, because the next call compares it exactly with LeftSide. Any
    // other value, such as one not yet set to a side, counts as not left and sends this spawn to
    // the left.
    lastSide = right ? RightSide(w) : LeftSide(w);
    return right ? RightSide(w, offset) : LeftSide(w, offset);
}

double RandomSide(engine::World& w, double& lastSide, double offset) {
    const bool right = SpawnRoll(w, 1) == 1;
    // Stored without the offset here too, so that OtherSide and LastSide can recognise it.
    lastSide = right ? RightSide(w) : LeftSide(w);
    return right ? RightSide(w, offset) : LeftSide(w, offset);
}

double LastSide(engine::World& w, double lastSide, double offset) {
    // Reads the side without changing it; anything but the exact left position counts as right.
    return lastSide == LeftSide(w) ? LeftSide(w, offset) : RightSide(w, offset);
}

double SpawnPlace(engine::World& w, std::string_view kind, double x) {
    const int side = x > w.roomWidth() / 2.0 ? 1 : -1;
    const Config* cfg = FindConfig(w);
    // Moves the spawn 0, 32 or 64 px further out in turn. In a room 1000 wide with 5 spawns so
    // far, an x of 1164 becomes 1164 + 2 * 32 = 1228.
    if (cfg && cfg->rules.spreadSpaws) x += side * (SpawnCount(w) % 3) * 32;
    // Barrels come from the right: in that room an x of -164 becomes 1164.
    if (kind == "pirateBarrel" && x < w.roomWidth() / 2.0) x = w.roomWidth() + std::abs(x);
    return x;
}

engine::Instance* Spawn(engine::World& w, std::string_view kindAsked, double x) {
    std::string kind(kindAsked);
    LogScope scope(Game::Of(w).trace, "Spawn");
    Log(w, "SPAWN: " + kind);
    // A running list keeps the side of its last spawn and its count.
    SpawnerNoteSpawn(w, x);
    if (kind == "skaterWolf") PlaySoundAtGain(w, "snd_skateboard", 0.05);
    // Comes after the log line, which therefore shows the kind asked for, but before the type and
    // the set-up are chosen.
    if (ReleaseIs(w, "morrowmill") && kind == "pokeWolf") kind = "footballWolf";
    SpawnControl* director = FindSpawnControl(w);
    const Config* cfg = FindConfig(w);
    // Runs before the main enemy is made: the extra skater's test for no other skater would
    // otherwise find the one being spawned. It also uses x before the spread.
    if (director && cfg && !cfg->edition.newSpawner) SpawnExtras(w, *director, kind, x);
    // The spread reads the count before this spawn is added to it.
    x = SpawnPlace(w, kind, x);
    engine::Instance* made = Make(w, SpawnTypeOf(kind), kind, x, G(w).groundPos, false);
    // A vehicle's rider may be made inside the vehicle's own creation: read nothing of the
    // new instance before this point.
    if (made && made->is<Enemy>()) {
        auto& enemy = static_cast<Enemy&>(*made);
        // The ID goes in before EnemySetup is called. An instance that is not an Enemy gets
        // neither.
        enemy.ID = kind;
        EnemySetup(enemy);
    }
    if (director) {
        ++director->spawns;
        director->runnerSpawn = director->spawns;
        director->lastX = x;
        // Copied rather than raised by one, so GameControl also catches up with wolves that slots
        // counted directly since the last Spawn.
        if (GameControl* gc = FindGameControl(w)) gc->spawns = director->spawns;
    }
    return made;
}

void SpawnRunner(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::Runner, x);
    // The volleyball mode has its own set of runners and is tested before the level.
    if (GameModeIs(w, Mode::WolfBall)) {
        Spawn(w, Pick<4>(w, {"tophatWolf", "grannyWolf", "ladyWolf", "policeWolf"}), x);
        return;
    }
    switch (CurrentLevel(w)) {
        case Level::Forest:
            MakeRunning<EnemyWolf>(self, "charger", x);
            // The direct path has to count for itself; in the other branches Spawn has already
            // done it.
            CountedDirect(self, x);
            self.runnerSpawn = self.spawns;
            break;
        case Level::City:
            Spawn(w, Pick<7>(w, {"grannyWolf", "tophatWolf", "ladyWolf", "policeWolf", "tophatWolf", "ladyWolf", "policeWolf"}),
                  x);
            break;
        case Level::PirateShip:
            Spawn(w, Pick<3>(w, {"pirateSword", "pirateSword", "pirateCaptain"}), x);
            break;
    }
}

void SpawnWalker(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::Walker, x);
    switch (CurrentLevel(w)) {
        case Level::Forest:
            if (EnemyWolf* e = MakeDirect<EnemyWolf>(self, "axeThrower", x)) e->depth = -30;
            CountedDirect(self, x);
            break;
        case Level::City:
            // One football wolf at a time. EnemyExists also counts dead ones still in the world,
            // so a body keeps the slot on skaters until it is gone.
            if (!EnemyExists(w, "footballWolf"))
                Spawn(w, Pick<3>(w, {"footballWolf", "footballWolf", "pokeWolf"}), x);
            else
                Spawn(w, "skaterWolf", x);
            break;
        case Level::PirateShip:
            // A second parrot is not sent; the slot becomes a runner, and the hooks then hear of
            // the Runner slot as well.
            if (KindTypeCount(w, "parrot") == 0)
                Spawn(w, "parrot");
            else
                SpawnRunner(self, x);
            break;
    }
    // Taken last, so that it includes the spawn just made.
    self.walkerSpawn = self.spawns;
}

void SpawnGrannyWolf(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::GrannyWolf, x);
    // One roll in four, a 0 out of 0 to 3, sends a woodCutter through Spawn, which keeps the
    // counters itself.
    if (SpawnRoll(w, 3) == 0) {
        Spawn(w, "woodCutter", x);
        return;
    }
    MakeDirect<BodyCore>(self, "grannyWolf", x);
    CountedDirect(self, x);
    self.runnerSpawn = self.spawns;
}

void SpawnChainsawWolf(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::ChainsawWolf, x);
    // Only the Forest branch passes x on; the other two leave the place to Spawn's default.
    switch (CurrentLevel(w)) {
        case Level::Forest: Spawn(w, "chainsawWolf", x); break;
        case Level::City: Spawn(w, "skaterWolf"); break;
        case Level::PirateShip: Spawn(w, Pick<2>(w, {"pirateBarrel", "parrot"})); break;
    }
    self.runnerSpawn = self.spawns;
}

void SpawnPogo(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::Pogo, x);
    switch (CurrentLevel(w)) {
        case Level::Forest: MakeRunning<EnemyWolfPogo>(self, "pogoWolf", x); break;
        case Level::City: Spawn(w, "swatWolf", x); break;
        case Level::PirateShip: Spawn(w, "pirateBarrel", x); break;
    }
    self.pogoSpawn = self.spawns;
    CountedDirect(self, x);
}

void SpawnRat(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::Rat, x);
    switch (CurrentLevel(w)) {
        case Level::Forest:
            MakeRunning<EnemyWolfRat>(self, "humperWolf", x);
            // Only the count is raised here, because lastX is set for all branches at the end.
            ++self.spawns;
            break;
        case Level::City: Spawn(w, "skaterWolf", x); break;
        case Level::PirateShip: break;  // no rats on board
    }
    // Replaces the spread position that Spawn stored in City with the x asked for. On the ship
    // nothing is made and the count stands still, yet lastX still moves.
    self.lastX = x;
}

void SpawnFlyer(SpawnControl& self, double x) {
    engine::World& w = self.world();
    self.hooks->slot(self, SpawnSlot::Flyer, x);
    if (CurrentLevel(w) == Level::Forest) {
        Spawn(w, "rocketRider", x);
    } else {
        // One flying vehicle at a time, and none in the volleyball match: a runner instead.
        const std::string_view vehicle = CurrentLevel(w) == Level::City ? "wreckingBall" : "pirateSwing";
        // The count goes by type and so finds such a vehicle however it was made. The runner sent
        // instead reports its own slot to the hooks.
        if (KindTypeCount(w, vehicle) == 0 && !GameModeIs(w, Mode::WolfBall))
            Spawn(w, vehicle, x);
        else
            SpawnRunner(self, x);
    }
    self.flyerSpawn = self.spawns;
    CountedDirect(self, x);
}

void SpawnNewWolf(SpawnControl& self, double x) {
    engine::World& w = self.world();
    // Placed on the ground line rather than at the director's y as MakeDirect does. The cast has
    // no type test, so the make hook must return an Enemy or null for a rig.
    if (engine::Instance* made = Make(w, engine::TypeOf<BodyCore>(), "swordWolf", x, G(w).groundPos, true))
        static_cast<Enemy&>(*made).ID = "swordWolf";
    CountedDirect(self, x);
    self.runnerSpawn = self.spawns;
}

void SpawnDeadpoolWolf(SpawnControl& self, double x) { SpawnNewWolf(self, x); }

void SpawnSkateWolf(SpawnControl& self, double x) {
    engine::World& w = self.world();
    engine::Instance* rider = Make(w, engine::TypeOf<BodyCore>(), "skaterWolf", x, G(w).groundPos, true);
    engine::Instance* board = Make(w, engine::TypeOf<VehicleSkateboard>(), "skateboard", x, G(w).groundPos, true);
    if (rider && rider->is<Enemy>()) {
        static_cast<Enemy&>(*rider).ID = "skaterWolf";
        // The two are joined only when both were made with the expected types; a rider without a
        // board still gets its ID.
        if (board && board->is<Vehicle>()) HookToVehicle(static_cast<Enemy&>(*rider), static_cast<Vehicle&>(*board));
    }
    CountedDirect(self, x);
    self.runnerSpawn = self.spawns;
}

void SpawnSlotRun(SpawnControl& self, SpawnSlot slot, double x) {
    switch (slot) {
        case SpawnSlot::Runner: SpawnRunner(self, x); break;
        case SpawnSlot::Walker: SpawnWalker(self, x); break;
        case SpawnSlot::GrannyWolf: SpawnGrannyWolf(self, x); break;
        case SpawnSlot::ChainsawWolf: SpawnChainsawWolf(self, x); break;
        case SpawnSlot::Pogo: SpawnPogo(self, x); break;
        case SpawnSlot::Rat: SpawnRat(self, x); break;
        case SpawnSlot::Flyer: SpawnFlyer(self, x); break;
    }
}

int CountWolves(engine::World& w) {
    int n = 0;
    for (EnemyWolf* e : w.all<EnemyWolf>()) n += !e->dead;
    return n;
}

int KindTypeCount(engine::World& w, std::string_view kind) {
    // Counts by type, not by key: basicWolf, charger and axeThrower share EnemyWolf and give the
    // same number, and a key without a row counts the rigs.
    return w.count(SpawnTypeOf(kind));
}

int CountLiveEnemies(engine::World& w) {
    int n = 0;
    for (Enemy* e : w.all<Enemy>()) n += !e->dead;
    // A vehicle adds to the number only while its countAsEnemy is set.
    for (Vehicle* v : w.all<Vehicle>()) n += v->countAsEnemy;
    return n;
}

int CountEnemies(SpawnControl& self) {
    engine::World& w = self.world();
    // Cleared on each call, since the loops below only add.
    self.enemyCount = self.leftCount = self.rightCount = self.flyerCount = self.vehicleCount = 0;
    const Player* pig = w.first<Player>();
    int total = 0;
    for (Enemy* e : w.all<Enemy>()) {
        if (e->dead) continue;
        ++total;
        // Without a player both sides stay 0 while the total still grows. An enemy at exactly the
        // player's x counts as left.
        if (pig) ++(e->x > pig->x ? self.rightCount : self.leftCount);
    }
    for (Vehicle* v : w.all<Vehicle>()) {
        if (!v->countAsEnemy) continue;
        ++total;
        ++self.vehicleCount;
    }
    // Kept apart from the total. It counts by type without looking at dead or countAsEnemy, so a
    // swing that counts as an enemy appears in vehicleCount too.
    self.flyerCount = w.count<Firework>() + KindTypeCount(w, "pirateSwing") + KindTypeCount(w, "parrot");
    return total;
}

int EnemyCount(engine::World& w, std::string_view kind) {
    int n = 0;
    // Compares the ID and includes the dead, unlike CountLiveEnemies. A wolf is not found until
    // its ID has been set.
    for (Enemy* e : w.all<Enemy>()) n += e->ID == kind;
    return n;
}

bool EnemyExists(engine::World& w, std::string_view kind) { return EnemyCount(w, kind) > 0; }

}  // namespace game
