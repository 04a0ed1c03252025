// Interstitials, rewarded videos and consent over the local ad network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/WidgetDialog.h"
#include "game/interface/screens.h"
#include "game/interface/MobileButton.h"
#include "game/interface/menus.h"
#include "game/services/ads.h"
#include "support/game_fixture.h"
#include "support/recording_analytics.h"

using namespace game;
using platform::AdSystem;
using platform::LocalAdNetwork;
using testing_support::AdNetwork;
using testing_support::LogCount;
using testing_support::TapKey;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// Matches the whole text of a recorded call, not a part of it.
bool Called(const LocalAdNetwork& ads, const std::string& call) {
    return std::count(ads.calls().begin(), ads.calls().end(), call) > 0;
}

// An Android network with both ads loaded, in a fight room of the edition.
LocalAdNetwork& ReadyNetwork(TestGame& t) {
    // The system has to be set here, since without one the network gets no calls. The loaded flags
    // are set directly and record no load call, so tests can count later loads from zero.
    LocalAdNetwork& ads = AdNetwork(*t);
    ads.answers.system = AdSystem::Android;
    ads.setInterstitialLoaded(true);
    ads.setRewardedLoaded(true);
    return ads;
}

}  // namespace

// The gap is the total deaths less the deaths at the last ad, and it must reach 3: 6 - 5 gives
// "1/3" and no ad, 8 - 5 gives 3 and an ad. The fight also needs five kills and the player five
// lifetime deaths. A short gap is reported before the other reasons, as the row with four kills
// and "2/3" shows.
TEST(Ads, InterstitialPacing) {
    // Most rows start from one that would show the ad and spoil a single condition. Where the
    // edition, a setting or the network rules ads out, nothing is logged, so the line is empty.
    struct Row {
        const char* what;
        const char* edition;
        int deaths, lastAd, kills;
        bool enabled = true, tutorial = false, network = true, amazon = false, loaded = true;
        bool shown;
        const char* line;  // "" none
    } rows[] = {
        {"first fight over after 5 saved deaths", "mobile", 6, 5, 10, true, false, true, false, true, false,
         "Ad skip, becuse gap: 1/3"},
        {"the third game over of the run", "mobile", 8, 5, 5, true, false, true, false, true, true, ""},
        {"four kills, gap enough", "mobile", 8, 5, 4, true, false, true, false, true, false, "Ad skip for other reasons"},
        {"four kills, gap short", "mobile", 7, 5, 4, true, false, true, false, true, false, "Ad skip, becuse gap: 2/3"},
        {"under five lifetime deaths", "mobile", 4, 0, 30, true, false, true, false, true, false,
         "Ad skip for other reasons"},
        {"the store edition", "steam", 8, 5, 10, true, false, true, false, true, false, ""},
        {"the console edition", "morrowmill", 8, 5, 10, true, false, true, false, true, false, ""},
        {"ads turned off", "mobile", 8, 5, 10, false, false, true, false, true, false, ""},
        {"the tutorial still to play", "mobile", 8, 5, 10, true, true, true, false, true, false, ""},
        {"no network", "mobile", 8, 5, 10, true, false, false, false, true, false, ""},
        {"the amazon store", "mobile", 8, 5, 10, true, false, true, true, true, false, ""},
        {"nothing loaded", "mobile", 8, 5, 10, true, false, true, false, false, false, ""},
        {"the plain edition", "default", 8, 5, 10, true, false, true, false, true, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new game for each row, because a shown ad moves lastAd and log lines add up.
        TestGame t(TestStart::Direct(Room::Game, r.edition));
        t->step(1);
        LocalAdNetwork& ads = ReadyNetwork(t);
        // Overrides the loaded state that ReadyNetwork has just set.
        ads.setInterstitialLoaded(r.loaded);
        ads.answers.network = r.network;
        Config& c = Cfg(*t);
        c.ads.adsEnabled = r.enabled;
        c.rules.showTutorial = r.tutorial;
        c.edition.amazon = r.amazon;
        G(*t).totalDeaths = r.deaths;
        G(*t).kills = r.kills;
        c.ads.lastAd = r.lastAd;
        EXPECT_EQ(AdsShowPopup(*t), r.shown);
        EXPECT_EQ(Called(ads, "show interstitial"), r.shown);
        // A shown ad restarts the gap at the present death count; a skipped one must leave it
        // alone, or the gap would never grow to 3.
        EXPECT_EQ(c.ads.lastAd, r.shown ? r.deaths : r.lastAd);
        // Counts every skip line by its common beginning, so a row without a line also proves that
        // no other reason was logged.
        EXPECT_EQ(LogCount(*t, "Ad skip"), std::string(r.line).empty() ? 0 : 1);
        if (*r.line) {
            EXPECT_EQ(LogCount(*t, r.line), 1);
        }
    }
}

TEST(Ads, ARewardedStartHoldsTheNextInterstitialForFiveDeaths) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(1);
    LocalAdNetwork& ads = ReadyNetwork(t);
    G(*t).totalDeaths = 20;
    // Nine kills and a finished tutorial meet the other conditions, which leaves the gap alone to
    // decide in the loop.
    G(*t).kills = 9;
    Cfg(*t).rules.showTutorial = false;
    ads.queueAd({1, LocalAdNetwork::Outcome::Watched});
    ASSERT_TRUE(AdsShowRewarded(*t, AdIntent::Skin, "pirate"));
    // Starting the video puts lastAd two deaths ahead of the present count: 20 + 2 = 22.
    EXPECT_EQ(Cfg(*t).ads.lastAd, 22);
    EXPECT_EQ(t->mixer().masterGain(), 0);
    ASSERT_TRUE(t.stepUntil([&] { return !ads.playing(); }, 30, "the video ending"));
    ads.setInterstitialLoaded(true);
    for (int deaths = 21; deaths <= 25; ++deaths) {
        SCOPED_TRACE(deaths);
        G(*t).totalDeaths = deaths;
        // The gap runs from 21 - 22 = -1 up to 24 - 22 = 2, all too short, and reaches 3 at 25.
        // The loop ends there because the ad shown moves lastAd again.
        EXPECT_EQ(AdsShowPopup(*t), deaths >= 25);
    }
}

