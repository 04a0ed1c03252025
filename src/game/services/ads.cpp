/*
 * Decides when an ad may show and turns the ad network's answers into game actions. AdsSetup
 * starts the network, whose events then lead through the consent steps to an alarm for the first
 * load. A rewarded video leaves its intent in the Config's ad state; the reward event reads it
 * back, pays and clears it. In the "vistra" release, portal events take the place of the rewarded
 * video calls.
 */
#include "game/services/ads.h"

#include <string>

#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/Menu.h"
#include "game/interface/MobileButton.h"
#include "game/interface/dialogs.h"
#include "game/interface/screens.h"
#include "game/services/portal.h"

namespace game {

namespace {

// Dereferenced without a test, so the service must be set even on a system without ads.
platform::Ads& Network(engine::World& w) { return *Game::Of(w).services.ads; }

// The first load comes a while after the consent step, whichever way it ended.
void ScheduleFirstLoad(engine::World& w) {
    // Without a Config nothing is scheduled. A second call restarts the countdown.
    if (Config* c = FindConfig(w)) c->alarm[Config::kAdAlarm] = kAdFirstLoadFrames;
}

void NonPersonalisedThenLoad(engine::World& w) {
    // Set before the load is scheduled, so the choice is in place when ads are requested.
    Network(w).setNonPersonalised();
    ScheduleFirstLoad(w);
}

// A cleared intent also tells the dismissal event that the reward was paid, so it doesn't open
// another menu.
void ResetIntent(Config& c) {
    c.ads.adIntent = AdIntent::None;
    c.ads.adFighter = engine::noone;
    c.ads.adSkin.clear();
}

}  // namespace

bool InFightOrBallRoom(engine::World& w) {
    return w.room() == RoomIndex(Room::Game) || w.room() == RoomIndex(Room::VolleyBall);
}

void GameOverMenuAgain(engine::World& w) {
    if (w.room() != RoomIndex(Room::Game)) return;
    // Open menus go first, so the new one doesn't stack on them.
    for (GameOverMenu* m : w.all<GameOverMenu>()) m->destroy();
    GameOverMenuOpen(w);
}

void AnalyticsDesign(engine::World& w, std::string_view name, std::optional<double> value) {
    auto& analytics = Game::Of(w).services.analytics;
    if (!analytics) return;
    // Tests for presence, not for zero: a value of 0 is still sent.
    if (value)
        analytics->designEvent(std::string(name), *value);
    else
        analytics->designEvent(std::string(name));
}

void AdsSetup(engine::World& w) {
    Config& c = Cfg(w);
    platform::Ads& ads = Network(w);
    switch (ads.system()) {
        case platform::AdSystem::Android:
            c.ads.adsEnabled = true;
            ads.initialise();
            break;
        case platform::AdSystem::Ios:
            // Tracking is requested only at status 0. The answer comes as the
            // "AppTrackingTransparency" event, which makes the same follow-up as the other branch.
            if (ads.trackingAvailable() && ads.trackingStatus() == 0)
                ads.requestTracking();
            else
                ads.trackingFollowUp();
            c.ads.adsEnabled = true;
            ads.initialise();
            break;
        // Leaves adsEnabled as it was; AdsShowPopup and AdsShowBanner go by that flag.
        case platform::AdSystem::None:
            break;
    }
    // The mobile game services' set-up follows in every edition.
    Log(w, "Service: SocialInit");
}

void AdsInit(engine::World&) {}

void AdsReload(engine::World& w) {
    platform::Ads& ads = Network(w);
    ads.loadInterstitial();
    ads.loadRewarded();
}

bool AdsAreEnabled(engine::World& w) { return Cfg(w).ads.adsEnabled; }
bool AdsAreBlocked(engine::World& w) { return Cfg(w).ads.adsBlocked; }

bool AdsHasRewardedVideo(engine::World& w) {
    platform::Ads& ads = Network(w);
    if (!ads.networkConnected()) return false;
    // The portal has no loaded video to ask about, so only the block flag counts here.
    if (Release(w, "vistra")) return !AdsAreBlocked(w);
    return ads.rewardedLoaded();
}

bool AdsShowPopup(engine::World& w) {
    Config& c = Cfg(w);
    Globals& g = G(w);
    platform::Ads& ads = Network(w);
    Log(w, "Ads: interstitial asked");
    if (Release(w, "steam") || Release(w, "morrowmill")) return false;
    if (!AdsAreEnabled(w)) return false;
    // The portal branch returns before the tutorial, network and interval tests, so none of them
    // holds it back.
    if (c.edition.browser() && Release(w, "vistra")) return ShowVistraPopup(w, std::nullopt);
    if (c.rules.showTutorial) return false;
    if (!ads.networkConnected()) return false;
    if (c.edition.amazon) return false;
    if (c.edition.dev) return false;
    // With lastAd at 10, 12 deaths give a gap of 2 and a skip; at 13 the gap is 3, and the ad may
    // show if the other counts allow.
    const int gap = g.totalDeaths - c.ads.lastAd;
    if (g.totalDeaths < kAdMinDeaths || g.kills < kAdMinKills || gap < kAdInterval) {
        Log(w, gap < kAdInterval ? "Ad skip, becuse gap: " + std::to_string(gap) + "/" + std::to_string(kAdInterval)
                                 : std::string("Ad skip for other reasons"));
        return false;
    }
    // Asked before lastAd moves, so an ad that wasn't ready costs no new interval.
    if (!ads.interstitialLoaded()) return false;
    c.ads.lastAd = g.totalDeaths;
    ads.showInterstitial();
    return true;
}

bool AdsShowRewarded(engine::World& w, AdIntent intent, std::string_view skin) {
    Config& c = Cfg(w);
    // Stored before the availability test, so the intent and skin stay set even when this returns
    // false.
    c.ads.adIntent = intent;
    c.ads.adSkin = std::string(skin);
    if (!AdsHasRewardedVideo(w)) return false;
    // Pushes the next interstitial back by two more deaths: a video at 10 deaths sets 12, so the
    // gap reaches 3 at 15.
    c.ads.lastAd = G(w).totalDeaths + 2;
    // The music comes back with the reward, dismissal or failed show event.
    MusicSilence(w);
    AdsStartRewardedVideo(w);
    return true;
}

void AdsStartRewardedVideo(engine::World& w) {
    if (Release(w, "vistra"))
        PortalGameEvent(w, "adunlock");
    else
        Network(w).showRewarded();
}

bool AdsShowReviveAd(engine::World& w) {
    Config& c = Cfg(w);
    Log(w, "Ads: revive offer");
    const engine::TypeRef fighter = Game::Of(w).upward.fighterType;
    // Null when no fighter type is set or none is in the world; the intent then carries `noone`.
    const engine::Instance* pig = fighter ? w.first(fighter) : nullptr;
    if (Release(w, "vistra")) {
        c.ads.adIntent = AdIntent::Revive;
        c.ads.adFighter = pig ? pig->handle() : engine::noone;
        PortalGameEvent(w, "revive");
        return true;
    }
    // Availability is tested here as well as inside AdsShowRewarded, so that without a video the
    // dev branch below still gets its turn.
    if (Release(w, "mobile") && AdsHasRewardedVideo(w)) {
        const bool started = AdsShowRewarded(w, AdIntent::Revive);
        c.ads.adFighter = pig ? pig->handle() : engine::noone;
        return started;
    }
    if (c.edition.dev) {
        // The dev edition revives at once, with no video and no stored intent.
        Call(Game::Of(w).upward.playersRevive, w);
        return true;
    }
    return false;
}

void AdsRewardFinished(engine::World& w, AdIntent intent) {
    Config& c = Cfg(w);
    Game& game = Game::Of(w);
    switch (intent) {
        case AdIntent::Revive:
            AnalyticsDesign(w, "Ads:Revive:Completed");
            if (auto& analytics = game.services.analytics) analytics->resourceEvent(1, "life", 1, "reward", "ad");
            Call(game.upward.playersRevive, w);
            PlaySoundAtGain(w, "snd_fanfar", 0.5);
            break;
        case AdIntent::Skin:
            PlaySound(w, "snd_swords");
            // The outfit's unlock and the carousel's refresh belong to the outfit layer.
            Log(w, "Service: SkinUnlockReward " + c.ads.adSkin);
            // The video offer is used up, so its buttons become ordinary "gameSelect" ones.
            for (MobileButton* b : w.all<MobileButton>())
                if (b->mid == "skinAd") b->mid = "gameSelect";
            if (w.room() == RoomIndex(Room::Game)) GameOverMenuOpen(w);
            break;
        case AdIntent::None:
            break;
    }
    CameraShake(w, 20);
    // Comes last because the skin case still reads adSkin.
    ResetIntent(c);
}

void AdsShowBanner(engine::World& w) {
    Config& c = Cfg(w);
    // Only lifts the hidden flag, from the sixth death on.
    if (AdsAreEnabled(w) && c.ads.bannerHidden && G(w).totalDeaths > 5) c.ads.bannerHidden = false;
}

void AdsHideBanner(engine::World& w) {
    Config& c = Cfg(w);
    c.ads.bannerHidden = true;
    c.ads.bannerVisible = false;
}

bool AdsShouldShowBanner(engine::World&) { return false; }

bool GooglePlayServices_IsWorking(engine::World& w) { return Cfg(w).services.gpsWorking; }

// False for malformed or foreign events leaves them to the caller. Consent runs through these
// branches in turn: initialised, info updated, form loaded, form shown. A failure on the way ends
// in non-personalised ads, and either ending schedules the first load.
bool AdsSocialEvent(engine::World& w, const engine::AsyncEvent& event) {
    const nlohmann::json& m = event.data;
    if (!m.is_object()) return false;
    const auto t = m.find("type");
    if (t == m.end() || !t->is_string()) return false;
    const std::string type = t->get<std::string>();
    Config& c = Cfg(w);
    platform::Ads& ads = Network(w);
    if (type == "AdMob_OnInitialized") {
        ads.consentRequestInfoUpdate();
    } else if (type == "AdMob_Consent_OnRequestInfoUpdated") {
        if (ads.consentRequired())
            ads.consentLoadForm();
        else
            ScheduleFirstLoad(w);
    } else if (type == "AdMob_Consent_OnRequestInfoUpdateFailed" || type == "AdMob_Consent_OnLoadFailed" ||
               type == "AdMob_Consent_OnShowFailed") {
        NonPersonalisedThenLoad(w);
    } else if (type == "AdMob_Consent_OnLoaded") {
        c.services.consentLoaded = true;
        ads.consentShowForm();
    } else if (type == "AdMob_Consent_OnShown") {
        ScheduleFirstLoad(w);
    } else if (type == "GameCenter_Authenticate") {
        // A form loaded before the sign-in is shown again after it. Clearing the flag keeps a
        // second sign-in event from repeating that.
        if (c.services.consentLoaded) {
            ads.consentShowForm();
            c.services.consentLoaded = false;
        }
        c.services.gcenterAuth = true;
    } else if (type == "AppTrackingTransparency") {
        ads.trackingFollowUp();
    } else if (type == "AdMob_RewardedVideo_OnReward") {
        MusicRestore(w);
        // The intent is passed by value, so the reset inside doesn't change the case being
        // handled.
        AdsRewardFinished(w, c.ads.adIntent);
    } else if (type == "AdMob_Interstitial_OnFullyShown") {
        MusicSilence(w);
    } else if (type == "AdMob_Interstitial_OnDismissed") {
        MusicRestore(w);
        AdsReload(w);
        // The restart happens only when a Menu is open in one of these two rooms; elsewhere play
        // goes on as it was.
        if (InFightOrBallRoom(w) && w.count<Menu>() > 0) w.restartRoom();
    } else if (type == "AdMob_Interstitial_OnShowFailed") {
        // No music to restore: it is silenced only once the interstitial is fully shown.
        if (InFightOrBallRoom(w) && w.count<Menu>() > 0) w.restartRoom();
    } else if (type == "AdMob_RewardedVideo_OnDismissed") {
        MusicRestore(w);
        AdsReload(w);
        // Closed before its reward: the fight's menu comes back, as after a failed show.
        if (c.ads.adIntent != AdIntent::None) GameOverMenuAgain(w);
    } else if (type == "AdMob_RewardedVideo_OnShowFailed") {
        MusicRestore(w);
        // The menu returns whatever the intent, since a failed show pays nothing.
        GameOverMenuAgain(w);
    } else {
        return false;
    }
    return true;
}

}  // namespace game
