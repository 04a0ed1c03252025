// The end-of-fight dialogs: their boxes and buttons, the one answer a dialog gives, what each
// answer opens or saves, and the outfit a fight's end promotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/director/fight.h"
#include "game/director/offers.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/WidgetDialog.h"
#include "game/interface/dialogs.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/progress/progress.h"
#include "game/progress/skins.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::LogCount;
using testing_support::TapKey;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// The scripted callbacks write here without a capture, so these values outlive a Dialogs. Its
// constructor resets all three, which means a test has to set gAdStarts after building the
// fixture; set before, it would be back to false.
int gAdAsks = 0;
bool gAdStarts = false;
std::vector<std::string> gEvents;

// A fight room whose ad calls and analytics are scripted: a video starts when `gAdStarts`.
struct Dialogs {
    explicit Dialogs(const std::string& edition = "default") : t(TestStart::Direct(Room::Game, edition)) {
        gAdAsks = 0;
        gAdStarts = false;
        gEvents.clear();
        MenuActions& a = Actions(*t);
        // Both ad calls count into the same gAdAsks and answer with gAdStarts, so a test sees how
        // often an ad was asked for, whichever dialog asked.
        a.adsShowReviveAd = [](engine::World&) {
            ++gAdAsks;
            return gAdStarts;
        };
        a.adsShowRewarded = [](engine::World&, std::string_view, std::string_view) {
            ++gAdAsks;
            return gAdStarts;
        };
        a.analyticsDesign = [](engine::World&, std::string_view name, std::optional<double>) {
            gEvents.emplace_back(name);
        };
        t->step(1);
    }
    // Looked up anew on each call and null once the dialog is gone, so nobody holds a pointer to a
    // closed dialog.
    WidgetDialog* dialog() { return t->first<WidgetDialog>(); }
    // Null both when no dialog stands and when the dialog has no button with this key.
    MobileButton* button(std::string_view mid) {
        WidgetDialog* d = dialog();
        if (!d) return nullptr;
        for (MobileButton* b : d->buttons())
            if (b->mid == mid) return b;
        return nullptr;
    }
    // A press of the button as a click or Enter gives it.
    void press(std::string_view mid) {
        // A failed ASSERT leaves only this helper. The calling test goes on, so its later checks
        // run even when the button was missing.
        MobileButton* b = button(mid);
        ASSERT_NE(b, nullptr) << mid;
        // The press goes straight to the dispatcher with no menu and no pointer or key frames, so
        // two presses can follow each other within one frame.
        MenuToggletItem(*t, nullptr, *b, 1);
    }
    // Steps until the dialog has shrunk away; fails when it stays.
    ::testing::AssertionResult closes() {
        return t.stepUntil([&] { return dialog() == nullptr; }, 30, "the dialog closing");
    }
    int menus() { return static_cast<int>(t->count<GameOverMenu>()); }
    TestGame t;
};

// An id that matches no line opens nothing; the callers notice it by the missing dialog or button.
void Open(engine::World& w, const std::string& id) {
    if (id == "revive") DialogCreateRevive(w);
    if (id == "skinUnlock") DialogCreateSkinUnlock(w, "hambo");
    if (id == "gps") DialogCreateGPS(w);
    if (id == "test") DialogCreateTest(w);
}

}  // namespace

TEST(Dialogs, EachBuildsItsBoxAndButtons) {
    struct Case {
        const char* id;
        const char* title;
        std::vector<std::string> buttons;
        double height;
        const char* event;  // analytics sent on opening, "" none
    };
    const Case cases[] = {
        {"revive", "CHANCE TO REVIVE!", {"revive", "cancel"}, 250, "Ads:Revive:Offered"},
        {"skinUnlock", "NEW OUTFIT!", {"rewardSkin", "cancel"}, 220, ""},
        {"gps", "EARN ACHIEVEMENTS!", {"gpslogin", "cancel"}, 250, ""},
        {"test", "CHANCE TO REVIVE!", {"yes", "no"}, 250, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh world for each row, so that a box or an event of one dialog is not counted for
        // the next.
        Dialogs d;
        Open(*d.t, c.id);
        WidgetDialog* box = d.dialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ID, c.id);
        EXPECT_EQ(box->title, c.title);
        // Comparing the text with its own upper-case form checks that it is already in capitals
        // without fixing its wording here.
        EXPECT_EQ(box->text, UiUpper(*d.t, box->text));
        EXPECT_DOUBLE_EQ(box->baseHeight, c.height);
        std::vector<std::string> mids;
        for (MobileButton* b : box->buttons()) mids.push_back(b->mid);
        EXPECT_EQ(mids, c.buttons);
        // The first button is the one Enter presses; the buttons draw pictures only.
        EXPECT_TRUE(box->buttons()[0]->selected);
        d.t->step(3);
        for (MobileButton* b : box->buttons()) {
            EXPECT_EQ(b->bg, -1);
            EXPECT_GE(b->iconSource, 0);
            EXPECT_FALSE(b->showTitle);
        }
        // The list was emptied in the fixture, so its size covers every design event since then:
        // an extra event fails a row just as a missing one does.
        EXPECT_EQ(gEvents.size(), std::string(c.event).empty() ? 0u : 1u);
        if (!gEvents.empty()) {
            EXPECT_EQ(gEvents[0], c.event);
        }
    }
    // The outfit's id rides on its YES button.
    Dialogs d;
    Open(*d.t, "skinUnlock");
    EXPECT_EQ(d.button("rewardSkin")->text, "hambo");
}

