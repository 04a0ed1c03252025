#pragma once
// Ads: interstitials between fights, rewarded videos that revive the pig or unlock an outfit,
// and the consent steps, over the ad network of the edition's system; in the portal edition
// the same operations go to the page. The network's answers come in as social events.
#include <optional>
#include <string_view>

#include "engine/base/async.h"
#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

inline constexpr int kAdInterval = 3;        // deaths between interstitials
inline constexpr int kAdMinDeaths = 5;       // lifetime deaths before the first
inline constexpr int kAdMinKills = 5;        // kills in the fight before one
inline constexpr int kAdFirstLoadFrames = 180;

void AdsSetup(engine::World& w);
void AdsInit(engine::World& w);
void AdsReload(engine::World& w);
bool AdsAreEnabled(engine::World& w);
bool AdsAreBlocked(engine::World& w);
bool AdsHasRewardedVideo(engine::World& w);
// True when an interstitial shows (or the portal took over): the caller does not go on.
bool AdsShowPopup(engine::World& w);
// Keeps the intent, and starts a video when one is ready; true when one started.
bool AdsShowRewarded(engine::World& w, AdIntent intent, std::string_view skin = {});
void AdsStartRewardedVideo(engine::World& w);
// Offers the revive video; true when a video (or the page) took the continuation.
bool AdsShowReviveAd(engine::World& w);
void AdsRewardFinished(engine::World& w, AdIntent intent);
void AdsShowBanner(engine::World& w);
void AdsHideBanner(engine::World& w);
bool AdsShouldShowBanner(engine::World& w);
bool GooglePlayServices_IsWorking(engine::World& w);
// The fight room or the volleyball room is shown.
bool InFightOrBallRoom(engine::World& w);
// In the fight room: a fresh game-over menu in place of any open one, so a video that did
// not pay never leaves a dead fight without a menu.
void GameOverMenuAgain(engine::World& w);
// The ad network's answers among the social events; true when the event was one of them.
bool AdsSocialEvent(engine::World& w, const engine::AsyncEvent& event);
// An analytics design event, when the client runs.
void AnalyticsDesign(engine::World& w, std::string_view name, std::optional<double> value = std::nullopt);

}  // namespace game
