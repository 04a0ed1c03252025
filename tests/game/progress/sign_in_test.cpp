// The mobile sign-in: the player's yes signs in and is remembered, so the next start signs in
// silently; the current player arrives as JSON text and anything unusable is left alone.
#include <gtest/gtest.h>

#include <string>

#include "game/base/Config.h"
#include "game/interface/menu_actions.h"
#include "game/progress/progress.h"
#include "progress_fixture.h"

using namespace progress_test;

namespace {

platform::LocalGameServices& Mobile(TestGame& t) {
    return dynamic_cast<platform::LocalGameServices&>(*t->services.gameServices);
}

// Steps until the database has answered and the answers were taken.
void Answered(TestGame& t) {
    for (int i = 0; i < 3; ++i) {
        Mobile(t).settle();
        t->step(1);
    }
}

}  // namespace

TEST(SignIn, AYesSignsInAndTheNextStartSignsInSilently) {
    TestGame t("mobile");
    ASSERT_TRUE(t.stepUntilRoom("RoomSplash", 10));
    t->step(31);  // the silent sign-in at frame 30: never signed in here
    Answered(t);
    game::Config& c = game::Cfg(*t);
    EXPECT_FALSE(c.services.gpsWorking);
    EXPECT_TRUE(game::AchievementsCouldBeUsed(*t));

    // A failed yes: still signed out, and offered once more.
    Mobile(t).setSignInRefused(true);
    c.services.gpsAskTimes = 1;
    game::Actions(*t).gpsSignIn(*t);
    Answered(t);
    EXPECT_FALSE(c.services.gpsWorking);
    EXPECT_TRUE(game::AchievementsCouldBeUsed(*t));
    c.services.gpsAskTimes = 2;
    EXPECT_FALSE(game::AchievementsCouldBeUsed(*t));  // asked twice: never again
    c.services.gpsAskTimes = 1;

    Mobile(t).setSignInRefused(false);
    game::Actions(*t).gpsSignIn(*t);
    Answered(t);
    EXPECT_TRUE(c.services.gpsWorking);
    EXPECT_EQ(c.services.gpsPlayer.name, platform::LoginName());
    EXPECT_NE(c.services.gpsPlayer.ID, "0");
    EXPECT_FALSE(game::AchievementsCouldBeUsed(*t));  // signed in
    const std::string id = c.services.gpsPlayer.ID;

    // The overlays open only while the service works.
    game::SocialShowAchievements(*t);
    game::SocialShowLeaderboards(*t);
    EXPECT_EQ(Mobile(t).overlays(), (std::vector<std::string>{"achievements", "leaderboards"}));

    t.restart();  // a second process on the same folder
    t->step(31);
    Answered(t);
    EXPECT_TRUE(game::Cfg(*t).services.gpsWorking);
    EXPECT_EQ(game::Cfg(*t).services.gpsPlayer.ID, id);
}

TEST(SignIn, ACurrentPlayerAnswerThatCannotBeUsedLeavesThePlayer) {
    TestGame t("mobile");
    const char* answers[] = {
        R"({"type": "GooglePlayServices_Player_Current", "success": false, "player": "{\"playerId\": \"9\", \"displayName\": \"X\"}"})",
        R"({"type": "GooglePlayServices_Player_Current", "success": true})",
        R"({"type": "GooglePlayServices_Player_Current", "success": true, "player": "{not json"})",
        R"({"type": "GooglePlayServices_Player_Current", "success": true, "player": "[1, 2]"})",
        R"({"type": "GooglePlayServices_Player_Current", "success": true, "player": "{\"playerId\": 9}"})",
    };
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        game::SocialEvents(*t, {engine::AsyncKind::Social, nlohmann::json::parse(text)});
        EXPECT_EQ(game::Cfg(*t).services.gpsPlayer.ID, "0");
        EXPECT_EQ(game::Cfg(*t).services.gpsPlayer.name, "");
    }
    game::SocialEvents(*t, {engine::AsyncKind::Social,
                            nlohmann::json::parse(R"({"type": "GooglePlayServices_Player_Current", "success": true,
                                "player": "{\"playerId\": \"9\", \"displayName\": \"Ann\"}"})")});
    EXPECT_EQ(game::Cfg(*t).services.gpsPlayer.ID, "9");
    EXPECT_EQ(game::Cfg(*t).services.gpsPlayer.name, "Ann");
    // Signed out, the overlays do nothing.
    game::SocialShowAchievements(*t);
    EXPECT_TRUE(Mobile(t).overlays().empty());
}