TEST(Dialogs, ADialogAnswersOnceAndEveryAnswerWithoutAVideoOpensTheGameOverMenu) {
    struct Case {
        const char* what;
        const char* dialog;
        std::vector<std::string> presses;
        bool videoStarts;
        int menus, adAsks;
    };
    // In "revive NO then YES" the NO opens the menu (1) and the later YES asks for no ad (0). In
    // "revive YES, the video takes over" the ad call returns true, so no menu opens (0), and the
    // NO after it adds none.
    const Case cases[] = {
        {"revive NO", "revive", {"cancel"}, false, 1, 0},
        {"revive NO twice", "revive", {"cancel", "cancel"}, false, 1, 0},
        {"revive NO then YES", "revive", {"cancel", "revive"}, false, 1, 0},
        {"revive YES, no video can start", "revive", {"revive"}, false, 1, 1},
        {"revive YES twice, no video", "revive", {"revive", "revive"}, false, 1, 1},
        {"revive YES, the video takes over", "revive", {"revive", "cancel"}, true, 0, 1},
        {"outfit YES, no video", "skinUnlock", {"rewardSkin", "rewardSkin"}, false, 1, 1},
        {"outfit YES, the video takes over", "skinUnlock", {"rewardSkin"}, true, 0, 1},
        {"outfit NO then YES", "skinUnlock", {"cancel", "rewardSkin"}, true, 1, 0},
        {"sign-in YES then NO", "gps", {"gpslogin", "cancel"}, false, 1, 0},
        {"sign-in NO twice", "gps", {"cancel", "cancel"}, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialogs d;
        gAdStarts = c.videoStarts;
        // Read before the dialog opens, so the check below holds whatever count the settings start
        // with.
        const int asked = Cfg(*d.t).services.gpsAskTimes;
        Open(*d.t, c.dialog);
        d.t->step(1);
        for (const std::string& mid : c.presses) {
            // Later presses come one frame after the one before. The helper fails on a missing
            // button, so these rows also need the answered dialog to keep its buttons for that
            // frame.
            d.press(mid);
            d.t->step(1);
        }
        EXPECT_EQ(d.menus(), c.menus);
        EXPECT_EQ(gAdAsks, c.adAsks);
        if (std::string(c.dialog) == "gps") {
            // Both sign-in rows press twice, yet the count may rise by one only: the second press
            // is no second answer.
            EXPECT_EQ(Cfg(*d.t).services.gpsAskTimes, asked + 1);
        }
        EXPECT_TRUE(d.closes());
        EXPECT_EQ(d.t->count<MobileButton>(), 0u);  // its buttons go with it
    }
}

TEST(Dialogs, TheSignInAnswersAreCountedSavedAndYesStartsTheSignIn) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "YES" : "NO");
        Dialogs d;
        Config& c = Cfg(*d.t);
        // The automatic sign-in starts as the opposite of the answer to come, so an answer that
        // wrote nothing would show. The count starts at 1 and one answer makes it 2.
        c.services.gpsAskTimes = 1;
        c.services.gpsAutoLogin = !yes;
        // The cast gives null when another kind of service is installed, hence the assertion
        // before its first use.
        auto* gps = dynamic_cast<platform::LocalGameServices*>(Game::Of(*d.t).services.gameServices.get());
        ASSERT_NE(gps, nullptr);
        // Compared as a difference, so sign-in requests made before the dialog opened do not
        // count.
        const int requests = gps->signInRequests();
        DialogCreateGPS(*d.t);
        d.press(yes ? "gpslogin" : "cancel");
        EXPECT_EQ(d.menus(), 1);
        EXPECT_EQ(gps->signInRequests() - requests, yes ? 1 : 0);
        // What the file holds, read back over other values.
        c.services.gpsAskTimes = 0;
        c.services.gpsAutoLogin = !yes;
        IniReadData(*d.t);
        EXPECT_EQ(c.services.gpsAskTimes, 2);
        EXPECT_EQ(c.services.gpsAutoLogin, yes);
    }
}

