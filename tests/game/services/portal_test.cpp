// The web portal's page bridge over the local portal page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/screens.h"
#include "game/online/BallMode.h"
#include "game/services/ads.h"
#include "game/services/portal.h"
#include "support/game_fixture.h"

using namespace game;
using platform::LocalPortalPage;
using testing_support::LogCount;
using testing_support::PortalPage;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// Runs one frame after the message so that its effects can be checked on return. Without json the
// message carries no payload at all, which differs from an empty one.
void Send(TestGame& t, const std::string& type, std::optional<std::string> json = std::nullopt) {
    PortalPage(*t).inject(type, std::move(json));
    t->step(1);
}

// Counts from the start of the game, so events sent during start-up are included; tests either
// allow for them or compare with an earlier count.
int Sent(TestGame& t, const std::string& event) {
    const auto& s = PortalPage(*t).sentEvents();
    return static_cast<int>(std::count(s.begin(), s.end(), event));
}

// A portal game starts its very first fight after a break of the page: past it, in `room`.
void PastFirstBreak(TestGame& t, Room room) {
    // Both sides must be done: the page's break and the game's own adPlaying flag. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(t.stepUntil([&] { return !PortalPage(*t).breakPlaying() && !Cfg(*t).ads.adPlaying; }, 300,
                            "the first break ending"));
    t->step(1);
    Cfg(*t).rules.firstPlay = false;
    t->gotoRoom(RoomIndex(room));
    t->step(2);
}

// A portal fight whose pig has just died with the game-over menu open.
void DeadFightWithMenu(TestGame& t) {
    PastFirstBreak(t, Room::Game);
    // Needs a pig in the room, which is why the wait for the first break ends in the fight room.
    PlayerDies(*t->first<Player>());
    ASSERT_TRUE(t.stepUntil([&] { return t->count<GameOverMenu>() > 0; }, 10, "the game-over menu"));
}

}  // namespace

