/*
 * Fills the menu's table of actions, so that menu code reaches progress, boards, outfits, ads and
 * promotion without calling them directly. Some rows point straight at the function that does the
 * work, others are small lambdas that adapt its arguments or result. Rows with no service behind
 * them write a log line and, where an answer is due, return false.
 */
#include "game/services/service_calls.h"

#include <string>
#include <string_view>

#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/progress/progress.h"
#include "game/progress/skins.h"
#include "game/services/services.h"

namespace game {

namespace {

// Writes one line per call, such as "Service: SkinLoad 1 santa" for slot 1 and id "santa". Without
// arguments the line ends after the call's name.
void Record(engine::World& w, std::string_view call, std::string_view args = {}) {
    std::string line = "Service: " + std::string(call);
    if (!args.empty()) line += " " + std::string(args);
    w.log().note(line);
}

}  // namespace

// Only the rows named here are assigned; others in the table keep what they held. The lambdas
// capture nothing and take the world as an argument, so the table can outlast any one world.
void ServicesMenuActions(MenuActions& a) {
    // Progress: the run's statistics and best score, as the fight's end saves them.
    a.saveRunStats = [](engine::World& w) { return SaveSteamStats(w, false); };
    a.bestScoreReload = [](engine::World& w) { BestScoreFromIni(w, BestScoreKey(w)); };
    a.bestScore = [](engine::World& w) { return BestScore(w); };
    a.bestScoreString = &BestScoreString;
    a.raceTimeIsBest = &RaceTimeIsBest;

    // Boards: nothing is loading on this machine, and no board panel stands yet.
    a.statsLoading = [](engine::World& w) {
        Record(w, "StatsManagerLoading");
        return false;
    };
    a.statsHistoryFlip = [](engine::World& w) {
        Record(w, "StatsHistoryFlip");
        return false;
    };
    a.loadLeaderboard = [](engine::World& w, std::string_view table, std::string_view filter) {
        Record(w, "LoadLeaderboard", std::string(table) + " " + std::string(filter));
    };
    a.showBestLeaderboard = [](engine::World& w) { Record(w, "ShowBestLeaderboard"); };
    a.showLeaderboardFor = [](engine::World& w, Mode mode, Level level) {
        Record(w, "ShowLeaderboard", std::string(KindText(level)) + " " + std::string(KindText(mode)));
    };
    a.updateBestFightTitle = [](engine::World& w) { Record(w, "UpdateBestFightTitle"); };
    a.toggleMainStats = [](engine::World& w) {
        Record(w, "ToggleMainStats");
        return false;
    };
    a.socialShowAchievements = &SocialShowAchievements;
    a.socialShowLeaderboards = &SocialShowLeaderboards;
    a.showAchievements = &ShowAchievements;
    // The sign-in answers, and the sign-in that asks the player.
    a.saveGpsSettings = &IniSaveGpsSettings;
    a.gpsSignIn = [](engine::World& w) {
        Record(w, "GpsSignIn");
        // The game services may be absent; the request is then recorded and nothing else happens.
        if (auto& gps = Game::Of(w).services.gameServices) gps->signInInteractive();
    };
    a.lockInfoCreate = [](engine::World& w, engine::Instance& card) {
        // The label stands at the card's position and keeps its handle, not a pointer to it.
        LockInfo& label = w.create<LockInfo>(card.x, card.y);
        label.parent = card.handle();
    };

    // Outfits: the outfit table answers; dressing the slot's fighter is recorded.
    a.skinFind = [](engine::World& w, std::string_view id) {
        Record(w, "SkinFind", id);
        return SkinFind(w, id) != nullptr;
    };
    a.skinLoad = [](engine::World& w, int slot, std::string_view id) {
        Record(w, "SkinLoad", std::to_string(slot) + " " + std::string(id));
    };

    // Ads, the portal, promotion, banners, pages, analytics.
    a.adsShowRewarded = [](engine::World& w, std::string_view intent, std::string_view arg) {
        // The menu names the intent as text. Text that matches no intent becomes None, and the ad
        // call is still made with it.
        return AdsShowRewarded(w, KindFromText<AdIntent>(intent).value_or(AdIntent::None), arg);
    };
    a.adsShowReviveAd = &AdsShowReviveAd;
    a.adsShowPopup = &AdsShowPopup;
    a.adsHasRewardedVideo = &AdsHasRewardedVideo;
    a.adsShowBanner = &AdsShowBanner;
    a.adsHideBanner = &AdsHideBanner;
    a.shareGame = &ShareGame;
    a.showVistraPopup = [](engine::World& w, Mode mode) { return ShowVistraPopup(w, mode); };
    a.portalGameEvent = &PortalGameEvent;
    // Drops the result, as the menu's row returns nothing.
    a.hidePromoIcon = [](engine::World& w) { HidePromoIcon(w); };
    // No row is given, so each banner picks 1 or 4 at random.
    a.bannerUpdate = [](engine::World& w) { BannerUpdate(w); };
    a.bannersSlideAway = &BannersSlideAway;
    a.analyticsDesign = [](engine::World& w, std::string_view name, std::optional<double> value) {
        AnalyticsDesign(w, name, value);
    };
    // The page name is a key for Link, so a page without a configured address opens nothing and
    // logs a line.
    a.openPage = [](engine::World& w, std::string_view which) { OpenLink(w, which); };
}

}  // namespace game