TEST(Ads, NoVideoKeepsTheIntentAndShowsNothing) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(1);
    LocalAdNetwork& ads = AdNetwork(*t);
    ads.answers.system = AdSystem::Android;
    // The system is set but no video is loaded, so the call fails; the intent and the outfit are
    // stored all the same.
    EXPECT_FALSE(AdsShowRewarded(*t, AdIntent::Skin, "pirate"));
    EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::Skin);
    EXPECT_EQ(Cfg(*t).ads.adSkin, "pirate");
    EXPECT_FALSE(Called(ads, "show rewarded"));
    EXPECT_EQ(t->mixer().masterGain(), 1);
    // Without a network connection no video is ever offered.
    ads.setRewardedLoaded(true);
    // The video is now loaded, so the missing connection is the only thing left to refuse it.
    ads.answers.network = false;
    EXPECT_FALSE(AdsHasRewardedVideo(*t));
}

// Every consent road on both systems ends with the first load 180 frames later.
TEST(Ads, EveryConsentRoadEndsInTheFirstLoad) {
    // On iOS the tracking question comes before "initialise" when the status is 0; with status 3
    // or no tracking service only the follow-up is made, and it comes first. After that both
    // systems take the same consent steps. A failed update, load or show ends the road with
    // "non-personalised", yet ads are still loaded afterwards.
    struct Row {
        const char* what;
        AdSystem system;
        bool infoUpdates = true, required = true, loads = true, shows = true;
        int trackingStatus = 0;
        bool trackingAvailable = true;
        bool nonPersonalised;
        std::vector<std::string> calls;
    } rows[] = {
        {"android: not required", AdSystem::Android, true, false, true, true, 0, true, false,
         {"initialise", "consent update"}},
        {"android: form shown", AdSystem::Android, true, true, true, true, 0, true, false,
         {"initialise", "consent update", "consent load", "consent show"}},
        {"android: update failed", AdSystem::Android, false, true, true, true, 0, true, true,
         {"initialise", "consent update", "non-personalised"}},
        {"android: form failed to load", AdSystem::Android, true, true, false, true, 0, true, true,
         {"initialise", "consent update", "consent load", "non-personalised"}},
        {"android: form failed to show", AdSystem::Android, true, true, true, false, 0, true, true,
         {"initialise", "consent update", "consent load", "consent show", "non-personalised"}},
        {"ios: tracking asked, form shown", AdSystem::Ios, true, true, true, true, 0, true, false,
         {"request tracking", "initialise", "tracking follow-up", "consent update", "consent load", "consent show"}},
        {"ios: tracking answered before", AdSystem::Ios, true, false, true, true, 3, true, false,
         {"tracking follow-up", "initialise", "consent update"}},
        {"ios: no tracking service, update failed", AdSystem::Ios, false, true, true, true, 0, false, true,
         {"tracking follow-up", "initialise", "consent update", "non-personalised"}},
        {"ios: form failed to show", AdSystem::Ios, true, true, true, false, 0, true, true,
         {"request tracking", "initialise", "tracking follow-up", "consent update", "consent load", "consent show",
          "non-personalised"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestGame t(TestStart::Direct(Room::Game, "mobile"));
        t->step(1);
        LocalAdNetwork& ads = AdNetwork(*t);
        ads.answers.system = r.system;
        ads.answers.consentInfoUpdates = r.infoUpdates;
        ads.answers.consentRequired = r.required;
        ads.answers.consentFormLoads = r.loads;
        ads.answers.consentFormShows = r.shows;
        ads.answers.trackingStatus = r.trackingStatus;
        ads.answers.trackingAvailable = r.trackingAvailable;
        Config& c = Cfg(*t);
        // Turned off first, so that finding it on afterwards proves AdsSetup did it.
        c.ads.adsEnabled = false;
        AdsSetup(*t);
        EXPECT_TRUE(c.ads.adsEnabled);
        ASSERT_TRUE(t.stepUntil([&] { return c.alarm[Config::kAdAlarm] > 0; }, 20, "the first load scheduled"));
        // Set to 180 in the frame's answers; that frame's alarms have counted one off.
        EXPECT_EQ(c.alarm[Config::kAdAlarm], 179);
        // The whole list is compared, so a call too many or in the wrong order fails as well.
        EXPECT_EQ(ads.calls(), r.calls);
        EXPECT_EQ(ads.nonPersonalised(), r.nonPersonalised);
        // From 179 these steps leave the alarm at 1, the last frame without a load; the next step
        // brings it to 0 and both ads are requested.
        t->step(178);
        EXPECT_FALSE(Called(ads, "load interstitial"));
        t->step(1);
        EXPECT_TRUE(Called(ads, "load interstitial"));
        EXPECT_TRUE(Called(ads, "load rewarded"));
        EXPECT_TRUE(ads.interstitialLoaded());
        EXPECT_TRUE(ads.rewardedLoaded());
    }
}

TEST(Ads, GameCenterShowsAFormLeftLoaded) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(1);
    LocalAdNetwork& ads = AdNetwork(*t);
    ads.answers.system = AdSystem::Ios;
    Config& c = Cfg(*t);
    // Set by hand to stand for a form that was loaded but not yet shown.
    c.services.consentLoaded = true;
    // The event is only queued here; the next step delivers it.
    t->async().post({engine::AsyncKind::Social, {{"type", "GameCenter_Authenticate"}}});
    t->step(1);
    EXPECT_TRUE(Called(ads, "consent show"));
    // Cleared on showing, so that the same form is not shown a second time.
    EXPECT_FALSE(c.services.consentLoaded);
    EXPECT_TRUE(c.services.gcenterAuth);
}

TEST(Ads, NoSystemNoAds) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(1);
    // No ad system was chosen in this test, and the start must then leave the network untouched,
    // although the social service is set up as usual.
    EXPECT_TRUE(AdNetwork(*t).calls().empty());
    EXPECT_TRUE(t->log().contains("Service: SocialInit"));
}

