#include "game/services/service_calls.h"

#include <string>
#include <string_view>

#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/progress/progress.h"
#include "game/services/services.h"

namespace game {

namespace {

void Record(engine::World& w, std::string_view call, std::string_view args = {}) {
    std::string line = "Service: " + std::string(call);
    if (!args.empty()) line += " " + std::string(args);
    w.log().note(line);
}

// The pages the menus open. Addresses are configuration; this machine has no network, and
// the local browser refuses each one and logs it.
struct Page {
    std::string_view name, url;
};
constexpr Page kPages[] = {
    {"android", "https://play.google.com/store/apps/details?id=com.bristlebrawl"},
    {"ios", "https://apps.apple.com/app/bristle-brawl"},
    {"rate", "https://play.google.com/store/apps/details?id=com.bristlebrawl"},
    {"twitterweb", "https://twitter.com/bristlebrawl"},
    {"tiktok", "https://www.tiktok.com/@bristlebrawl"},
};

void OpenPage(engine::World& w, std::string_view which) {
    Record(w, "OpenPage", which);
    for (const Page& p : kPages)
        if (p.name == which) {
            if (auto& browser = Game::Of(w).services.browser) browser->open(std::string(p.url));
            return;
        }
}

void AnalyticsDesign(engine::World& w, std::string_view name, std::optional<double> value) {
    auto& analytics = Game::Of(w).services.analytics;
    if (!analytics) return;
    if (value)
        analytics->designEvent(std::string(name), *value);
    else
        analytics->designEvent(std::string(name));
}

}  // namespace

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
    a.socialShowAchievements = [](engine::World& w) { Record(w, "SocialShowAchievements"); };
    a.socialShowLeaderboards = [](engine::World& w) { Record(w, "SocialShowLeaderboards"); };
    a.showAchievements = &ShowAchievements;
    // The sign-in answers, and the sign-in flow of the local game services.
    a.saveGpsSettings = &IniSaveGpsSettings;
    a.gpsSignIn = [](engine::World& w) {
        Record(w, "GpsSignIn");
        if (auto& gps = Game::Of(w).services.gameServices) gps->signIn();
    };
    a.lockInfoCreate = [](engine::World& w, engine::Instance& card) {
        LockInfo& label = w.create<LockInfo>(card.x, card.y);
        label.parent = card.handle();
    };

    // Outfits and items: the pig's own outfit is the only one this build knows.
    a.skinFind = [](engine::World& w, std::string_view id) {
        Record(w, "SkinFind", id);
        return id == "default";
    };
    a.skinLoad = [](engine::World& w, int slot, std::string_view id) {
        Record(w, "SkinLoad", std::to_string(slot) + " " + std::string(id));
    };

    // Ads: the local network never has a video or an interstitial ready.
    a.adsShowRewarded = [](engine::World& w, std::string_view intent, std::string_view arg) {
        Record(w, "AdsShowRewarded", std::string(intent) + " " + std::string(arg));
        return false;
    };
    a.adsShowReviveAd = [](engine::World& w) {
        Record(w, "AdsShowReviveAd");
        return false;
    };
    a.adsShowPopup = [](engine::World& w) {
        Record(w, "AdsShowPopup");
        return false;
    };
    a.adsShowBanner = &AdsShowBanner;
    a.adsHideBanner = &AdsHideBanner;
    a.shareGame = [](engine::World& w) { Record(w, "ShareGame"); };

    // Portal, promotion, banners, pages, analytics.
    a.portalGameEvent = &PortalGameEvent;
    a.hidePromoIcon = [](engine::World& w) { Record(w, "HidePromoIcon"); };
    a.bannerUpdate = [](engine::World& w) { Record(w, "BannerUpdate"); };
    a.bannersSlideAway = [](engine::World& w) { Record(w, "BannersSlideAway"); };
    a.analyticsDesign = &AnalyticsDesign;
    a.openPage = &OpenPage;
}

}  // namespace game
