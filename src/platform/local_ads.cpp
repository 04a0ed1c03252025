/*
 * Plays the part of an ad network from scripted answers. Calls are logged first and then answered
 * by posting a social event to the world's async queue. A shown ad passes from show(), which
 * starts the cover screen, to the frame hook, which ticks that screen and posts the closing events
 * once it ends. One ad can be on screen at a time.
 */
#include "platform/local_ads.h"

#include <nlohmann/json.hpp>

namespace platform {

LocalAdNetwork::LocalAdNetwork(engine::World& world) : world_(world), screen_(world) {
    hook_ = world_.addFrameHook([this] { frame(); });
}

LocalAdNetwork::~LocalAdNetwork() { world_.removeFrameHook(hook_); }

void LocalAdNetwork::answer(const std::string& type) {
    world_.async().post({engine::AsyncKind::Social, nlohmann::json{{"type", type}}});
}

void LocalAdNetwork::requestTracking() {
    record("request tracking");
    answer("AppTrackingTransparency");
}

void LocalAdNetwork::trackingFollowUp() { record("tracking follow-up"); }

void LocalAdNetwork::initialise() {
    record("initialise");
    answer("AdMob_OnInitialized");
    // The sign-in event follows the initialised one, and only on Ios with the script allowing it.
    if (answers.system == AdSystem::Ios && answers.gameCenterSignsIn) answer("GameCenter_Authenticate");
}

void LocalAdNetwork::consentRequestInfoUpdate() {
    record("consent update");
    answer(answers.consentInfoUpdates ? "AdMob_Consent_OnRequestInfoUpdated" : "AdMob_Consent_OnRequestInfoUpdateFailed");
}

void LocalAdNetwork::consentLoadForm() {
    record("consent load");
    answer(answers.consentFormLoads ? "AdMob_Consent_OnLoaded" : "AdMob_Consent_OnLoadFailed");
}

void LocalAdNetwork::consentShowForm() {
    record("consent show");
    answer(answers.consentFormShows ? "AdMob_Consent_OnShown" : "AdMob_Consent_OnShowFailed");
}

void LocalAdNetwork::setNonPersonalised() {
    record("non-personalised");
    nonPersonalised_ = true;
}

void LocalAdNetwork::loadInterstitial() {
    record("load interstitial");
    // Loading posts no event; callers poll interstitialLoaded(). A load that fails leaves an ad
    // loaded earlier in place.
    if (answers.network && answers.interstitialLoads) interstitial_ = true;
}

void LocalAdNetwork::loadRewarded() {
    record("load rewarded");
    if (answers.network && answers.rewardedLoads) rewarded_ = true;
}

void LocalAdNetwork::showInterstitial() {
    record("show interstitial");
    show(Showing::Interstitial);
}

void LocalAdNetwork::showRewarded() {
    record("show rewarded");
    show(Showing::Rewarded);
}

void LocalAdNetwork::show(Showing kind) {
    const bool interstitial = kind == Showing::Interstitial;
    // A reference, so that clearing it below uses up the flag of the kind being shown.
    bool& loaded = interstitial ? interstitial_ : rewarded_;
    AdScript ad = defaultAd;
    // The script is taken before the checks, so a show that fails still uses up one queued ad.
    if (!next_.empty()) {
        ad = next_.front();
        next_.pop_front();
    }
    // A failed show keeps the loaded flag, and the same ad can be tried again.
    if (screen_.playing() || !loaded || ad.outcome == Outcome::FailedToShow) {
        answer(interstitial ? "AdMob_Interstitial_OnShowFailed" : "AdMob_RewardedVideo_OnShowFailed");
        return;
    }
    // Each successful show needs a fresh load.
    loaded = false;
    showing_ = kind;
    outcome_ = ad.outcome;
    screen_.start(ad.frames, interstitial ? "ADVERTISEMENT" : "REWARDED VIDEO");
    // Only the interstitial announces that it is on screen; a rewarded video is silent until it
    // ends.
    if (interstitial) answer("AdMob_Interstitial_OnFullyShown");
}

void LocalAdNetwork::frame() {
    const AdScreen::Tick t = screen_.tick();
    if (t == AdScreen::Tick::Idle || t == AdScreen::Tick::Playing) return;
    // A scripted early close is the player leaving after the ad's scripted length.
    const bool watched = t == AdScreen::Tick::Finished && outcome_ == Outcome::Watched;
    // The state is reset before the answers are posted, with the kind kept aside to choose them.
    const Showing was = showing_;
    showing_ = Showing::None;
    if (was == Showing::Interstitial) {
        answer("AdMob_Interstitial_OnDismissed");
    } else if (was == Showing::Rewarded) {
        // The reward comes before the dismissal, and only for an ad that ran its length and was
        // scripted as Watched. With 300 frames and ClosedEarly, the screen runs all 300 and only
        // the dismissal is posted.
        if (watched) answer("AdMob_RewardedVideo_OnReward");
        answer("AdMob_RewardedVideo_OnDismissed");
    }
}

// Names match exactly, in lower case; on false, out is left as it was.
bool AdSystemFromName(const std::string& name, AdSystem& out) {
    if (name == "android") out = AdSystem::Android;
    else if (name == "ios") out = AdSystem::Ios;
    else if (name == "none") out = AdSystem::None;
    else return false;
    return true;
}

}  // namespace platform
