// Start-up, editions and the services timeline.
#include <gtest/gtest.h>

#include <string>

#include "game/base/Character.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/progress/progress.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;

// Each row starts a new game from its key, so no setting can carry over from the edition tested
// before it.
TEST(Editions, PredicatesPerReleaseKey) {
    struct Row {
        const char* key;
        // The rows below fill this struct by position, and twelve bools in a row compile in any
        // order. A new column has to take the same place here, in the heading and in each row.
        bool mobileKey, quabKey, steamRelease, mobile, web, autoplay, console, multiplayer, usesSteam, revive,
            exitRoom, social;
    };
    // key      Rel(mob) Rel(quab) SteamRel Mobile web  auto  cons  multi useSteam revive exitRoom social
    const Row rows[] = {
        {"default", false, false, false, false, false, false, false, true, false, true, true, true},
        {"steam", false, false, true, false, false, false, false, true, true, false, true, false},
        {"mobile", true, false, false, true, false, false, false, true, false, true, true, false},
        {"quab", true, true, false, true, false, false, false, true, false, true, true, false},
        {"vistra", false, false, false, false, true, true, false, false, false, false, true, false},
        {"lumbrix", false, false, false, false, true, false, false, false, false, true, true, false},
        {"morrowmill", false, false, false, false, false, false, true, false, false, true, false, true},
    };
    for (const Row& r : rows) {
        TestGame t(r.key);
        engine::World& w = *t.game;
        const Config& c = Cfg(w);
        SCOPED_TRACE(r.key);
        EXPECT_EQ(c.edition.release, r.key);
        // Release is more than a comparison with the key: the quab row answers true for "mobile"
        // as well as for "quab", while the mobile row answers false for "quab".
        EXPECT_EQ(Release(w, "mobile"), r.mobileKey);
        EXPECT_EQ(Release(w, "quab"), r.quabKey);
        EXPECT_EQ(SteamRelease(w), r.steamRelease);
        EXPECT_EQ(Mobile(w), r.mobile);
        EXPECT_EQ(Browser(w), r.web);
        EXPECT_EQ(IsAutoPlay(w), r.autoplay);
        EXPECT_EQ(c.edition.console, r.console);
        EXPECT_EQ(c.edition.multiplayer, r.multiplayer);
        // usesSteam and SteamRelease are separate settings. The default row has the first true and
        // the second false.
        EXPECT_EQ(c.services.usesSteam, r.usesSteam);
        EXPECT_EQ(c.ads.reviveEnabled, r.revive);
        EXPECT_EQ(c.rules.useExitRoom, r.exitRoom);
        EXPECT_EQ(c.rules.showSocial, r.social);
        EXPECT_FALSE(Steam(w));  // no store client on this machine
        EXPECT_TRUE(CanInput(w));
    }
}

// A key that is not known does not stop the start. The game runs as the default edition and the
// log says why.
TEST(Editions, AnUnknownKeyFallsBackToDefault) {
    TestGame t("xbox");
    EXPECT_EQ(Cfg(*t.game).edition.release, "default");
    EXPECT_TRUE(t->log().contains("unknown release key"));
}

