#pragma once
// What a fight's start and end hand over to screens, modes and services that come later
// (the wave director, the volleyball match, the end-of-fight dialogs, the web portal).
// Until they are in, each of these is a small form that writes what it was asked to the
// debug log ("Dialog: revive", "BallMode: start"); the fight tests read that log.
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
#include "game/interface/Menu.h"
#include "game/interface/TutorialThumb.h"

namespace game {

class Player;

// The volleyball match and the online monitor.
class BallMode : public engine::Instance {
    BB_OBJECT(BallMode, engine::Instance)
    void onCreate() override;
};
class MpControl : public engine::Instance {
    BB_OBJECT(MpControl, engine::Instance)
    std::string mode, type, info;
};
void SteamJoinGame(MpControl& self);


// The title's logo.
class Logo : public engine::Instance {
    BB_OBJECT(Logo, engine::Instance)
};
// A level tile of the game-select screen.
class LevelItem : public MenuItem {
    BB_OBJECT(LevelItem, MenuItem)
    Level id = Level::Forest;
};

// The end-of-fight offers. Until the outfit promotion and the sign-in come, what they would
// answer is set on this stand-in (none: no outfit, no sign-in).
class OfferStandIn : public engine::Instance {
    BB_OBJECT(OfferStandIn, engine::Instance)
    std::string outfit;
    bool signIn = false;
};
std::string SkinToPromote(engine::World& w);  // empty: none
bool AdsHasRewardedVideo(engine::World& w);
bool AchievementsCouldBeUsed(engine::World& w);
void AchievementsSave(engine::World& w);
void DialogCreateSkinUnlock(engine::World& w, std::string_view outfit);
void DialogCreateGPS(engine::World& w);
void DialogCreateRevive(engine::World& w);
// The web portal's pre-game page; true when it takes over the start.
bool ShowVistraPopup(engine::World& w, Mode mode);
void AnalyticsProgressionStart(engine::World& w, Mode mode, Level level);
// The best score shown on the mode cards, and the board panel (not in the volleyball mode).
void BestScoresUpdate(engine::World& w);
void ShowLeaderboard(engine::World& w, std::string_view board);

}  // namespace game
