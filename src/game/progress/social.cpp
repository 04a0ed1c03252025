// The social answers of the mobile game services. Ad-network and iOS answers travel the same
// road; they belong to the ad layer and pass here unanswered.
#include <string>
#include <string_view>

#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"

namespace game {

namespace {

// Answers handled elsewhere (the ad layer, iOS, the review prompt): not unchecked.
constexpr std::string_view kPassedOn[] = {
    "GooglePlayServices_Player_Current",
    "GooglePlayServices_Leaderboard_SubmitScore",
    "GooglePlayServices_Leaderboard_LoadPlayerCenteredScores",
    "GooglePlayServices_Leaderboard_LoadTopScores",
    "AppTrackingTransparency",
    "GameCenter_Authenticate",
    "AdMob_OnInitialized",
    "AdMob_Consent_OnRequestInfoUpdated",
    "AdMob_Consent_OnRequestInfoUpdateFailed",
    "AdMob_Consent_OnLoaded",
    "AdMob_Consent_OnLoadFailed",
    "AdMob_Consent_OnShown",
    "AdMob_Consent_OnShowFailed",
    "AdMob_RewardedVideo_OnReward",
    "AdMob_Interstitial_OnFullyShown",
    "AdMob_Interstitial_OnShowFailed",
    "AdMob_RewardedVideo_OnShowFailed",
    "AdMob_Interstitial_OnDismissed",
    "AdMob_RewardedVideo_OnDismissed",
    "AndroidReview",
};

// "isAuthenticated" is 1 (as a number or a text), nothing else.
bool Authenticated(const nlohmann::json& m) {
    const auto it = m.find("isAuthenticated");
    if (it == m.end()) return false;
    if (it->is_number()) return it->get<double>() == 1;
    if (it->is_string()) return it->get<std::string>() == "1";
    return false;
}

}  // namespace

bool AchievementsCouldBeUsed(engine::World&) { return false; }

void SocialEvents(engine::World& w, const engine::AsyncEvent& event) {
    const nlohmann::json& m = event.data;
    if (!m.is_object()) return;
    const auto t = m.find("type");
    const std::string type = t != m.end() && t->is_string() ? t->get<std::string>() : "";
    w.log().note("SOCIAL EVENT-> " + type);
    Config* c = FindConfig(w);
    if (!c) return;
    if (type == "GooglePlayServices_SignIn" || type == "GooglePlayServices_IsAuthenticated") {
        c->services.gpsWorking = Authenticated(m);
        return;
    }
    for (std::string_view known : kPassedOn)
        if (known == type) return;
    Log(w, "Unchecked event: " + type);
}

}  // namespace game