TEST(Dialogs, KeysMoveAlongTheRowWrappingAndEnterPressesTheChosenButton) {
    Dialogs d;
    DialogCreateRevive(*d.t);
    d.t->step(6);
    TapKey(d.t, engine::key::Left);  // from the first to the last
    EXPECT_TRUE(d.button("cancel")->selected);
    EXPECT_FALSE(d.button("revive")->selected);
    TapKey(d.t, engine::key::Right);  // and round again
    EXPECT_TRUE(d.button("revive")->selected);
    // The choice is back on YES here, so this Right moves it to NO. Enter then has to open one
    // menu and ask for no ad, which shows that it follows the choice and not the first button.
    TapKey(d.t, engine::key::Right);
    TapKey(d.t, engine::key::Enter);
    EXPECT_EQ(d.menus(), 1);
    EXPECT_EQ(gAdAsks, 0);
    EXPECT_TRUE(d.closes());
}

TEST(Dialogs, TheTestDialogsKeysHaveNoAnswer) {
    Dialogs d;
    DialogCreateTest(*d.t);
    d.t->step(1);
    d.press("yes");
    d.press("no");
    d.t->step(10);
    // Asserted, not expected, because the next line dereferences the dialog.
    ASSERT_NE(d.dialog(), nullptr);
    EXPECT_FALSE(d.dialog()->hide);
    EXPECT_EQ(d.menus(), 0);
    // The logged click shows that the press did reach the dialog, so the unchanged state above is
    // its true answer and not a press that got lost.
    EXPECT_EQ(LogCount(*d.t, "DialogButtonClicked: yes"), 1);
}

TEST(SkinToPromote, OnlyThePortalAndMobileEditionsPromoteToADefaultPigAfterTwoKills) {
    struct Case {
        const char* edition;
        const char* worn;
        int kills;
        bool hamboLocked, gopnikLocked;
        const char* want;
    };
    // The locked "hambo" comes first. With it unlocked and "gopnik" still locked the answer is
    // "gopnik", and with both unlocked it is empty. One kill instead of two, another worn outfit
    // or another edition also gives an empty id, even at 30 kills.
    const Case cases[] = {
        {"mobile", "default", 2, true, true, "hambo"},
        {"quab", "default", 2, true, true, "hambo"},
        {"vistra", "default", 2, true, true, "hambo"},
        {"mobile", "default", 2, false, true, "gopnik"},
        {"mobile", "default", 2, false, false, ""},
        {"mobile", "default", 1, true, true, ""},
        {"mobile", "santa", 30, true, true, ""},
        {"steam", "default", 30, true, true, ""},
        {"morrowmill", "default", 30, true, true, ""},
        {"default", "default", 30, true, true, ""},
        {"lumbrix", "default", 30, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.worn + " " + std::to_string(c.kills));
        TestGame t(TestStart::Direct(Room::Game, c.edition));
        Config& cfg = Cfg(*t);
        for (const auto& [id, locked] : {std::pair{"hambo", c.hamboLocked}, std::pair{"gopnik", c.gopnikLocked}}) {
            // The edition's own row where it has one.
            SkinRecord* s = SkinById(*t, id);
            // The pointer is taken again in each pass, so none into the list is kept across an
            // append.
            if (!s) s = &cfg.choice.skinList.emplace_back();
            s->id = id;
            s->locked = locked;
        }
        cfg.choice.skins[0] = c.worn;
        G(*t).kills = c.kills;
        EXPECT_EQ(SkinToPromote(*t), c.want);
        // The line is expected for the refused rows too: it is logged once per call, whatever the
        // result.
        EXPECT_EQ(LogCount(*t, "SKIN: " + std::string(c.worn) + " " + std::to_string(c.kills)), 1);
    }
}

// A fight's end with a revive to offer: YES when no video can start leaves the game-over
// menu, not a dead fight with nothing on it.
TEST(Dialogs, AReviveYesWithoutAVideoAtAFightsEndOpensTheGameOverMenu) {
    TestGame t(TestStart::Direct(Room::Game, "default"));
    Config& cfg = Cfg(*t);
    testing_support::AdNetwork(*t).setRewardedLoaded(true);  // ready, but no video road in this edition
    t->step(1);
    Player* pig = t->first<Player>();
    ASSERT_NE(pig, nullptr);
    // The loop includes its upper bound, so the run ends with one kill more than the setting: a
    // setting of 3 gives 4 kills.
    for (int k = 0; k <= cfg.ads.reviveKills; ++k) AddKill(*t);
    PlayerDies(*pig);
    ASSERT_NE(t->first<WidgetDialog>(), nullptr);
    EXPECT_EQ(t->first<WidgetDialog>()->ID, "revive");
    t->step(6);
    // YES is the button chosen on opening, so Enter alone answers with it. The ad calls are not
    // scripted in this test, so the game's own ad code has to report that no video starts.
    TapKey(t, engine::key::Enter);
    EXPECT_EQ(t->count<GameOverMenu>(), 1u);
    EXPECT_EQ(LogCount(*t, "Ads: revive offer"), 1);
    EXPECT_TRUE(t.stepUntil([&] { return t->first<WidgetDialog>() == nullptr; }, 30, "the dialog closing"));
}