// A width and height of -1 mark a refused message, after which the window must keep its old size.
// One bad side refuses both: 800 by 0 does not set the width to 800. The huge height, 1e12, does
// not fit an int, so it has to be refused before any conversion.
TEST(Portal, ResizeTakesOnlyASaneSize) {
    struct Row {
        const char* what;
        std::optional<std::string> json;
        int w, h;
    } rows[] = {
        {"valid", R"({"width": 800, "height": 450})", 800, 450},
        {"zero", R"({"width": 0, "height": 450})", -1, -1},
        {"negative", R"({"width": -800, "height": 450})", -1, -1},
        {"huge", R"({"width": 800, "height": 1e12})", -1, -1},
        {"text", R"({"width": "800", "height": "450"})", -1, -1},
        {"bad JSON", R"({"width": 800, "height": )", -1, -1},
        {"an array", R"([800, 450])", -1, -1},
        {"no JSON", std::nullopt, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestGame t(TestStart::Direct(Room::Start, "vistra"));
        PastFirstBreak(t, Room::Start);
        Config& c = Cfg(*t);
        // Taken after the first break, so that nothing the start-up did to the window counts as a
        // change by the message.
        const int w0 = c.window.w, h0 = c.window.h;
        Send(t, "resize", r.json);
        EXPECT_EQ(c.window.w, r.w < 0 ? w0 : r.w);
        EXPECT_EQ(c.window.h, r.h < 0 ? h0 : r.h);
        // The callback is logged once whether or not its content is accepted.
        EXPECT_EQ(LogCount(*t, "Game Received Callback: resize"), 1);
    }
}

TEST(Portal, APageNotLiveChangesNothing) {
    TestGame t(TestStart::Direct(Room::Start, "vistra"));
    PastFirstBreak(t, Room::Start);
    // The start-up may have logged callbacks already, so silence means an unchanged count, not
    // zero.
    const int before = LogCount(*t, "Game Received Callback");
    PortalPage(*t).setLive(false);
    Send(t, "vistra.ads.disabled");
    Send(t, "vistra.break.started");
    EXPECT_FALSE(Cfg(*t).ads.adsBlocked);
    EXPECT_FALSE(Cfg(*t).ads.adPlaying);
    EXPECT_EQ(LogCount(*t, "Game Received Callback"), before);
    PortalPage(*t).setLive(true);
    // The same message works once the page is live, which shows that it was the page's state, and
    // not the message, that kept it from acting earlier.
    Send(t, "vistra.ads.disabled");
    EXPECT_TRUE(Cfg(*t).ads.adsBlocked);
    EXPECT_FALSE(AdsHasRewardedVideo(*t));
}

// A mode chosen on the portal waits for the page's break and starts once, however it ends.
TEST(Portal, AModeWaitsForTheBreakAndStartsOnce) {
    const std::pair<const char*, LocalPortalPage::BreakEnd> rows[] = {
        {"completed", LocalPortalPage::BreakEnd::Completed},
        {"error", LocalPortalPage::BreakEnd::Error},
        {"limit", LocalPortalPage::BreakEnd::Limit},
    };
    for (const auto& [what, end] : rows) {
        SCOPED_TRACE(what);
        TestGame t(TestStart::Direct(Room::Start, "vistra"));
        PastFirstBreak(t, Room::Start);
        // Queued before the mode is chosen, because choosing it starts the break that uses this
        // ending.
        PortalPage(*t).queueBreakEnd(end);
        GameRoomShow(*t, Mode::Classic);
        EXPECT_EQ(Sent(t, "gameModeSelected"), 2);  // the start-up's and this one
        t->step(2);
        // During the break the game stays in the title room, muted and marked as playing an ad;
        // all three must be undone when the fight begins.
        EXPECT_EQ(t->roomName(), "RoomStart");
        EXPECT_TRUE(Cfg(*t).ads.adPlaying);
        EXPECT_EQ(t->mixer().masterGain(), 0);
        ASSERT_TRUE(t.stepUntilRoom("RoomGame", 400));
        EXPECT_FALSE(Cfg(*t).ads.adPlaying);
        EXPECT_EQ(t->mixer().masterGain(), 1);
        EXPECT_EQ(Sent(t, "gameStart"), 1);  // not a first play straight from the splash
        // The waiting mode is emptied as it starts. Were it kept, a later end of a break would
        // start it a second time.
        EXPECT_FALSE(Cfg(*t).edition.vistraMode.has_value());
        t->step(1);
        ASSERT_NE(t->first<Player>(), nullptr);
        // The handle identifies this very pig. A second start would build the room again with a
        // new one, so the same handle 200 frames later proves a single start.
        const engine::Handle pig = t->first<Player>()->handle();
        t->step(200);
        EXPECT_EQ(t->roomName(), "RoomGame");
        ASSERT_NE(t->first<Player>(), nullptr);
        EXPECT_EQ(t->first<Player>()->handle(), pig);
    }
}

TEST(Portal, TheBreakEndOfTheVolleyballStartsTheMatch) {
    TestGame t(TestStart::Direct(Room::Start, "vistra"));
    PastFirstBreak(t, Room::Start);
    GameRoomShow(*t, Mode::WolfBall, 0);
    ASSERT_TRUE(t.stepUntil([&] { return FindBallMode(*t) != nullptr; }, 60, "the volleyball match"));
    BallMode* match = FindBallMode(*t);
    // Puts the match by hand into the state of one held for a break: the match waits and the mode
    // is noted. Both are set, since the break's end looks for a waiting mode and then releases the
    // match.
    match->waiting = true;
    Cfg(*t).edition.vistraMode = Mode::WolfBall;
    Send(t, "vistra.break.completed");
    EXPECT_EQ(Sent(t, "wolfieBallStart"), 1);
    EXPECT_FALSE(match->waiting) << "the match starts";
    // Volleyball reports its start under its own event, so the fight's event must stay at zero.
    EXPECT_EQ(Sent(t, "gameStart"), 0);
    // With nothing waiting, a break's end does nothing.
    Send(t, "vistra.break.completed");
    EXPECT_EQ(t->roomName(), "RoomVolleyBall");
    EXPECT_EQ(Sent(t, "wolfieBallStart"), 1);
    EXPECT_EQ(Sent(t, "gameStart"), 0);
}

TEST(Portal, ABreakEndOverTheGameOverMenuRestartsTheFight) {
    TestGame t(TestStart::Direct(Room::Game, "vistra"));
    DeadFightWithMenu(t);
    // The fight may have reported a start before the pig died, so the test looks for one more than
    // this count.
    const int starts = Sent(t, "gameStart");
    Send(t, "vistra.break.completed");
    t->step(1);
    EXPECT_EQ(Sent(t, "gameStart"), starts + 1);
    EXPECT_EQ(t->count<GameOverMenu>(), 0u);
    ASSERT_NE(t->first<Player>(), nullptr);
    EXPECT_FALSE(t->first<Player>()->dead);
}

// After a revive the same fight goes on with a living pig and no menu. Each of the three failures
// leaves the pig dead and brings the menu back once.
TEST(Portal, TheRewardedBreakByIntent) {
    struct Row {
        const char* what;
        const char* answer;
        bool revived, menu;
    } rows[] = {
        {"completed", "vistra.rewarded.completed", true, false},
        {"failed", "vistra.rewarded.failed", false, true},
        // An error or limit while a rewarded break is out is its failure, not a dead fight.
        {"error", "vistraAdsError", false, true},
        {"limit", "vistraAdsLimit", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestGame t(TestStart::Direct(Room::Game, "vistra"));
        DeadFightWithMenu(t);
        // The menu is removed first, so one found at the end was opened by the failed break and is
        // not left over.
        for (GameOverMenu* m : t->all<GameOverMenu>()) m->destroy();
        PortalPage(*t).setLive(false);  // the test answers for the page
        ASSERT_TRUE(AdsShowReviveAd(*t));
        // Must be live again before the answers are sent, since messages from a page that is not
        // live are dropped.
        PortalPage(*t).setLive(true);
        EXPECT_EQ(Sent(t, "revive"), 1);
        EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::Revive);
        Send(t, "vistra.rewarded.started");
        EXPECT_TRUE(Cfg(*t).ads.adPlaying);
        Send(t, r.answer);
        t->step(1);
        EXPECT_FALSE(Cfg(*t).ads.adPlaying);
        EXPECT_EQ(!t->first<Player>()->dead, r.revived);
        EXPECT_EQ(t->count<GameOverMenu>(), r.menu ? 1u : 0u);
        // A restart would also leave a living pig, so the failure rows check both: still dead, and
        // still in the fight room.
        EXPECT_EQ(t->roomName(), "RoomGame");
        if (r.revived) {
            // The portal's revive: no fanfare, no shake, no analytics, and the intent stays.
            EXPECT_EQ(testing_support::PlayCount(*t, "snd_fanfar"), 0);
            EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::Revive);
        }
    }
}

