#pragma once
// Starting, showing and ending fights; the fight's statistics, combo, HUD and run clock.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "engine/text/text.h"
#include "game/base/fight_records.h"
#include "game/base/kinds.h"

namespace game {

class Game;
class MenuItem;
struct MenuActions;

// Starting fights, clearing the title and setting levels, for the menu dispatcher.
void DirectorMenuActions(MenuActions& a);
// The fight's bookkeeping that the fighter and the enemies report to (Game::upward).
void DirectorFightHooks(Game& g);

// Starts a fight of `mode` (type 2 joins an online volleyball match).
void GameRoomShow(engine::World& w, Mode mode, int type = 0);
// Run by GameControl at the start of the fight and volleyball rooms.
void GameStart(engine::World& w, Mode mode);
// Ends the fight (the fighter's death, the end of the hundred-enemy list).
void GameOver(engine::World& w);
// The death tip for a kill count, as text.
std::string ChooseTipFromKills(engine::World& w, int kills);
// The tip keys a kill count draws from.
const std::vector<std::string_view>& TipKeysForKills(int kills);
void GameCleanup(engine::World& w);
// Clears the title screen (logo, carousel fighters and their lock labels, touch buttons).
void InterfaceClear(engine::World& w);
// Counts a kill: the fight's score while the fighter lives, and the kills since the
// fight's start or the last revive.
void AddKill(engine::World& w);
// The level a fight really uses: a saved level this edition lacks or keeps locked reads as
// the Forest.
Level LevelUsable(engine::World& w, Level level);

// Ends the running combo at once (the fighter was hurt).
void ResetCombo(engine::World& w);
// One more hit in the running combo.
void ComboAddHit(engine::World& w);

// The in-fight HUD: health, kills, best score, combo text and the touch pause button.
class GameUI : public engine::Instance {
    BB_OBJECT(GameUI, engine::Instance)
    engine::Handle button;  // the touch pause button
    bool drawHealth = true;
    // The fighter's health, copied every frame by the fighter.
    int hp = 10, maxHp = 10;
    double sixth = 11.0 / 6.0;
    bool gotDmg = false;
    double alpha = 1, startAlpha = 1, endAlpha = 0.3, alphaDec = 0.1;
    double scale = 1, bumpScale = 1.2, scaleDec = 0.05;
    int dmgIdx = 0;
    double wolfScale = 1;
    bool scoreReached = false;
    std::string scoreString = "0";
    bool compareScore = true;

    static constexpr int kHealthAlarm = 0;  // armed by a hit: the damage flash

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDrawGui() override;
};
// The combo text's colour: olive, red from the 20th hit.
engine::TextColour ComboTextColour(int comboMeter);
// The face frame for health `hp` of `maxHp`, `sixth` health points per frame.
int HudFaceFrame(int hp, int maxHp, double sixth);

// Starts a clock in seconds: from start down to end when start > end, else up from start
// with end as its limit (0: none).
void TimerStart(Timer& t, double start, double end);
// Adds seconds to every clock counting up.
void TimerAdd(engine::World& w, double seconds);
void TimerStop(Timer& t);
void TimerUpdate(Timer& t);
double TimerGetTime(engine::World& w);
// A clock reached its end: the fighter dies.
void TimerEnded(engine::World& w);

// A type with no behaviour of its own that the pause keeps awake.
class LevelObject : public engine::Instance {
    BB_OBJECT(LevelObject, engine::Instance)
};

}  // namespace game
