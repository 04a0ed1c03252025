#pragma once
// What a fight's start and end hand over to the online monitor, the web portal, the boards
// and the analytics service. The monitor writes what it was asked to the debug log
// ("SteamJoinGame: ..."), which the fight tests read.
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/director/SpawnControl.h"
#include "game/base/kinds.h"
#include "game/director/Branch.h"
#include "game/director/Spawner.h"
#include "game/interface/ChatBubble.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/Logo.h"
#include "game/interface/Menu.h"
#include "game/interface/TutorialThumb.h"

namespace game {

class Player;

// The online monitor.
class MpControl : public engine::Instance {
    BB_OBJECT(MpControl, engine::Instance)
    std::string mode, type, info;
};
void SteamJoinGame(MpControl& self);

void AnalyticsProgressionStart(engine::World& w, Mode mode, Level level);
// Every mode card of the game-select screen takes the best score of its mode on the chosen
// level; and the board panel (not in the volleyball mode).
void BestScoresUpdate(engine::World& w);
void ShowLeaderboard(engine::World& w, std::string_view board);

}  // namespace game
