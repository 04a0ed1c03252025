// The action dispatcher, Back by room, the exit question and the first screens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "game/director/fight.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/online/menus.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TapKey;
using testing_support::TestGame;

namespace {

// Drives the menus the way a player would, or by calling their functions directly, and checks
// which room and which screens are left. Enter and TitleWithMainMenu bring a game to a known room,
// Item makes a loose element carrying a key, and MenuToggletItem acts on that key, while
// MenuGoBack and GameGoBack take the way back. A room change is checked only after a further frame
// has run. Where a screen changes but the room does not, the tests count the live objects of each
// type, since the room's name would look the same either way.
void Enter(TestGame& t, Room room) {
    t->step(1);
    t->gotoRoom(RoomIndex(room));
    t->step(1);
    ASSERT_EQ(t->room(), RoomIndex(room));
}

// The title room entered directly (after the splash room's start-up), on a small surface.
testing_support::TestStart Title() { return testing_support::TestStart::Direct(Room::Start); }

// The title room with its main menu up and past its first frames of ignored keys.
void TitleWithMainMenu(TestGame& t) {
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(20);
    ASSERT_EQ(t->count<MainMenu>(), 1);
}

// The item belongs to no menu, so a test can hand it to the dispatcher with or without an owner.
// It is active unless told otherwise, because the dispatcher refuses inactive elements.
MenuItem& Item(engine::World& w, const char* mid, bool active = true) {
    MenuItem& i = w.create<MenuItem>(0, 0);
    i.mid = mid;
    i.active = active;
    return i;
}

// A store whose overlay is open and which otherwise reports nothing ready and does nothing, so the
// overlay is the one thing that could make the dispatcher refuse.
class OverlayStore : public platform::Store {
public:
    bool initialised() const override { return false; }
    bool statsReady() const override { return false; }
    std::int64_t statInt(const std::string&) const override { return 0; }
    bool overlayOpen() const override { return true; }
    void runFrame() override {}
    bool screenshotRequested() override { return false; }
    void addScreenshot(const std::string&, int, int) override {}
};

}  // namespace

