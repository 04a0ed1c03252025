#pragma once
// Spawn: the one way an enemy comes into a fight. It makes the type of the kind key at a
// spawn side on the ground line and dresses it through the type table in the same frame.
// Beside it: the director's kind slots (the level's own runner, walker, flyer...), the spawn
// sides with their memory, and the census of what is alive.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/director/SpawnControl.h"

namespace game {

// The type Spawn makes for a kind key (a rig for every key it does not name).
engine::TypeRef SpawnTypeOf(std::string_view kind);
// Whether `kind` is a key of the enemy kinds (the type table's rows or a sprite wolf's key).
bool SpawnKindKnown(std::string_view kind);
// Where Spawn puts a kind asked for at x: pushed out by the spread of successive spawns,
// barrels always on the right.
double SpawnPlace(engine::World& w, std::string_view kind, double x);
// Makes the enemy of `kind` at x (default -128) on the ground line, sets its `ID` and
// dresses it; null when nothing was made (the spawn still counts).
engine::Instance* Spawn(engine::World& w, std::string_view kind, double x = -128);

// The spawn columns, pushed further out by an offset.
double LeftSide(engine::World& w, double offset = 0);
double RightSide(engine::World& w, double offset = 0);
// The column on x's own side, and the one on the other side.
double Side(engine::World& w, double x);
double NotSide(engine::World& w, double x);
// The side operations of a caller whose memory of the last column is `lastSide`.
// OtherSide flips it, RandomSide picks one, LastSide only reads it.
double OtherSide(engine::World& w, double& lastSide, double offset = 0);
double RandomSide(engine::World& w, double& lastSide, double offset = 0);
double LastSide(engine::World& w, double lastSide, double offset = 0);

// The count of spawns the spread reads: the director's, else the one kept in GameControl.
int SpawnCount(engine::World& w);
// A uniform whole number 0 to max, drawn in the director's scope when there is one.
long long SpawnRoll(engine::World& w, long long max);

// The kind slots, run as the director: each spawns the level's own kind at x.
void SpawnRunner(SpawnControl& self, double x);
void SpawnWalker(SpawnControl& self, double x);
void SpawnGrannyWolf(SpawnControl& self, double x);
void SpawnChainsawWolf(SpawnControl& self, double x);
void SpawnPogo(SpawnControl& self, double x);
void SpawnRat(SpawnControl& self, double x);
void SpawnFlyer(SpawnControl& self, double x);
void SpawnSlotRun(SpawnControl& self, SpawnSlot slot, double x);
// A sword wolf made directly at x on the ground line, counted as a runner (nothing in the
// waves asks for one).
void SpawnNewWolf(SpawnControl& self, double x);
void SpawnDeadpoolWolf(SpawnControl& self, double x);
// A skater wolf made directly at x on a new board, counted as a runner (nothing calls it).
void SpawnSkateWolf(SpawnControl& self, double x);

// Census. Live wolves (the wolf family, riders included; no vehicles, no rockets).
int CountWolves(engine::World& w);
// Live enemies as the director counts them: living enemies, riders included, and the
// vehicles that count as one.
int CountLiveEnemies(engine::World& w);
// Live enemies, with the caller's side, flyer and vehicle counts; returns the total.
int CountEnemies(SpawnControl& self);
// Enemies of a kind key, dead ones included.
int EnemyCount(engine::World& w, std::string_view kind);
bool EnemyExists(engine::World& w, std::string_view kind);
// Instances of the type a kind key makes (none while the type does not exist).
int KindTypeCount(engine::World& w, std::string_view kind);

}  // namespace game
