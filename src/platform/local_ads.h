#pragma once
// The ad network of this machine. It reports no operating system unless told, so no edition
// shows ads by default. Told one, it answers as the real client does: every call is
// recorded, every answer is a social event in a later frame, and a shown ad covers the game
// with a placeholder screen for its length (Escape closes it). Tests and the headless runner
// script every answer: the system, the network, consent, loads, and each ad's length and
// outcome.
#include <deque>
#include <string>
#include <vector>

#include "platform/ad_screen.h"
#include "platform/services.h"

namespace platform {

class LocalAdNetwork final : public Ads {
public:
    enum class Outcome { Watched, ClosedEarly, FailedToShow };
    struct AdScript {
        int frames = 300;
        Outcome outcome = Outcome::Watched;
    };
    // The answers the network gives, scriptable one by one.
    struct Answers {
        AdSystem system = AdSystem::None;
        bool network = true;
        bool trackingAvailable = true;
        int trackingStatus = 0;
        bool consentInfoUpdates = true;  // false: the update fails
        bool consentRequired = true;
        bool consentFormLoads = true;
        bool consentFormShows = true;
        bool gameCenterSignsIn = false;  // the other mobile OS signs in once initialised
        bool interstitialLoads = true;
        bool rewardedLoads = true;
    };

    explicit LocalAdNetwork(engine::World& world);
    ~LocalAdNetwork() override;

    AdSystem system() const override { return answers.system; }
    bool networkConnected() const override { return answers.network; }
    bool trackingAvailable() const override { return answers.trackingAvailable; }
    int trackingStatus() const override { return answers.trackingStatus; }
    void requestTracking() override;
    void trackingFollowUp() override;
    void initialise() override;
    void consentRequestInfoUpdate() override;
    bool consentRequired() const override { return answers.consentRequired; }
    void consentLoadForm() override;
    void consentShowForm() override;
    void setNonPersonalised() override;
    void loadInterstitial() override;
    void loadRewarded() override;
    bool interstitialLoaded() const override { return interstitial_; }
    bool rewardedLoaded() const override { return rewarded_; }
    void showInterstitial() override;
    void showRewarded() override;
    bool playing() const override { return screen_.playing(); }

    // Scripting.
    Answers answers;
    // The next ads shown take these in turn; an empty queue shows a watched ad of `defaultAd`.
    void queueAd(AdScript ad) { next_.push_back(ad); }
    AdScript defaultAd;
    void setInterstitialLoaded(bool on) { interstitial_ = on; }
    void setRewardedLoaded(bool on) { rewarded_ = on; }
    // Every call, one line each ("initialise", "load rewarded", "show interstitial").
    const std::vector<std::string>& calls() const { return calls_; }
    bool nonPersonalised() const { return nonPersonalised_; }
    const AdScreen& screen() const { return screen_; }

private:
    enum class Showing { None, Interstitial, Rewarded };
    void answer(const std::string& type);
    void record(std::string call) { calls_.push_back(std::move(call)); }
    void show(Showing kind);
    void frame();

    engine::World& world_;
    AdScreen screen_;
    int hook_ = 0;
    bool interstitial_ = false, rewarded_ = false, nonPersonalised_ = false;
    Showing showing_ = Showing::None;
    Outcome outcome_ = Outcome::Watched;
    std::deque<AdScript> next_;
    std::vector<std::string> calls_;
};

// The ad system a name stands for ("android", "ios", "none"); false for any other name.
bool AdSystemFromName(const std::string& name, AdSystem& out);

}  // namespace platform
