// The social answers of the mobile game services. Ad-network and iOS answers travel the same
// road; they belong to the ad layer and pass here unanswered.
#include <string>
#include <string_view>

#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"

namespace game {

namespace {

// Answers handled elsewhere (the boards, the ad layer, iOS, the review prompt): not unchecked.
constexpr std::string_view kPassedOn[] = {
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
    // A missing key reads as not signed in. SocialEvents calls this only after checking that the
    // answer is a JSON object.
    const auto it = m.find("isAuthenticated");
    if (it == m.end()) return false;
    // Read as a double, so 1 and 1.0 both count. A JSON true is neither number nor text and falls
    // through to false.
    if (it->is_number()) return it->get<double>() == 1;
    if (it->is_string()) return it->get<std::string>() == "1";
    return false;
}

}  // namespace

// Whether an automatic sign-in may still be offered: native Android, not signed in, auto login on
// and fewer than two asks. With gpsAskTimes at 0 or 1 the answer can be true, at 2 it is false.
// The count is only read here.
bool AchievementsCouldBeUsed(engine::World& w) {
    const Config& c = Cfg(w);
    auto& gps = Game::Of(w).services.gameServices;
    // Without a game services object the status is false, the same as being signed out.
    const bool status = gps && gps->signedIn();
    Log(w, "autologin: " + std::to_string(c.services.gpsAutoLogin ? 1 : 0) +
               " asktimes: " + std::to_string(c.services.gpsAskTimes) + " status: " + std::to_string(status ? 1 : 0));
    return !IsMobileWeb(w) && std::string_view(PlatformString(w)) == "android" && !status &&
           c.services.gpsAutoLogin && c.services.gpsAskTimes < 2;
}

// SocialEvents sets gpsWorking from the sign-in answers; while it is false the request is dropped
// silently.
void SocialShowAchievements(engine::World& w) {
    if (Cfg(w).services.gpsWorking) Game::Of(w).services.gameServices->showAchievements();
}

void SocialShowLeaderboards(engine::World& w) {
    if (Cfg(w).services.gpsWorking) Game::Of(w).services.gameServices->showLeaderboards();
}

void SocialEvents(engine::World& w, const engine::AsyncEvent& event) {
    const nlohmann::json& m = event.data;
    if (!m.is_object()) return;
    const auto t = m.find("type");
    // A missing or non-text type becomes an empty string instead of throwing; it matches no branch
    // and ends in the unchecked log.
    const std::string type = t != m.end() && t->is_string() ? t->get<std::string>() : "";
    w.log().note("SOCIAL EVENT-> " + type);
    Config* c = FindConfig(w);
    if (!c) return;
    if (type == "GooglePlayServices_SignIn" || type == "GooglePlayServices_IsAuthenticated") {
        // Either answer overwrites the flag, so a later failed check also closes the achievements
        // and leaderboards screens.
        c->services.gpsWorking = Authenticated(m);
        // Only a successful sign-in asks for the player; the reply comes back as
        // GooglePlayServices_Player_Current below.
        if (type == "GooglePlayServices_SignIn" && c->services.gpsWorking)
            Game::Of(w).services.gameServices->requestCurrentPlayer();
        return;
    }
    if (type == "GooglePlayServices_Player_Current") {
        // "player" is JSON text inside the map; anything unusable leaves the player as it was.
        const auto ok = m.find("success");
        const auto player = m.find("player");
        // Only a JSON true passes: the number 1 or the text "true" does not equal it, unlike in
        // Authenticated.
        if (ok == m.end() || *ok != true || player == m.end() || !player->is_string()) return;
        // With exceptions off, broken text gives a discarded value, which the object test below
        // turns away.
        const auto p = nlohmann::json::parse(player->get<std::string>(), nullptr, false);
        if (!p.is_object()) return;
        const auto id = p.find("playerId");
        const auto name = p.find("displayName");
        // Both fields are checked before the assignment, so an ID is never stored without its
        // name.
        if (id == p.end() || !id->is_string() || name == p.end() || !name->is_string()) return;
        c->services.gpsPlayer = GooglePlayer(id->get<std::string>(), name->get<std::string>());
        Log(w, "Player: " + c->services.gpsPlayer.ID + " " + c->services.gpsPlayer.name);
        return;
    }
    // The match is exact and only keeps a known type out of the log.
    for (std::string_view known : kPassedOn)
        if (known == type) return;
    Log(w, "Unchecked event: " + type);
}

}  // namespace game