// An outfit reward for an id with no outfit still does the rest of the grant.
TEST(Ads, AnOutfitRewardWithoutARecordStillTurnsTheButtonsAndOpensTheMenu) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(1);
    MobileButton& b = t->create<MobileButton>(0, 0);
    b.mid = "skinAd";
    Cfg(*t).ads.adIntent = AdIntent::Skin;
    Cfg(*t).ads.adSkin = "nobody";
    // Called directly with no video played, so everything checked below comes from the grant
    // itself.
    AdsRewardFinished(*t, AdIntent::Skin);
    EXPECT_EQ(b.mid, "gameSelect");
    EXPECT_EQ(t->count<GameOverMenu>(), 1u);
    // The intent is used up, so a later reward cannot be taken for this one.
    EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::None);
    EXPECT_EQ(testing_support::PlayCount(*t, "snd_swords"), 1);
}

// The mobile road of a revive: a death past ten kills, the revive dialog, YES, the video.
TEST(Ads, TheReviveVideoOnTheMobileRoad) {
    struct Row {
        const char* what;
        LocalAdNetwork::Outcome outcome;
        // Kept apart from the outcome: the last row queues a video that would count as watched,
        // and only the Escape press takes the reward away.
        bool escape;  // the player closes the video halfway
        bool revived;
    } rows[] = {
        {"watched", LocalAdNetwork::Outcome::Watched, false, true},
        {"failed to show", LocalAdNetwork::Outcome::FailedToShow, false, false},
        {"closed early", LocalAdNetwork::Outcome::Watched, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestGame t(TestStart::Direct(Room::Game, "mobile"));
        game::Cfg(*t).services.gpsAskTimes = 2;  // the sign-in offer used up: no sign-in dialog
        t->step(1);
        Cfg(*t).choice.skins[0] = "pirate";  // worn: the fight's end offers no outfit to unlock
        LocalAdNetwork& ads = ReadyNetwork(t);
        ads.queueAd({90, r.outcome});
        auto recorder = std::make_unique<testing_support::RecordingAnalytics>();
        // Moving the unique_ptr does not move the recorder itself, so this reference stays good
        // for as long as the game's services own it.
        const auto& analytics = recorder->events;
        t->services.analytics = std::move(recorder);
        Player* pig = t->first<Player>();
        ASSERT_NE(pig, nullptr);
        // Eleven is the first count past ten, the least that brings up the revive dialog.
        for (int k = 0; k < 11; ++k) AddKill(*t);
        PlayerDies(*pig);
        ASSERT_NE(t->first<WidgetDialog>(), nullptr);
        ASSERT_EQ(t->first<WidgetDialog>()->ID, "revive");
        t->step(6);
        TapKey(t, engine::key::Enter);
        ASSERT_TRUE(Called(ads, "show rewarded"));
        // The intent is set when the video is asked for, so it is there even in the row where the
        // video then fails to show.
        EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::Revive);
        if (r.outcome == LocalAdNetwork::Outcome::FailedToShow) {
            t->step(2);
            EXPECT_FALSE(ads.playing());
        } else {
            ASSERT_TRUE(ads.playing());
            EXPECT_EQ(t->mixer().masterGain(), 0);
            // The placeholder takes every press: none reaches the game.
            t->input().injectKey(engine::key::Enter, true);
            t->step(1);
            // Both states are checked: the key must read neither as held nor as newly pressed.
            EXPECT_FALSE(t->input().keyDown(engine::key::Enter));
            EXPECT_FALSE(t->input().keyPressed(engine::key::Enter));
            // Released while the video still covers the game, so that no held Enter is left to act
            // on the menu or the fight afterwards.
            t->input().injectKey(engine::key::Enter, false);
            t->step(1);
            if (r.escape) {
                TapKey(t, engine::key::Escape);
                EXPECT_FALSE(ads.playing());
            } else {
                // The video was queued with a length of 90, so it is still running after these 80
                // steps and has to end within the 20 allowed below.
                t->step(80);
                EXPECT_TRUE(ads.playing());
            }
            ASSERT_TRUE(t.stepUntil([&] { return !ads.playing(); }, 20, "the video ending"));
            t->step(2);
        }
        EXPECT_EQ(t->mixer().masterGain(), 1);
        // Looked up again, since the earlier pointer was taken before the death and the video.
        pig = t->first<Player>();
        ASSERT_NE(pig, nullptr);
        EXPECT_EQ(!pig->dead, r.revived);
        EXPECT_EQ(testing_support::PlayCount(*t, "snd_fanfar"), r.revived ? 1 : 0);
        // Without the reward the fight's menu comes back; after it the fight goes on.
        EXPECT_EQ(t->count<GameOverMenu>(), r.revived ? 0u : 1u);
        if (r.revived) {
            EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::None);
        }
        // Exactly one of each event for a reward, and none for a failed or closed video: a second
        // one would count the revive twice.
        for (const char* event : {"Ads:Revive:Completed", "resource 1 life 1 reward ad"})
            EXPECT_EQ(std::count(analytics.begin(), analytics.end(), event), r.revived ? 1 : 0) << event;
        // A dismissed video loads the next pair; a failed show loads nothing.
        EXPECT_EQ(std::count(ads.calls().begin(), ads.calls().end(), "load rewarded"),
                  r.outcome == LocalAdNetwork::Outcome::FailedToShow ? 0 : 1);
    }
}