TEST(MenuGoBack, StepsBackByRoom) {
    struct Case {
        const char* what;
        Room room;
        std::function<void(engine::World&)> setup;
        const char* roomAfter;
        std::function<void(engine::World&)> check;
    };
    // A null setup leaves the room as Enter found it, and a null check means that the room's name
    // says enough.
    const Case cases[] = {
        {"title room: leaves through the exit room", Room::Start, nullptr, "RoomExit", nullptr},
        {"title room with the game-select screen: back to the main menu", Room::Start,
         [](engine::World& w) { w.create<GameSelect>(0, 0); }, "RoomStart",
         [](engine::World& w) {
             // The room stays RoomStart whether or not Back worked, so the swap of screens is what
             // proves the step.
             EXPECT_EQ(w.count<GameSelect>(), 0);
             EXPECT_EQ(w.count<MainMenu>(), 1);
         }},
        {"fight room: to the title room", Room::Game, nullptr, "RoomStart", nullptr},
        {"developer room: to the title room", Room::Config, nullptr, "RoomStart", nullptr},
        {"exit room: nothing", Room::Exit, nullptr, "RoomExit", [](engine::World& w) { EXPECT_FALSE(w.ended()); }},
        {"splash room: nothing before the loading screen lets go", Room::Splash, nullptr, "RoomSplash", nullptr},
        {"a screen with a way back: switched to it", Room::Game,
         [](engine::World& w) { w.create<SettingsMenu>(0, 0).parent = engine::TypeOf<MainMenu>(); }, "RoomGame",
         [](engine::World& w) {
             EXPECT_EQ(w.count<SettingsMenu>(), 0);
             EXPECT_EQ(w.count<MainMenu>(), 1);
         }},
        {"volleyball player set-up: back to the mode screen", Room::VolleyBall,
         [](engine::World& w) { w.create<PlayerSetupMenu>(0, 0).focused = false; }, "RoomVolleyBall",
         [](engine::World& w) {
             EXPECT_EQ(w.count<PlayerSetupMenu>(), 0);
             EXPECT_EQ(w.count<BallModeMenu>(), 1);
         }},
        {"paused volleyball match: the room restarts as a local match", Room::Game,
         [](engine::World& w) {
             // The room is called RoomGame before and after, so a restart can only be told by the
             // match type: it is set to 2 here and must come back as 0.
             Cfg(w).choice.mode = Mode::WolfBall;
             Cfg(w).choice.type = 2;
             w.create<PauseMenu>(0, 0);
         },
         "RoomGame", [](engine::World& w) { EXPECT_EQ(Cfg(w).choice.type, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("steam");
        // The game begins in the splash room, so one frame is enough there and no room change is
        // asked for.
        if (c.room == Room::Splash)
            t->step(1);
        else
            Enter(t, c.room);
        engine::World& w = *t.game;
        if (c.setup) c.setup(w);
        MenuGoBack(w);
        t->step(1);
        EXPECT_EQ(w.roomName(), c.roomAfter);
        if (c.check) c.check(w);
    }
}

TEST(Dispatcher, RefusesInactiveAndLoadingElementsAndTheOpenStoreOverlay) {
    TestGame t("steam");
    Enter(t, Room::Game);
    engine::World& w = *t.game;

    MenuToggletItem(w, nullptr, Item(w, "pause", false));
    EXPECT_FALSE(G(w).pause);

    auto& busy = w.create<MobileButton>(0, 0);
    busy.mid = "pause";
    busy.loading = true;
    // The scale is noted before the call, so that a refused press is seen to leave the button's
    // look alone as well as the pause flag.
    const double scaleBefore = busy.baseScale;
    MenuToggletItem(w, nullptr, busy);
    EXPECT_FALSE(G(w).pause);
    EXPECT_EQ(busy.baseScale, scaleBefore);  // no press bump either

    std::unique_ptr<platform::Store> overlay = std::make_unique<OverlayStore>();
    // Swapping keeps the game's own store alive in the local pointer until the second swap puts it
    // back. The check in between is an EXPECT, which does not end the test, so the second swap is
    // still reached when it fails.
    std::swap(t->services.store, overlay);
    MenuItem& ready = Item(w, "pause");
    MenuToggletItem(w, nullptr, ready);
    EXPECT_FALSE(G(w).pause);
    std::swap(t->services.store, overlay);

    // The same item that was refused under the overlay now pauses the game, which shows that the
    // overlay alone held it back.
    MenuToggletItem(w, nullptr, ready);
    EXPECT_TRUE(G(w).pause);
    EXPECT_TRUE(w.log().contains("TOGGLE: pause"));
}

TEST(Dispatcher, AClickCallbackRunsInsteadOfTheKey) {
    TestGame t("steam");
    Enter(t, Room::Game);
    engine::World& w = *t.game;
    MenuItem& i = Item(w, "pause");
    int calls = 0;
    i.clickCallback = [&calls](MenuItem&) { ++calls; };
    MenuToggletItem(w, nullptr, i);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(G(w).pause);
}

TEST(Dispatcher, AnswersTheSharedKeys) {
    struct Case {
        const char* mid;
        Room room;
        int totalKills;
        const char* roomAfter;
        std::function<void(engine::World&)> check;
    };
    // The key gameSelect appears twice because the kills decide its answer: with 0 in total it
    // goes straight into a Classic fight, with 5 it replaces the main menu by the game-select
    // screen.
    const Case cases[] = {
        {"pause", Room::Game, 0, "RoomGame", [](engine::World& w) { EXPECT_EQ(w.count<PauseMenu>(), 1); }},
        {"exit", Room::Game, 0, "RoomStart", nullptr},
        {"back", Room::Game, 0, "RoomStart", nullptr},
        {"popupExit", Room::Start, 0, "RoomExit", nullptr},
        {"gameSelect", Room::Start, 0, "RoomGame",
         [](engine::World& w) { EXPECT_EQ(Cfg(w).choice.mode, Mode::Classic); }},
        {"gameSelect", Room::Start, 5, "RoomStart",
         [](engine::World& w) {
             EXPECT_EQ(w.count<GameSelect>(), 1);
             EXPECT_EQ(w.count<MainMenu>(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mid) + " with kills " + std::to_string(c.totalKills));
        TestGame t("steam");
        Enter(t, c.room);
        engine::World& w = *t.game;
        G(w).totalKills = c.totalKills;
        // The mode starts as OneHp so that finding Classic afterwards proves the dispatcher set
        // it.
        Cfg(w).choice.mode = Mode::OneHp;
        Menu& owner = w.create<MainMenu>(0, 0);
        MenuToggletItem(w, &owner, Item(w, c.mid));
        t->step(1);
        EXPECT_EQ(w.roomName(), c.roomAfter);
        if (c.check) c.check(w);
    }
}

TEST(Dispatcher, TogglesShowWhetherTheirLevelIsOn) {
    TestGame t("steam");
    t->step(1);
    engine::World& w = *t.game;
    MenuItem& music = Item(w, "musictoggle");
    MenuItem& sound = Item(w, "soundtoggle");
    for (int round = 0; round < 2; ++round) {
        // The flags are forced off in the first round and on in the second without touching the
        // levels. After the toggle each must agree with its level again, so the level is what
        // counts and the flag only shows it.
        music.on = sound.on = round == 1;
        MenuToggletItem(w, nullptr, music);
        MenuToggletItem(w, nullptr, sound);
        EXPECT_EQ(music.on, Cfg(w).audio.musicLevel != 0);
        EXPECT_EQ(sound.on, Cfg(w).audio.soundLevel != 0);
    }
}

TEST(ExitQuestion, BackOnTheTitleOpensItAndTheNextBackClosesIt) {
    TestGame t(Title());
    TitleWithMainMenu(t);
    engine::World& w = *t.game;
    ASSERT_NE(MenuItemFind(w, "gameSelect"), nullptr);

    TapKey(t, engine::key::Escape);
    ASSERT_EQ(w.count<MenuPopup>(), 1);
    MenuPopup& popup = *w.first<MenuPopup>();
    EXPECT_EQ(popup.ID, "exit");
    EXPECT_FALSE(popup.hide);
    EXPECT_EQ(popup.title, _s(w, "label_exit"));
    EXPECT_EQ(popup.info, _s(w, "info_are_you_sure_exit"));
    // This has to be an ASSERT, since the next lines read entries 0 and 1. Their order matters to
    // the player too: the leave button comes first and the stay button second.
    ASSERT_EQ(popup.subItems.size(), 2u);
    EXPECT_EQ(w.get<MobileButton>(popup.subItems[0])->mid, "popupExit");
    EXPECT_EQ(w.get<MobileButton>(popup.subItems[1])->mid, "popupDismiss");
    EXPECT_EQ(MenuItemFind(w, "gameSelect"), nullptr);  // the question takes every item
    // The two items counted are the question's own buttons, because a count of MenuItem takes in
    // MobileButton; none of the main menu's items are left.
    EXPECT_EQ(w.count<MenuItem>(), 2);

    t->step(40);  // slid into place
    TapKey(t, engine::key::Escape);
    // Closing only sets hide at first. The popup lives on while it leaves, so the reference can
    // still be read here, but not after the 60 frames below, when the popup is gone.
    EXPECT_TRUE(popup.hide);
    EXPECT_NE(MenuItemFind(w, "gameSelect"), nullptr);  // the main screen is back
    t->step(60);
    EXPECT_EQ(w.count<MenuPopup>(), 0);
    EXPECT_EQ(w.count<MobileButton>(), 0);  // its buttons went with it
    EXPECT_EQ(w.count<MainMenu>(), 1);
    EXPECT_EQ(w.roomName(), "RoomStart");

    // The same road called directly, with its answers.
    EXPECT_EQ(GameGoBack(w), std::optional<bool>(true));
    // The first call finds no question and opens one, which gives true; the second finds it open
    // and closes it, which gives false.
    EXPECT_EQ(GameGoBack(w), std::optional<bool>(false));
}

TEST(ExitQuestion, EnterStaysUnlessTheLeaveButtonIsChosen) {
    TestGame t(Title());
    TitleWithMainMenu(t);
    engine::World& w = *t.game;
    TapKey(t, engine::key::Escape);
    t->step(10);
    // Enter is pressed without choosing a button first, so this shows that the question opens with
    // the stay button chosen.
    TapKey(t, engine::key::Enter);
    EXPECT_EQ(w.roomName(), "RoomStart");  // no fight started under the question either
    ASSERT_EQ(w.count<MenuPopup>(), 1);
    EXPECT_TRUE(w.first<MenuPopup>()->hide);

    // The dismissed question needs these frames to go away, so that the next Escape opens a new
    // one instead of meeting the old.
    t->step(60);
    TapKey(t, engine::key::Escape);
    t->step(10);
    // Left moves from the stay button to the leave button, the first of the two.
    TapKey(t, engine::key::Left);
    TapKey(t, engine::key::Enter);
    t->step(1);
    EXPECT_EQ(w.roomName(), "RoomExit");
}

TEST(MainMenu, StartGoesStraightIntoAClassicFightBeforeTheFirstKill) {
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "mouse" : "Enter");
        TestGame t(Title());
        TitleWithMainMenu(t);
        engine::World& w = *t.game;
        Cfg(w).choice.mode = Mode::OneHp;
        if (byMouse) {
            t->step(60);  // the item has slid up into place
            MenuItem* start = MenuItemFind(w, "gameSelect");
            ASSERT_NE(start, nullptr);
            EXPECT_TRUE(start->visible);
            const engine::View& v = w.view();
            // The item's position is its top left corner in room coordinates, so half its width
            // and height are added to reach the middle before the view turns the point into the
            // screen coordinates that the input takes. Move, press and release each get a frame of
            // their own.
            t->input().injectMouseMove(v.toScreenX(start->x + start->ww / 2), v.toScreenY(start->y + start->hh / 2));
            t->step(1);
            t->input().injectMouseButton(1, true);
            t->step(1);
            t->input().injectMouseButton(1, false);
            t->step(1);
        } else {
            TapKey(t, engine::key::Enter);
        }
        EXPECT_EQ(w.roomName(), "RoomGame");
        EXPECT_EQ(Cfg(w).choice.mode, Mode::Classic);
    }
}

TEST(PauseMenu, ResumesAndLeavesTheFightByKeys) {
    TestGame t("steam");
    Enter(t, Room::Game);
    engine::World& w = *t.game;
    TapKey(t, 'P');
    ASSERT_TRUE(G(w).pause);
    ASSERT_EQ(w.count<PauseMenu>(), 1);
    t->step(12);
    TapKey(t, engine::key::Enter);
    EXPECT_FALSE(G(w).pause);
    EXPECT_EQ(w.count<PauseMenu>(), 0);
    EXPECT_EQ(w.count<MenuItem>(), 0);

    TapKey(t, 'P');
    t->step(12);
    TapKey(t, engine::key::Up);  // from the first row round to the last, "retreat"
    MenuItem* retreat = MenuItemFind(w, "back");
    ASSERT_NE(retreat, nullptr);
    // Active marks the row the keys have chosen, and the Enter below acts on that row.
    EXPECT_TRUE(retreat->active);
    TapKey(t, engine::key::Enter);
    EXPECT_EQ(w.roomName(), "RoomStart");
}

TEST(ShowMessage, RisesForSixtyFramesThenFadesForTwenty) {
    TestGame t("steam");
    t->step(1);
    engine::World& w = *t.game;
    ShowMessage(w, "combo!");
    ASSERT_EQ(w.count<PopMessage>(), 1);
    PopMessage& m = *w.first<PopMessage>();
    EXPECT_EQ(m.text, "COMBO!");
    const double y0 = m.y;
    t->step(60);
    // Sixty frames at 2 a frame make 120, and y falls as the message rises.
    EXPECT_DOUBLE_EQ(m.y, y0 - 120);
    EXPECT_DOUBLE_EQ(m.imageAlpha, 1);
    // Frame 79 is the last one in which the message exists, so it is read here for the last time;
    // the fade is nearly over, and frame 80 removes it.
    t->step(19);
    ASSERT_EQ(w.count<PopMessage>(), 1);
    EXPECT_LT(m.imageAlpha, 0.1);
    t->step(1);
    EXPECT_EQ(w.count<PopMessage>(), 0);
}

TEST(MenuHideAll, DestroysMenusAndSendsPopupsAway) {
    TestGame t("steam");
    t->step(1);
    engine::World& w = *t.game;
    Menu& m = w.create<MainMenu>(0, 0);
    const int owned = static_cast<int>(m.items.size());
    // The menu must own items beforehand, or the count of 0 after the call would prove nothing.
    ASSERT_GT(owned, 0);
    MenuPopup& p = w.create<MenuPopup>(0, 0);
    MenuHideAll(w);
    EXPECT_EQ(w.count<Menu>(), 0);
    EXPECT_EQ(w.count<MenuItem>(), 0);  // the menu's items go with it
    // No frame has run since the call, so menus and items go at once, while a popup is only told
    // to hide and is still there to be read.
    EXPECT_TRUE(p.hide);
}
