#pragma once
// The Spawner: runs a scripted spawn list (the hundred-enemy race and the time attack) one
// command a frame, in place of the wave director.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

class Spawner;

// A condition a "pause" or "hold" waits on, and an operation an "execute" runs; each gets
// the command's argument.
using SpawnCheck = bool (*)(Spawner& self, int arg);
using SpawnOperation = void (*)(Spawner& self, int arg);

// One command of a list.
struct SpawnCommand {
    enum class Type { Enemy, Settings, Pause, Hold, Execute, Set };
    Type type = Type::Enemy;
    std::string id;             // enemy: the kind key
    std::string pos;            // enemy: the position word
    std::string target;         // settings: "delay", "pos", "count", "value" or "limit"
    double value = 0;           // settings (not "pos"), pause: frames still to wait
    std::string word;           // settings "pos": the position word
    SpawnCheck check = nullptr;  // pause (none: wait out the frames), hold
    int arg = 0;                // pause, hold, execute
    SpawnOperation exe = nullptr;
    std::vector<std::string> set;       // set: the kind keys, turned as they are spawned
    std::string setType = "default";    // set: "default", "loop" or "random"
    int count = 0;                      // set: spawns before it is done
};

class Spawner : public engine::Instance {
    BB_OBJECT(Spawner, engine::Instance)

    std::deque<SpawnCommand> spawnSet;  // head first
    int enemySpawnCount = 0;            // enemies the list will spawn
    int delay = 0;                      // frames before the head is looked at
    int setDelay = 0;                   // frames to wait after each spawn
    std::string setPosition = "auto";   // where a "set" spawns
    int maxCount = 0;                   // live enemies that hold the list back; 0: no limit
    int count = 0;                      // live enemies, counted each frame
    int setCounter = 0;                 // spawns made by the head "set"
    int spawned = 0;                    // raised by Spawn
    double lastSide = -164;             // the column of the last spawn
    std::string lastSpawnPos;           // "left" or "right": the side of the last spawn
    std::string lastSetPos = "auto";    // the position word while the list is built
    Mode list = Mode::PigVs100Beta;

    void onCreate() override;
    void onEndStep() override;
    void onDrawGui() override;
};

// Builds the list of the mode (the time attack's or the hundred enemies').
void CreateSpawnList(Spawner& self, Mode mode);
void TimeAttackSpawnList(Spawner& self);
void PigVs100SpawnList(Spawner& self);

// The builders: each appends one command and returns it.
SpawnCommand& SpawnEnemy(Spawner& self, std::string_view id);  // at the last position word set
SpawnCommand& SpawnEnemy(Spawner& self, std::string_view id, std::string_view pos);
SpawnCommand& SpawnSetDelay(Spawner& self, int frames);
SpawnCommand& SpawnSetPos(Spawner& self, std::string_view word);
SpawnCommand& SpawnSetMaxCount(Spawner& self, int n);
SpawnCommand& SpawnSetLimit(Spawner& self, int n);  // kept by no runner
SpawnCommand& SpawnPause(Spawner& self, int frames, SpawnCheck check = nullptr, int arg = 0);
SpawnCommand& SpawnHold(Spawner& self, SpawnCheck check, int arg);
SpawnCommand& SpawnExe(Spawner& self, SpawnOperation exe, int arg = 0);
SpawnCommand& SpawnSequence(Spawner& self, std::vector<std::string> kinds, std::string_view setType = "default",
                            int count = -1);  // -1: the list's length

// Runs the head command; true when it is done.
bool SpawnerProcess(Spawner& self, SpawnCommand& command);

// A list's position word as x: the columns, "same" and "other" by the last spawn, "auto" 0.
double CalcPos(Spawner& self, std::string_view pos);
// True when at most n enemies live.
bool CheckEnemyCountLowerThan(Spawner& self, int n);
// Developer mode only: drops the list built so far, so a run starts at the list's end.
void SpawnDebugStart(Spawner& self);
// Spawn's bookkeeping on the Spawner, when one runs: the side of the spawn at x and the count.
void SpawnerNoteSpawn(engine::World& w, double x);

}  // namespace game
