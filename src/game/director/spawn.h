#pragma once
// Spawn: the one way an enemy comes into a fight. It makes the type of the kind key at a
// spawn side on the ground line and dresses it through the type table in the same frame.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

// The type Spawn makes for a kind key (a rig for every key it does not name); null for a
// kind whose type this game does not have yet.
engine::TypeRef SpawnTypeOf(std::string_view kind);
// Whether `kind` is a key of the enemy kinds (the type table's rows or a sprite wolf's key).
bool SpawnKindKnown(std::string_view kind);
// Where Spawn puts a kind asked for at x: pushed out by the spread of successive spawns,
// barrels always on the right.
double SpawnPlace(engine::World& w, std::string_view kind, double x);
// Makes the enemy of `kind` at x (default -128) on the ground line, sets its `ID` and
// dresses it; null when the kind's type does not exist yet.
engine::Instance* Spawn(engine::World& w, std::string_view kind, double x = -128);

// The spawn columns, pushed further out by an offset.
double LeftSide(engine::World& w, double offset = 0);
double RightSide(engine::World& w, double offset = 0);
// The column on x's own side.
double Side(engine::World& w, double x);

// The count of spawns the spread reads (the director's count, mirrored in GameControl).
int SpawnCount(engine::World& w);

}  // namespace game
