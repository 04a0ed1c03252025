#pragma once
// Starting, showing and cleaning up fights; the objects of the fight's HUD and statistics.
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

void GameStart(engine::World& w, std::string_view mode);
void GameCleanup(engine::World& w);
void InterfaceClear(engine::World& w);
void GameRoomShow(engine::World& w, std::string_view mode);

class GameUI : public engine::Instance {
    BB_OBJECT(GameUI, engine::Instance)
    engine::Handle button;  // the touch pause button
    bool drawHealth = true;
};

class FightStats : public engine::Instance {
    BB_OBJECT(FightStats, engine::Instance)
};

class Timer : public engine::Instance {
    BB_OBJECT(Timer, engine::Instance)
};

// A type with no behaviour of its own that the pause keeps awake.
class LevelObject : public engine::Instance {
    BB_OBJECT(LevelObject, engine::Instance)
};

}  // namespace game