// The outfit's name is given when the break is asked for and is not part of the page's answer, so
// the game has to hold it until then. Here the intent is cleared after the reward, while a revive
// keeps its own.
TEST(Portal, AnOutfitBreakCompletedGrantsTheOutfit) {
    TestGame t(TestStart::Direct(Room::Start, "vistra"));
    PastFirstBreak(t, Room::Start);
    PortalPage(*t).setLive(false);
    ASSERT_TRUE(AdsShowRewarded(*t, AdIntent::Skin, "pirate"));
    PortalPage(*t).setLive(true);
    EXPECT_EQ(Sent(t, "adunlock"), 1);
    Send(t, "vistra.rewarded.completed");
    EXPECT_EQ(LogCount(*t, "Service: SkinUnlockReward pirate"), 1);
    EXPECT_EQ(Cfg(*t).ads.adIntent, AdIntent::None);
}

TEST(Portal, OtherEditionsSendNothingAndNeverWait) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    // False tells the caller that there is no break to wait for, so the mode can start at once.
    EXPECT_FALSE(ShowVistraPopup(*t, Mode::Classic));
    PortalGameEvent(*t, "gamePause");
    EXPECT_TRUE(PortalPage(*t).sentEvents().empty());
    // The callback is registered in this edition too; what stays silent is the sending.
    EXPECT_EQ(PortalPage(*t).registrations(), std::vector<std::string>{"game_callback"});
}
