#pragma once
// Starting, showing and cleaning up fights; the objects of the fight's HUD and statistics.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

void GameStart(engine::World& w, Mode mode);
void GameCleanup(engine::World& w);
void InterfaceClear(engine::World& w);
void GameRoomShow(engine::World& w, Mode mode);
// Ends the fight (the fighter's death, the end of the hundred-enemy list).
void GameOver(engine::World& w);

class GameUI : public engine::Instance {
    BB_OBJECT(GameUI, engine::Instance)
    engine::Handle button;  // the touch pause button
    bool drawHealth = true;
    // The fighter's health, copied every frame by the fighter.
    int hp = 10, maxHp = 10;

    static constexpr int kHealthAlarm = 0;  // armed by a hit: the health display reacts
};

class FightStats : public engine::Instance {
    BB_OBJECT(FightStats, engine::Instance)
    // The run statistics of the fight (RunStatMap).
    std::map<std::string, double, std::less<>> runStats;
    int combo = 0;  // hits of the running combo
};
// Ends the running combo at once (the fighter was hurt).
void ResetCombo(engine::World& w);
// One more hit in the running combo (its timer and HUD come with the fight statistics).
void ComboAddHit(engine::World& w);
// Counts a kill: the fight's score while the fighter lives, and the kills since the
// fight's start or the last revive.
void AddKill(engine::World& w);

// The run clock, in milliseconds.
class Timer : public engine::Instance {
    BB_OBJECT(Timer, engine::Instance)
    double time = 0;
    int dir = 1;  // 1 counting up, -1 down, 0 stopped
};
// Adds seconds to every clock counting up.
void TimerAdd(engine::World& w, double seconds);

// A type with no behaviour of its own that the pause keeps awake.
class LevelObject : public engine::Instance {
    BB_OBJECT(LevelObject, engine::Instance)
};

}  // namespace game