// "Start" on the game-over menu with an interstitial due: the ad, then the restart.
TEST(Ads, AnInterstitialBeforeTheRestart) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    game::Cfg(*t).services.gpsAskTimes = 2;  // the sign-in offer used up: no sign-in dialog
    t->step(1);
    LocalAdNetwork& ads = ReadyNetwork(t);
    ads.queueAd({60, LocalAdNetwork::Outcome::Watched});
    Config& c = Cfg(*t);
    c.choice.skins[0] = "pirate";  // worn: the fight's end offers no outfit to unlock
    c.rules.showTutorial = false;
    c.ads.lastAd = 5;
    // One below what is needed: the death that follows makes it 8, and 8 - 5 gives the gap of 3.
    // The five kills are likewise the fewest that allow an ad.
    G(*t).totalDeaths = 7;
    for (int k = 0; k < 5; ++k) AddKill(*t);
    PlayerDies(*t->first<Player>());
    ASSERT_EQ(G(*t).totalDeaths, 8);
    GameOverMenu* menu = t->first<GameOverMenu>();
    ASSERT_NE(menu, nullptr);
    // A button made by hand takes the place of the menu's own, so the test depends on no layout or
    // touch position.
    MenuItem& start = t->create<MobileButton>(0, 0);
    start.mid = "start";
    MenuToggletItem(*t, menu, start, 1);
    // The ad must already be playing when the toggle returns; the restart waits until it has
    // ended.
    ASSERT_TRUE(ads.playing());
    t->step(2);
    EXPECT_EQ(t->mixer().masterGain(), 0);  // from the moment it is fully shown
    // The ad was queued with a length of 60, so 80 steps leave room for its end.
    ASSERT_TRUE(t.stepUntil([&] { return !ads.playing(); }, 80, "the interstitial ending"));
    t->step(2);
    EXPECT_EQ(t->mixer().masterGain(), 1);
    // The restart leads back into the same room, so the name alone proves little; the missing
    // menu, the living player and the kills back at 0 show that the fight is new.
    EXPECT_EQ(t->roomName(), "RoomGame");
    EXPECT_EQ(t->count<GameOverMenu>(), 0u);  // restarted
    ASSERT_NE(t->first<Player>(), nullptr);
    EXPECT_FALSE(t->first<Player>()->dead);
    EXPECT_EQ(G(*t).kills, 0);
    // The ad just shown is used up, and the next one has to be requested for a later game over.
    EXPECT_TRUE(Called(ads, "load interstitial"));
}
