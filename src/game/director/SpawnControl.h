#pragma once
// SpawnControl: the wave director of the endless modes. One tick per level (alarm 2 Forest,
// 3 City, 4 Pirate Ship) takes a census, rolls, runs the level's nine warm-up waves and then
// the endless rules that fill the fight up to a cap growing with the spawns; every 20-odd
// spawns it pauses for a breather. It is silent while the pig lies dead.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/base/kinds.h"
#include "game/interface/TutBloon.h"

namespace game {

class SpawnControl;

// The kind slots through which the director asks for the level's own kind of enemy.
enum class SpawnSlot { Runner, Walker, GrannyWolf, ChainsawWolf, Pogo, Rat, Flyer };

// How the director's scope rolls, counts and makes enemies. This base is the fight's own
// form; a test puts a spy in its place to fix the rolls, set the census and see every call
// without a wolf being made.
class WaveHooks {
public:
    virtual ~WaveHooks() = default;
    // A uniform whole number from 0 to max.
    virtual long long roll(engine::World& w, long long max);
    // The tick's census for the level (enemyCount, leftCount, rightCount, flyerCount).
    virtual void census(SpawnControl& self, Level level);
    // A kind slot is asked for, with the side x it was given.
    virtual void slot(SpawnControl&, SpawnSlot, double /*x*/) {}
    // Makes an enemy (or vehicle) of `type` for `kind`: `direct` when a slot makes it
    // itself (no Spawn, no set-up), else inside Spawn. Null when nothing was made.
    virtual engine::Instance* make(engine::World& w, engine::TypeRef type, std::string_view kind, double x, double y,
                                   bool direct);
};

class SpawnControl : public engine::Instance {
    BB_OBJECT(SpawnControl, engine::Instance)

    bool tutorial = false;  // the balloon tutorial runs in this fight
    bool easy = false;      // the warm-up takes its easy variants
    bool medium = false;    // the Forest runs the medium warm-up
    int alarmIndex = 2;     // this level's tick: 2 Forest, 3 City, 4 Pirate Ship
    int spawns = 0;         // the director's clock
    int cycle = 0;          // warm-up wave; 9 and above the endless phase
    int lastCycle = 0;
    int checks = 0;         // ticks in a row the current wave was held
    int maxWolves = 2;
    int checkFreq = 60;
    int nextcooldown = 20;  // the breather falls on the first tick ending above this
    int cooldownfreq = 20;
    Difficulty difficulty = Difficulty::Easy;
    int walkerSpawn = 0, runnerSpawn = 0, pogoSpawn = 0, flyerSpawn = 0;
    double lastX = 0;
    double lastSide = -164;  // the side column chosen last, without offset
    int enemyCount = 0, leftCount = 0, rightCount = 0, flyerCount = 0, vehicleCount = 0;
    bool oldSpawn = false;   // the endless rules run in this tick
    int wreckingKnocks = 0;  // wrecking-ball riders knocked off their ball in this fight
    // The balloon tutorial (director/tutorial.h).
    int targetSet = 0;           // the step running: 0 before the first, 13 the end
    int setMax = 12;             // steps: 9 under touch rules
    std::vector<TutBloon> bloons;  // the tally
    bool bloonsCleared = true;   // the tally is gone, or was never shown
    double yBloonOff = -64;      // the tally's offset from the view's top
    double bloonStart = 0;       // clock milliseconds when step 1 began
    double bloonTime = 0;        // milliseconds from step 1 to the end

    std::unique_ptr<WaveHooks> hooks = std::make_unique<WaveHooks>();

    // The tutorial's timer.
    static constexpr int kTutorialAlarm = 1;
    static constexpr int kBreather = 300;

    void onCreate() override;
    void onAlarm(int index) override;
    void onDrawEnd() override;
};

// The tick of a level's alarm (2, 3 or 4).
Level SpawnControlLevelOfAlarm(int alarm);
int SpawnControlAlarmOfLevel(Level level);
// One tick of the level's skeleton, as the alarm runs it (re-arms itself unless the pig is dead).
void SpawnControlTick(SpawnControl& self, Level level);
// The live cap of the endless rules for a spawn count.
int SpawnControlCap(int spawns);
// Every director re-arms its own level's tick `frames` later (the revive, the tutorial's end).
void SpawnControlResume(engine::World& w, int frames);
// The balloon tutorial's timer (alarm 1) and its tally, drawn late in the frame.
void SpawnControlTutorialAlarm(SpawnControl& self);
void TutorialTallyDraw(SpawnControl& self);

// The director of the fight, or null.
SpawnControl* FindSpawnControl(engine::World& w);

}  // namespace game