TEST(StartUp, RunLongInstancesInCreationOrderAndTheFrameTicker) {
    TestGame t("steam");
    std::vector<std::string> order;
    for (engine::Instance* i : t->everything()) order.push_back(i->typeName());
    // GameControl first, then what its create made, in this order.
    ASSERT_GE(order.size(), 5u);
    // The size was asserted first because order[4] would read past the end of a shorter list.
    EXPECT_EQ(order[0], "GameControl");
    EXPECT_EQ(order[1], "Config");
    EXPECT_EQ(order[2], "Camera");
    EXPECT_EQ(order[3], "Foreground");
    EXPECT_EQ(order[4], "UserContent");
    EXPECT_TRUE(t->log().contains("Room: RoomSplash"));
    // This is a reference to the live Config, so the same name shows the moved ticker after the
    // ten steps below.
    const Config& c = Cfg(*t.game);
    EXPECT_EQ(c.ticker.step, 0);
    EXPECT_DOUBLE_EQ(c.ticker.sin01, 0);
    t->step(10);
    EXPECT_EQ(c.ticker.step, 10);
    // 0.841 is the sine of 1 to three places. The ticker has it at step 10, which fits a sine that
    // moves on by 0.1 a step.
    EXPECT_NEAR(c.ticker.sin01, 0.841, 0.001);
    // Both values hang on the room height: a room 1000 high has groundPos at 800 and ground at
    // 864.
    EXPECT_EQ(G(*t.game).groundPos, t->roomHeight() - 200);
    EXPECT_EQ(G(*t.game).ground, G(*t.game).groundPos + 64);
}

TEST(StartUp, LoadedAt30FramesOrAfterTheStoreRetries) {
    struct Case {
        const char* edition;
        bool storeFails;  // the store's client never comes up
        int loadedAt;     // frames after start
        bool steam;
    };
    const Case cases[] = {{"mobile", false, 30, false}, {"quab", false, 30, false}, {"default", false, 30, false},
                          {"steam", false, 30, true},   {"steam", true, 270, false}};
    for (const Case& c : cases) {
        TestGame t(c.edition);
        SCOPED_TRACE(std::string(c.edition) + (c.storeFails ? ", store fails" : ""));
        // Set before the first step, so the try at frame 30 already finds the client down. The
        // edition then keeps trying and loads at 270 with Steam false.
        if (c.storeFails) static_cast<platform::LocalStore&>(*t->services.store).setInitialised(false);
        // Stopping one frame short pins the exact frame: for 30, not loaded after 29 steps and
        // loaded after one more.
        t->step(c.loadedAt - 1);
        EXPECT_FALSE(Cfg(*t.game).services.loaded);
        t->step(1);
        EXPECT_TRUE(Cfg(*t.game).services.loaded);
        EXPECT_EQ(Steam(*t.game), c.steam);
    }
}

TEST(StartUp, PortalEditionWithoutKillsGoesStraightIntoAClassicFight) {
    TestGame t("vistra");
    t->step(1);
    // The portal's page runs its break first; its end starts the fight.
    EXPECT_EQ(testing_support::PortalPage(*t).sentEvents(), std::vector<std::string>{"gameModeSelected"});
    // The fight cannot start until the page's break is over, so the room is waited for, up to 400
    // frames. The test gives no input, so the mode below was chosen by the game itself.
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 400));
    EXPECT_TRUE(Cfg(*t.game).rules.firstPlay);
    EXPECT_EQ(Cfg(*t.game).choice.mode, Mode::Classic);
}

TEST(StartUp, TheLanguageLoadUsesTheLanguageReadFromTheSaveFile) {
    TestGame t("steam");
    t->step(1);
    Cfg(*t.game).lang.language = "de";
    // The language has to be in the save file before the restart, because the new run gets a
    // Config of its own.
    IniSaveData(*t.game);
    t.restart("steam");
    // The splash room's start: the save file first, then the language.
    EXPECT_TRUE(t->log().contains("TranslationLoad(): de"));
    // A line for "en" would mean that the translation was loaded before the save file had been
    // read.
    EXPECT_FALSE(t->log().contains("TranslationLoad(): en"));
    EXPECT_EQ(Cfg(*t.game).lang.language, "de");
}

TEST(StartUp, ParticleTypesExistBeforeConfigTakesItsBloodType) {
    TestGame t("steam");
    // Set in Config's create, which runs after GameControl built the shared types.
    EXPECT_NE(Cfg(*t.game).rules.bloodParticles, -1);
    // This is the stronger check: the value has to be the shared blood type itself, not just some
    // type that exists.
    EXPECT_EQ(Cfg(*t.game).rules.bloodParticles, BloodParticles(*t.game));
}
