// The menu framework's keys and pointer, the dispatcher's tables, touch buttons and the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/sound.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/online/menus.h"
#include "game/progress/progress.h"
#include "game/shell/game_state.h"
#include "game/services/promo.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::ClickAt;
using testing_support::TapKey;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

int Played(TestGame& t, const std::string& name) {
    return testing_support::PlayCount(*t, name);
}

int Logged(TestGame& t, const std::string& text) {
    return testing_support::LogCount(*t, text);
}

// A bare screen with `n` items in the developer room, where no other screen reads keys.
struct BareMenu {
    // The items belong to the world; the pointers kept here are good only while the items live.
    explicit BareMenu(int n, const std::string& edition = "steam") : t(TestStart::Direct(Room::Config, edition)) {
        // The room takes its first frame before the menu exists, so the menu's own frame count
        // begins with the test's first step.
        t->step(1);
        menu = &t->create<Menu>(0, 0);
        for (int k = 0; k < n; ++k) items.push_back(&MenuItemAdd(*menu, "item" + std::to_string(k), "item"));
    }
    // The index of the highlighted item; -1 for none.
    int active() const {
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k]->active) return static_cast<int>(k);
        return -1;
    }
    TestGame t;
    Menu* menu = nullptr;
    std::vector<MenuItem*> items;
};

// A tab of the board panel's top menu, current or not.
MenuTab& BoardTab(ScoreTopMenu& top, const char* mid, bool current) {
    MenuTab& m = top.world().create<MenuTab>(0, 0);
    m.mid = mid;
    m.menu = top.handle();
    m.active = current;
    top.items.push_back(m.handle());
    return m;
}

// Eleven texts from 0.0 to 1.0, so that option index k stands for level k/10: index 2 is 0.2.
// Dividing by 10.0 keeps the fraction; an integer division would give 0 for the first ten.
std::vector<std::string> Levels() {
    std::vector<std::string> out;
    for (int k = 0; k <= 10; ++k) out.push_back(GetSoundLevelString(k / 10.0));
    return out;
}

}  // namespace

TEST(MenuKeys, WaitTenFramesThenWrapAndDoNotRepeat) {
    BareMenu f(3);
    TapKey(f.t, engine::key::Down);  // frames 1 and 2 of the menu: keys are ignored
    f.t->step(6);
    TapKey(f.t, engine::key::Down);  // frames 9 and 10
    EXPECT_EQ(f.active(), -1);
    // The taps and steps so far make 2 + 6 + 2 = 10 frames, so the wait has just run out. Neither
    // early tap was kept for later, as nothing is highlighted.
    ASSERT_EQ(f.menu->delay, 0);

    TapKey(f.t, engine::key::Down);
    EXPECT_EQ(f.active(), 1) << "Down with nothing highlighted takes the second item";
    EXPECT_EQ(f.items[1]->shake, 8);  // shaken 10, run down over the tap's two frames
    TapKey(f.t, engine::key::Down);
    EXPECT_EQ(f.active(), 2);
    TapKey(f.t, engine::key::Down);
    EXPECT_EQ(f.active(), 0) << "past the last: the first";
    TapKey(f.t, engine::key::Up);
    EXPECT_EQ(f.active(), 2) << "before the first: the last";

    // A held key moves once.
    f.t->input().injectKey(engine::key::Up, true);
    f.t->step(20);
    f.t->input().injectKey(engine::key::Up, false);
    f.t->step(1);
    EXPECT_EQ(f.active(), 1);
}

TEST(MenuKeys, UpWithNothingHighlightedTakesTheLastAndAnEmptyScreenStaysSilent) {
    BareMenu f(3);
    f.t->step(12);
    TapKey(f.t, engine::key::Up);
    // No highlight counts as index 0, so Up goes to -1 and wraps to the last of three, index 2. By
    // the same count Down takes index 1.
    EXPECT_EQ(f.active(), 2);

    BareMenu empty(0);
    empty.t->step(12);
    // The baseline is read after the key wait has passed, so the taps below are really handled. An
    // empty list leaves no item to wrap to and so no click to play.
    const int clicks = Played(empty.t, "snd_click");
    TapKey(empty.t, engine::key::Down);
    TapKey(empty.t, engine::key::Up);
    EXPECT_EQ(Played(empty.t, "snd_click"), clicks);
}

TEST(MenuKeys, ConfirmWaitsWhileAnAdPlaysButTheArrowsDoNot) {
    BareMenu f(2);
    MenuItem& item = *f.items[0];
    // Right acts only on a row with options, which is why this item needs them.
    item.options = {"a", "b", "c"};
    int confirmed = 0;
    f.t->step(12);
    MenuItemActivate(*f.menu, 0);
    Cfg(*f.t).ads.adPlaying = true;
    // One counter serves both roads to the item. With the ad playing, Enter leaves it at 0 and
    // Right makes it 1; after the ad, Enter makes it 2.
    item.clickCallback = [&confirmed](MenuItem&) { ++confirmed; };
    TapKey(f.t, engine::key::Enter);
    EXPECT_EQ(confirmed, 0);
    TapKey(f.t, engine::key::Right);
    EXPECT_EQ(confirmed, 1) << "Right reaches the highlighted option row";
    TapKey(f.t, engine::key::Down);
    EXPECT_EQ(f.active(), 1);
    Cfg(*f.t).ads.adPlaying = false;
    // Down moved the highlight to the second item, so the one with the callback has to be
    // highlighted again before Enter.
    MenuItemActivate(*f.menu, 0);
    TapKey(f.t, engine::key::Enter);
    EXPECT_EQ(confirmed, 2);
}

TEST(MenuKeys, ConfirmWithNothingHighlightedFallsToTheStartButtonAndEndsTheFrame) {
    BareMenu f(2, "mobile");
    f.t->step(12);
    MobileButton& start = f.t->create<MobileButton>(0, 0);
    // This button is made first, so a fallback that took the first button it met would press it
    // and change the music level.
    start.mid = "musictoggle";  // not the key the fallback looks for
    MobileButton& chosen = f.t->create<MobileButton>(0, 0);
    chosen.mid = "gameSelect";
    int pressed = 0;
    chosen.clickCallback = [&pressed](MenuItem&) { ++pressed; };
    const double music = Cfg(*f.t).audio.musicLevel;
    // Both keys arrive in the same frame. Enter is handled first and ends the key handling, so
    // Down may not move the highlight afterwards.
    f.t->input().injectKey(engine::key::Enter, true);
    f.t->input().injectKey(engine::key::Down, true);
    f.t->step(1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Cfg(*f.t).audio.musicLevel, music);
    EXPECT_EQ(f.active(), -1) << "Down in the same frame is ignored";
}

TEST(MenuItems, ShownTheFrameAfterTheirFirstMeasuring) {
    BareMenu f(1);
    MenuItem& i = *f.items[0];
    EXPECT_FALSE(i.calculated);
    // The first frame measures and the second shows, so an item has a width by the time it is
    // visible.
    f.t->step(1);
    EXPECT_TRUE(i.calculated);
    EXPECT_FALSE(i.visible);
    f.t->step(1);
    EXPECT_TRUE(i.visible);
    EXPECT_GT(i.ww, 0);
}

TEST(MenuItems, OptionsStepWithWrapAndAnItemWithoutThemIsLeftAlone) {
    BareMenu f(2);
    MenuItem& list = *f.items[0];
    for (const char* id : {"levelForest", "levelCity", "levelPirateShip"})
        MenuItemAddOption(list, MenuCreateSimpleOption(id, id, id));
    // From index 0 a step of -1 wraps to 2, the last of three, and the step of 1 below wraps from
    // 2 back to 0.
    MenuMoveOptionsItem(list, -1);
    EXPECT_EQ(list.actopt, 2);
    ASSERT_TRUE(list.option);
    EXPECT_EQ(list.option->id, "levelPirateShip");
    MenuMoveOptionsItem(list, 1);
    EXPECT_EQ(list.actopt, 0);
    EXPECT_EQ(MenuGetSelectedValue(*f.t, "item0"), std::optional<std::string>("levelForest"));
    // Where an item has values, the one at the current index is returned in place of the option's
    // id: index 0 gives "x", not "levelForest".
    list.values = {"x", "y", "z"};
    EXPECT_EQ(MenuGetSelectedValue(*f.t, "item0"), std::optional<std::string>("x"));
    // A key that no item has gives back the caller's fallback.
    EXPECT_EQ(MenuGetSelectedValue(*f.t, "nobody", "dflt"), std::optional<std::string>("dflt"));
    EXPECT_TRUE(MenuItemSelect(list, "levelCity"));
    EXPECT_EQ(list.actopt, 1);
    // An unknown id is refused by the return value, and the earlier choice stays, as the text
    // checked at the end of the test shows.
    EXPECT_FALSE(MenuItemSelect(list, "levelMoon"));

    MenuItem& plain = *f.items[1];
    // An item without options has no count to wrap by, so its index has to stay 0.
    MenuMoveOptionsItem(plain, 1);
    EXPECT_EQ(plain.actopt, 0);
    // The shown text is built in the item's own frames, so it is read after stepping. It names the
    // option chosen above, in capitals and between the arrow signs.
    f.t->step(2);
    EXPECT_EQ(list.fullText, "ITEM: \u2039 LEVELCITY \u203a");
}

TEST(PauseMenu, LeftAndRightOnMusicMoveATenthAndSaveAtOnce) {
    TestGame t(TestStart::Direct(Room::Game, "steam"));
    t->step(1);
    // The setting and the row's index 2 are made to agree first. Right then takes index 3, which
    // is level 0.3.
    ChangeMusicLevel(*t, 0.2);
    PauseMenu& pause = t->create<PauseMenu>(0, 0);
    MenuItem& music = MenuItemAdd(pause, "music", "music");
    music.options = Levels();
    music.actopt = 2;
    music.active = true;
    t->step(12);
    TapKey(t, engine::key::Right);
    // This comparison allows a difference in the last bits, which matters because a sum such as
    // 0.2 + 0.1 is not exactly the literal 0.3.
    EXPECT_DOUBLE_EQ(Cfg(*t).audio.musicLevel, 0.3);
    EXPECT_NE(music.fullText.find("30%"), std::string::npos) << music.fullText;
    // The file is read while the pause menu still stands, so the save cannot have waited for its
    // closing. The fallback of -1 would show a key that was never written.
    engine::IniFile ini(t->files());
    ini.open(kSaveFile);
    EXPECT_DOUBLE_EQ(ini.readReal("settings", "musicLevel", -1), 0.3);
    ini.close();
    TapKey(t, engine::key::Left);
    TapKey(t, engine::key::Left);
    EXPECT_DOUBLE_EQ(Cfg(*t).audio.musicLevel, 0.1);
}

TEST(Dispatcher, RefusedElementsMakeNoSoundAndNoBump) {
    struct Case {
        const char* what;
        bool button, active, loading;
    };
    const Case cases[] = {
        {"an inactive text item", false, false, false},
        {"an inactive touch button", true, false, false},
        {"a loading touch button", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Config, "steam"));
        t->step(1);
        // Both arms bind as MenuItem&, so the casts to MobileButton& below are valid only for rows
        // that set `button`.
        MenuItem& item = c.button ? t->create<MobileButton>(0, 0) : t->create<MenuItem>(0, 0);
        // A key that does something when accepted: a press let through by mistake would change the
        // music level as well as make a sound.
        item.mid = "musictoggle";
        item.active = c.active;
        item.loading = c.loading;
        const double music = Cfg(*t).audio.musicLevel;
        const double scale = c.button ? static_cast<MobileButton&>(item).baseScale : 0;
        MenuToggletItem(*t, nullptr, item);
        EXPECT_EQ(Played(t, "snd_punch"), 0);
        EXPECT_EQ(item.shake, 0);
        EXPECT_EQ(Cfg(*t).audio.musicLevel, music);
        if (c.button) { EXPECT_EQ(static_cast<MobileButton&>(item).baseScale, scale); }
    }
}

TEST(Dispatcher, AGlobalKeyStillAnswersAfterItsMenuIsGone) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    MainMenu& main = t->create<MainMenu>(0, 0);
    // The menu goes before the buttons exist, so it cannot take them along and they are left
    // naming a menu that is gone.
    main.destroy();
    // Buttons still naming the menu that went (the menu takes only those it finds as it goes).
    MobileButton& music = t->create<MobileButton>(0, 0);
    music.mid = "musictoggle";
    music.menu = main.handle();
    MobileButton& settings = t->create<MobileButton>(0, 0);
    settings.mid = "settings";
    settings.menu = main.handle();
    const double before = Cfg(*t).audio.musicLevel;
    MenuToggletItem(*t, &main, music);
    EXPECT_NE(Cfg(*t).audio.musicLevel, before);
    // The button's on state follows the level: off exactly when the level is 0.
    EXPECT_EQ(music.on, Cfg(*t).audio.musicLevel != 0);
    // A key of the main menu's own table has no menu to answer it.
    MenuToggletItem(*t, t->get<Menu>(settings.menu), settings);
    t->step(1);
    EXPECT_EQ(t->count<SettingsMenu>(), 0);
}

TEST(Dispatcher, ScreenTablesAnswerTheirKeys) {
    struct Case {
        const char* what;
        engine::TypeRef menu;
        const char* mid;
        // Runs after the item has joined its menu and before the press, to add the options or
        // settings the row needs. Null when there is nothing to add.
        std::function<void(MenuItem&)> dress;
        // Runs one frame after the press, by when replaced screens are gone and a room change has
        // taken place.
        std::function<void(TestGame&)> check;
    };
    const Case cases[] = {
        {"main: settings opens the settings screen with the way back", engine::TypeOf<MainMenu>(), "settings",
         [](MenuItem& i) { i.world().create<Banner>(0, 0); },
         [](TestGame& t) {
             ASSERT_EQ(t->count<SettingsMenu>(), 1);
             EXPECT_EQ(t->first<SettingsMenu>()->parent, engine::TypeOf<MainMenu>());
             EXPECT_EQ(t->count<MainMenu>(), 0);
             ASSERT_EQ(t->count<Banner>(), 1);
             EXPECT_EQ(t->first<Banner>()->yOffTarget, -112);  // slid away below the screen
         }},
        {"main: the mode row saves the mode and reads its best score", engine::TypeOf<MainMenu>(), "gameMode",
         [](MenuItem& i) {
             // The row starts on its first option and the press steps by 1, so "1hp" is what gets
             // saved.
             for (const char* m : {"classic", "1hp"}) MenuItemAddOption(i, MenuCreateSimpleOption(m, m, m));
         },
         [](TestGame& t) {
             EXPECT_EQ(Cfg(*t).choice.mode, Mode::OneHp);
             EXPECT_EQ(Cfg(*t).choice.cfgLastMode, Mode::OneHp);
             EXPECT_EQ(Logged(t, "Service: UpdateBestFightTitle"), 1);
         }},
        {"main: the hundred-enemy mode takes the pirate ship back to the forest", engine::TypeOf<MainMenu>(),
         "gameMode",
         [](MenuItem& i) {
             // The level is set to the ship before the press, so the mode change itself has to
             // move it to the forest.
             Cfg(i.world()).choice.level = Level::PirateShip;
             for (const char* m : {"classic", "pigvs100beta"}) MenuItemAddOption(i, MenuCreateSimpleOption(m, m, m));
         },
         [](TestGame& t) {
             EXPECT_EQ(Cfg(*t).choice.mode, Mode::PigVs100Beta);
             EXPECT_EQ(Cfg(*t).choice.level, Level::Forest);
         }},
        {"main: a known outfit is worn by its slot", engine::TypeOf<MainMenu>(), "skinSelect",
         [](MenuItem& i) {
             // The item's value is the slot the outfit goes into, here 1. Stepping from "santa" to
             // "default" therefore changes skins[1].
             i.value = 1;
             Cfg(i.world()).choice.skins[1] = "santa";
             for (const char* s : {"santa", "default"}) MenuItemAddOption(i, MenuCreateSimpleOption(s, s, s));
         },
         [](TestGame& t) {
             EXPECT_EQ(Cfg(*t).choice.skins[1], "default");
             EXPECT_EQ(Logged(t, "Service: SkinLoad 1 default"), 1);
         }},
        {"main: an outfit nobody knows leaves the setting", engine::TypeOf<MainMenu>(), "skinSelect",
         [](MenuItem& i) {
             // The step lands on an id with no outfit behind it, so slot 0 keeps its old one and
             // no load is logged.
             i.value = 0;
             for (const char* s : {"default", "moonsuit"}) MenuItemAddOption(i, MenuCreateSimpleOption(s, s, s));
         },
         [](TestGame& t) {
             EXPECT_EQ(Cfg(*t).choice.skins[0], "default");
             EXPECT_EQ(Logged(t, "Service: SkinLoad"), 0);
         }},
        {"game over: start restarts the room unless an ad takes over", engine::TypeOf<GameOverMenu>(), "start",
         nullptr,
         [](TestGame& t) {
             // The ad is asked for but does not take over, so the press goes on to the restart.
             // The room's name stays the same, which leaves the vanished menu as the sign that the
             // restart took place.
             EXPECT_EQ(Logged(t, "Ads: interstitial asked"), 1);
             EXPECT_EQ(t->roomName(), "RoomStart");  // restarted: the same room again
             EXPECT_EQ(t->count<GameOverMenu>(), 0);
         }},
        {"settings: vsync takes the chosen value", engine::TypeOf<SettingsMenu>(), "vsync",
         [](MenuItem& i) { i.options = {"auto", "on", "off"}; },
         [](TestGame& t) { EXPECT_EQ(Cfg(*t).window.vsync, VSync::On); }},
        {"settings: shake flips", engine::TypeOf<SettingsMenu>(), "screenshake", nullptr,
         [](TestGame& t) { EXPECT_FALSE(Cfg(*t).rules.cfgShakeEnabled); }},
        {"volleyball mode screen: an option row steps, and without a match nothing is saved",
         engine::TypeOf<BallModeMenu>(), "gravity", [](MenuItem& i) { i.options = {"1", "2"}; },
         [](TestGame& t) {
             // Rows are told apart by key, number of options and index, so another row with the
             // same key is not taken for the one this case added.
             int stepped = 0;
             for (const MenuItem* i : t->all<MenuItem>())
                 stepped += i->mid == "gravity" && i->options.size() == 2 && i->actopt == 1;
             EXPECT_EQ(stepped, 1);
             engine::IniFile ini(t->files());
             ini.open(kSaveFile);
             // No section at all may have been written: the option moved on the screen but did not
             // reach the save file.
             EXPECT_FALSE(ini.sectionExists("ballmode"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Start, "steam"));
        t->step(1);
        ASSERT_NE(c.menu, nullptr);
        // The cast holds only because each row names a kind of Menu; a new row with another type
        // would break it.
        auto& menu = static_cast<Menu&>(*t->create(c.menu, 0, 0));
        MenuItem& item = MenuItemAdd(menu, c.mid, c.mid);
        item.active = true;
        if (c.dress) c.dress(item);
        // The last argument is the step for option rows: +1 moves to the next option. Rows without
        // options are simply pressed.
        MenuToggletItem(*t, &menu, item, 1);
        t->step(1);
        c.check(t);
    }
}

TEST(BoardPanel, APressMakesATabCurrentAndOnlyOnce) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    ScoreTopMenu& top = t->create<ScoreTopMenu>(0, 0);
    MenuTab& best = BoardTab(top, "bestfights", true);
    // For a tab, active means current and not enabled, so an inactive tab takes the press, unlike
    // the inactive items the dispatcher refuses.
    MenuTab& combo = BoardTab(top, "combo", false);
    MenuToggletItem(*t, &top, combo);
    EXPECT_EQ(Cfg(*t).rules.leadTable, "lead_combo");
    EXPECT_EQ(Logged(t, "Service: LoadLeaderboard lead_combo"), 1);
    EXPECT_TRUE(combo.active);
    EXPECT_FALSE(best.active);
    MenuToggletItem(*t, &top, combo);  // already the current tab
    // Still 1: pressing the current tab returns before it asks for the board again.
    EXPECT_EQ(Logged(t, "Service: LoadLeaderboard lead_combo"), 1);
    MenuToggletItem(*t, &top, best);
    EXPECT_EQ(Logged(t, "Service: ShowBestLeaderboard"), 1);
    EXPECT_TRUE(best.active);
    EXPECT_FALSE(combo.active);

    ScoreBottomMenu& bottom = t->create<ScoreBottomMenu>(0, 0);
    MenuItem& show = MenuItemAdd(bottom, "showstats", "show");
    show.options = {"me", "friends", "top 10"};
    show.activateOnHover = false;
    show.deactivateOnLeave = true;
    // The press gives no step, yet the row moves from index 0, "me", to index 1, "friends", and
    // the filter follows it.
    MenuToggletItem(*t, &bottom, show);
    EXPECT_EQ(Cfg(*t).rules.leadFilter, "friends");
}

// While this stands, the board is loading (the panel's own test of it answers from it).
class BoardLoadingMark : public engine::Instance {
    BB_OBJECT(BoardLoadingMark, engine::Instance)
};

TEST(BoardPanel, ATabPressedWhileTheBoardLoadsIsIgnoredAndRunsAfterTheLoad) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    // Loading is tied to the mark's existence, so the test starts and ends a load by creating and
    // destroying one object.
    Actions(*t).statsLoading = [](engine::World& w) { return w.exists(engine::TypeOf<BoardLoadingMark>()); };
    ScoreTopMenu& top = t->create<ScoreTopMenu>(0, 0);
    MenuTab& best = BoardTab(top, "bestfights", true);
    MenuTab& combo = BoardTab(top, "combo", false);
    // Kept to prove that the ignored press leaves the chosen table alone too, and not just the
    // look of the tabs.
    const std::string before = Cfg(*t).rules.leadTable;
    engine::Instance& mark = t->create<BoardLoadingMark>(0, 0);
    MenuToggletItem(*t, &top, combo);
    EXPECT_FALSE(combo.active) << "a tab pressed during the load stays as it was";
    EXPECT_TRUE(best.active);
    EXPECT_EQ(Cfg(*t).rules.leadTable, before);
    EXPECT_EQ(Logged(t, "Service: LoadLeaderboard"), 0);
    mark.destroy();
    // A frame passes so that the mark is gone, and then the tab is pressed again. The single
    // logged load shows that both presses together loaded once.
    t->step(1);
    MenuToggletItem(*t, &top, combo);
    EXPECT_TRUE(combo.active);
    EXPECT_FALSE(best.active);
    EXPECT_EQ(Cfg(*t).rules.leadTable, "lead_combo");
    EXPECT_EQ(Logged(t, "Service: LoadLeaderboard lead_combo"), 1);
}

TEST(PauseLeave, AFightLeftFromItsPauseKeepsItsRunOnce) {
    struct Case {
        const char* what;
        const char* edition;
        bool dieFirst;
        std::function<void(TestGame&)> leave;
    };
    const Case cases[] = {
        {"the pause menu's retreat", "steam", false,
         [](TestGame& t) {
             PauseMenu* pause = t->first<PauseMenu>();
             ASSERT_NE(pause, nullptr);
             MenuItem& back = MenuItemAdd(*pause, "back", "retreat", 0.5);
             back.active = true;
             MenuToggletItem(*t, pause, back);
         }},
        {"the pause menu's quit key", "steam", false,
         [](TestGame& t) {
             PauseMenu* pause = t->first<PauseMenu>();
             ASSERT_NE(pause, nullptr);
             MenuItem& quit = MenuItemAdd(*pause, "quit", "quit");
             quit.active = true;
             MenuToggletItem(*t, pause, quit);
         }},
        {"the touch exit button", "mobile", false,
         [](TestGame& t) {
             GameUI* ui = t->first<GameUI>();
             ASSERT_NE(ui, nullptr);
             MobileButton* exit = t->get<MobileButton>(ui->button);
             ASSERT_NE(exit, nullptr);
             ASSERT_EQ(exit->mid, "exit");
             MenuToggletItem(*t, nullptr, *exit);
         }},
        {"after the game over: nothing more", "steam", true,
         [](TestGame& t) { MenuGoBack(*t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Game, c.edition));
        t->step(2);
        // Seven kills give the run a score that can be recognised: a run saved twice would show 14
        // in the totals.
        for (int k = 0; k < 7; ++k) AddKill(*t);
        if (c.dieFirst) {
            PlayerDies(*t->first<Player>());
            t->step(2);
            // The death has already added the run to the totals, so leaving afterwards has to keep
            // them as they are.
            ASSERT_EQ(G(*t).totalKills, 7);
        } else {
            PauseGame(*t);
            t->step(4);
            ASSERT_TRUE(G(*t).pause);
        }
        c.leave(t);
        ASSERT_TRUE(t.stepUntilRoom("RoomStart", 5));
        // Read after the room has changed, so the totals have to outlive the fight. Only the row
        // that dies counts a death; leaving from the pause is none.
        EXPECT_EQ(G(*t).totalKills, 7);
        EXPECT_EQ(G(*t).totalDeaths, c.dieFirst ? 1 : 0);
        EXPECT_EQ(BestScoreFromIni(*t, "best_levelForest_classic"), 7);
        engine::IniFile ini(t->files());
        ini.open(kSaveFile);
        EXPECT_EQ(ini.readReal("stats", "totalKills", -1), 7);
        ini.close();
        // The leave logs a save only when it made one. After a death the run was already saved, so
        // the line must be missing.
        EXPECT_EQ(Logged(t, "FightLeave: the run is saved"), c.dieFirst ? 0 : 1);
    }
}

TEST(MainMenu, ARightPressTakesNoHiddenItem) {
    TestGame t(TestStart::Direct(Room::Start, "steam").atRoomSize());
    ASSERT_TRUE(t.stepUntil([&] { return t->count<MainMenu>() == 1; }, 10, "the main menu"));
    MainMenu& main = *t->first<MainMenu>();
    // Every item of the main menu stands on one place; only the highlighted one is shown.
    MenuItemAdd(main, "quit", "quit");
    t->step(60);
    MenuItem* start = MenuItemFind(*t, "gameSelect");
    MenuItem* quit = MenuItemFind(*t, "quit");
    ASSERT_TRUE(start && quit);
    ASSERT_TRUE(start->visible);
    ASSERT_FALSE(quit->visible);
    const engine::View& v = t->view();
    // The injected position is in screen pixels, so the world position goes through the view.
    // Adding half of ww and hh aims at the middle of the item.
    t->input().injectMouseMove(v.toScreenX(start->x + start->ww / 2), v.toScreenY(start->y + start->hh / 2));
    t->step(1);
    // With both items under the pointer, visibility alone decides which of them may take the
    // press.
    ASSERT_TRUE(quit->hovered) << "the pointer is over the hidden item too";
    // The start it presses leaves the room: nothing of the screen is read after this.
    t->input().injectMouseButton(3, true);
    t->step(1);
    t->input().injectMouseButton(3, false);
    t->step(1);
    EXPECT_EQ(Logged(t, "TOGGLE: gameSelect"), 1);
    EXPECT_EQ(Logged(t, "TOGGLE: quit"), 0);
    // A quit item that took the press would have ended the game.
    EXPECT_FALSE(t->ended());
}

TEST(ExitQuestion, DismissedTwiceLeavesOneMainScreen) {
    for (const char* edition : {"steam", "mobile"}) {
        SCOPED_TRACE(edition);
        TestGame t(TestStart::Direct(Room::Start, edition));
        ASSERT_TRUE(t.stepUntil([&] { return t->count<MainMenu>() == 1; }, 10, "the main menu"));
        t->step(20);
        // A true answer means that the step back was handled, here by opening the exit question.
        ASSERT_EQ(GameGoBack(*t), std::optional<bool>(true));
        MainMenu& main = *t->first<MainMenu>();
        EXPECT_TRUE(main.items.empty()) << "the question's removed items left the menu's list";
        MenuPopup& popup = *t->first<MenuPopup>();
        // The second of the popup's buttons is the one that dismisses the question.
        MobileButton& dismiss = *t->get<MobileButton>(popup.subItems[1]);
        t->step(10);
        // Both presses come within one frame, while the popup still stands. If each brought the
        // main screen back, two start buttons would be counted below.
        MenuToggletItem(*t, nullptr, dismiss);
        MenuToggletItem(*t, nullptr, dismiss);
        // Long enough for the popup to slide away and for the main screen to be built again.
        t->step(60);
        int starts = 0;
        for (MenuItem* i : t->all<MenuItem>()) starts += i->mid == "gameSelect";
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(t->count<MainMenu>(), 1);
        EXPECT_EQ(t->count<MenuPopup>(), 0);
    }
}

TEST(TitleRoom, AQuickStartLeavesTheFirstMenuBehind) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    // The start comes after a single frame, right where the title room is still setting up its
    // menu.
    GameRoomShow(*t, Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 3));
    // Ten frames in the fight give a menu made late the time to show up before the count.
    t->step(10);
    EXPECT_EQ(t->count<MainMenu>(), 0);
    EXPECT_EQ(t->count<MenuItem>(), 0);
}

TEST(TouchLayout, ButtonsSlideToTheirPlaces) {
    struct Place {
        const char* mid;
        double fromRight;  // kNone: placed from the centre instead
        double fromCentre;
        double y;          // from the bottom when below 0, else from the top
    };
    struct Case {
        const char* what;
        Room room;
        std::function<void(engine::World&)> open;  // the screen's road in; none: the room's own
        std::vector<Place> places;
    };
    // Far beyond any real offset, and stored and compared as the same number, so testing it with
    // != is exact.
    const double kNone = 1e9;
    // The top row of the title is spaced by 92 from the right edge: 92, 184, 276 and so on. A y of
    // -128 lies 128 above the bottom, while 64 lies 64 below the top.
    const Case cases[] = {
        {"title", Room::Start, nullptr,
         {{"gameSelect", kNone, 0, -128},
          {"musictoggle", 92, kNone, 64},
          {"soundtoggle", 184, kNone, 64},
          {"achievements", 276, kNone, 64},
          {"leaderboards", 368, kNone, 64},
          {"familySafe", 460, kNone, 64},
          {"language", 552, kNone, 64}}},
        {"pause in the fight", Room::Game, [](engine::World& w) { PauseGame(w); },
         {{"start", kNone, 0, -128},
          {"restart", kNone, -164, -114},
          {"tutorial", kNone, 164, -114},
          {"musictoggle", 252, kNone, 64},
          {"soundtoggle", 344, kNone, 64}}},
        {"volleyball", Room::Config, [](engine::World& w) { CreateMobileUI(w, "volleyball"); },
         {{"start", kNone, 0, -128}, {"back", kNone, -164, -114}, {"settings", kNone, 164, -114}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(c.room, "mobile"));
        t->step(2);
        if (c.open) c.open(*t);
        // The buttons ease into place, so enough frames have to pass for the rest of the way to
        // fall below the half unit allowed by the checks.
        t->step(80);
        const ViewBox v = ViewOf(*t);
        for (const Place& p : c.places) {
            SCOPED_TRACE(p.mid);
            MenuItem* b = MenuItemFind(*t, p.mid);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->visible);
            const double x = p.fromRight != kNone ? v.right() - p.fromRight : v.centreX() + p.fromCentre;
            const double y = p.y < 0 ? v.bottom() + p.y : v.top + p.y;
            EXPECT_NEAR(b->x, x, 0.5);
            EXPECT_NEAR(b->y, y, 0.5);
        }
        if (c.room == Room::Game) { EXPECT_EQ(MenuItemFind(*t, "achievements"), nullptr); }
    }
}

TEST(TouchLayout, TheStartButtonEasesUpAFixedShareEachFrame) {
    TestGame t(TestStart::Direct(Room::Start, "mobile"));
    ASSERT_TRUE(t.stepUntil([&] { return MenuItemFind(*t, "gameSelect") != nullptr; }, 10, "the start button"));
    auto& b = static_cast<MobileButton&>(*MenuItemFind(*t, "gameSelect"));
    EXPECT_FALSE(b.visible);
    ASSERT_TRUE(t.stepUntil([&] { return b.visible; }, 10, "the start button shown after its wait"));
    // Taken in the first visible frame: the button does not move during its wait, so the easing
    // can be measured from here on.
    const double y0 = b.yoff, s0 = b.baseScale;
    t->step(1);
    // Each frame closes 15 percent of the gap that is left. From an offset of 72 the gap to -128
    // is 200, so the next offset is 72 - 30 = 42. The scale grows by a fixed 0.1 instead.
    EXPECT_NEAR(b.yoff, y0 + (-128 - y0) * 0.15, 1e-9);
    EXPECT_NEAR(b.baseScale, s0 + 0.1, 1e-9);
}

TEST(TouchGameOver, ButtonsWaitAndEnterActsTenFramesLaterOnce) {
    TestGame t(TestStart::Direct(Room::Game, "mobile"));
    t->step(2);
    t->create<GameOverMenu>(0, 0);  // its touch form, built a frame later
    t->step(1);
    auto* start = static_cast<MobileButton*>(MenuItemFind(*t, "start"));
    auto* leave = static_cast<MobileButton*>(MenuItemFind(*t, "back"));
    ASSERT_TRUE(start && leave);
    EXPECT_EQ(leave->text, "leave");

    // With this tap's two frames and the 20 after it, 23 frames have passed since the menu was
    // made, which is short of the 30. Ten more make 33: the start button shows, while the leave
    // button still waits.
    TapKey(t, engine::key::Enter);  // during the start button's 30 frames
    t->step(20);
    EXPECT_EQ(Logged(t, "TOGGLE: start"), 0);
    EXPECT_FALSE(start->visible);
    t->step(10);
    EXPECT_TRUE(start->visible);
    EXPECT_FALSE(leave->visible) << "the leave button waits 60 frames";

    t->input().injectKey(engine::key::Enter, true);
    t->step(1);
    t->input().injectKey(engine::key::Enter, false);
    // The press marks the button at once, but the action itself follows ten frames later.
    EXPECT_TRUE(start->ignore);
    // Nine frames since the Enter, one short of the delay. The tap below runs frames 10 and 11, in
    // which the first press acts.
    t->step(8);
    EXPECT_EQ(Logged(t, "TOGGLE: start"), 0);
    TapKey(t, engine::key::Enter);  // a second Enter adds nothing
    EXPECT_EQ(Logged(t, "TOGGLE: start"), 1);
    // Past the tenth frame after the second Enter, so an action that it had queued would have been
    // logged by now.
    t->step(12);
    EXPECT_EQ(Logged(t, "TOGGLE: start"), 1);
}

TEST(TouchGameOver, TheLeaveButtonTakesTapsOnlyAfterItsWait) {
    TestGame t(TestStart::Direct(Room::Game, "mobile").atRoomSize());
    t->step(2);
    t->create<GameOverMenu>(0, 0);
    const ViewBox v = ViewOf(*t);
    // The leave button stands left of the centre near the bottom edge. The point only has to fall
    // within it, not on its exact middle.
    const double lx = v.centreX() - 164, ly = v.bottom() - 120;
    t->step(35);
    ClickAt(t, lx, ly);  // frames 38 to 40: still waiting
    EXPECT_EQ(Logged(t, "TOGGLE: back"), 0);
    // Well past the leave button's 60 frames, so the same click at the same point is now accepted.
    t->step(60);
    ClickAt(t, lx, ly);
    EXPECT_EQ(Logged(t, "TOGGLE: back"), 1);
    EXPECT_TRUE(t.stepUntilRoom("RoomStart", 3));
}

TEST(TouchEnter, TheStartOfFrameRoadStopsAtTheFirstHiddenMarkedButton) {
    for (bool hiddenFirst : {true, false}) {
        SCOPED_TRACE(hiddenFirst ? "hidden button first" : "shown button first");
        TestGame t(TestStart::Direct(Room::Config, "mobile"));
        t->step(1);
        auto make = [&](bool hidden) {
            MobileButton& b = t->create<MobileButton>(0, 0);
            b.mid = hidden ? "soundtoggle" : "musictoggle";
            b.enterActivated = true;
            // With this entry animation the button is still hidden after the 8 frames stepped
            // below, while the plain one is already shown.
            if (hidden) UiSetupEntryAnim(b, 1, 0, 0, 2, 128, -128, 100);
        };
        // The order of creation is the order in which the buttons are searched, so these two calls
        // decide which one Space meets first.
        make(hiddenFirst);
        make(!hiddenFirst);
        t->step(8);
        const double music = Cfg(*t).audio.musicLevel, sound = Cfg(*t).audio.soundLevel;
        TapKey(t, engine::key::Space);
        // The sound level stays in both cases: a hidden button does not act when it is met first,
        // and the search does not go on to it after the shown one.
        EXPECT_EQ(Cfg(*t).audio.soundLevel, sound);
        // The music changes only with the shown button first. A hidden one in front ends the
        // search, so the shown one behind it is not reached.
        EXPECT_EQ(Cfg(*t).audio.musicLevel != music, !hiddenFirst);
    }
}

TEST(TouchLook, AnOutfitAdButtonWithoutAVideoIsInactiveAndIgnoresTaps) {
    TestGame t(TestStart::Direct(Room::Start, "mobile").atRoomSize());
    t->step(1);
    MobileButton& b = t->create<MobileButton>(400, 300);
    b.mid = "skinAd";
    b.cid = "santa";
    // The test does not touch the active flag. The button clears it in its own frames, since no
    // video is ready, so it has to be stepped before the check.
    t->step(8);
    EXPECT_FALSE(b.active);
    EXPECT_EQ(b.icon, 18);
    ClickAt(t, 400, 300);
    EXPECT_EQ(Logged(t, "Service: AdsShowRewarded"), 0);
}

TEST(TouchLook, ALookTableGivesEachKeyItsIconScaleAndPlate) {
    struct Case {
        const char* mid;
        int icon;
        double targetScale;
        const char* bg;  // "" none
    };
    const Case cases[] = {
        {"restart", 1, 0.8, "sprite_mobile_button_bg"},  {"exit", 2, 0.7, ""},
        {"back", 2, 0.9, "sprite_mobile_button_bg"},     {"settings", 4, 0.9, "sprite_mobile_button_bg"},
        {"musictoggle", 9, 0.7, "sprite_pig_damage_bg"}, {"familySafe", 14, 0.7, "sprite_pig_damage_bg"},
    };
    TestGame t(TestStart::Direct(Room::Config, "mobile"));
    t->step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid);
        MobileButton& b = t->create<MobileButton>(0, 0);
        b.mid = c.mid;
        // This button begins with a scale of 1 and still has to end at the 0.9 of its row.
        if (std::string(c.mid) == "back") b.targetScale = 1;
        t->step(2);
        EXPECT_EQ(b.icon, c.icon);
        EXPECT_DOUBLE_EQ(b.targetScale, c.targetScale);
        // An empty name means no plate, which the button holds as -1.
        EXPECT_EQ(b.bg, *c.bg ? t->sprites().find(c.bg) : -1);
        EXPECT_TRUE(b.visible);
    }
}

TEST(TouchHide, AnUnhookedButtonGoesAtOnceAndAHookedOneSlidesBackFirst) {
    TestGame t(TestStart::Direct(Room::Config, "mobile"));
    t->step(1);
    MobileButton& loose = t->create<MobileButton>(50, 50);
    MobileButton& hooked = t->create<MobileButton>(0, 0);
    UiSetupEntryAnim(hooked, 1, 0, 0, 2, 128, -128);
    // The hooked button needs time to reach its place first; otherwise there would be no way back
    // for it to slide.
    t->step(40);
    // Handles are taken while both buttons live, because the references are of no use once the
    // buttons are destroyed.
    const engine::Handle looseH = loose.handle(), hookedH = hooked.handle();
    loose.hide = hooked.hide = true;
    t->step(1);
    EXPECT_FALSE(t->exists(looseH));
    EXPECT_TRUE(t->exists(hookedH));
    EXPECT_TRUE(t.stepUntil([&] { return !t->exists(hookedH); }, 120, "the hooked button back at its entry offset"));
}

TEST(Popup, SlidesInFadesAndGoesWithItsButtons) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "sent away on its way in" : "sent away in place");
        TestGame t(TestStart::Direct(Room::Config, "mobile"));
        t->step(1);
        MenuPopup& p = t->create<MenuPopup>(0, 0);
        MobileButton& b = t->create<MobileButton>(0, 0);
        // A button listed here belongs to the popup and has to go when the popup goes.
        p.subItems.push_back(b.handle());
        const double hideAt = p.yOffHide;
        t->step(1);
        // One frame adds 0.05 to the dark background and takes 15 percent off the offset. The full
        // 0.7 is therefore reached after 14 frames.
        EXPECT_NEAR(p.bgAlpha, 0.05, 1e-9);
        EXPECT_NEAR(p.yOff, hideAt * 0.85, 1e-6);
        if (!early) {
            ASSERT_TRUE(t.stepUntil([&] { return p.inPosition; }, 60, "the popup in place"));
            EXPECT_EQ(p.shake, 25);
            EXPECT_NEAR(p.bgAlpha, 0.7, 1e-9);
            // The popup makes itself the menu of its button by the time it has arrived.
            EXPECT_EQ(b.menu, p.handle());
        } else {
            // Four frames in all, so the popup is still on its way and its background has only
            // reached about 0.2 when it is sent back.
            t->step(3);
        }
        const engine::Handle ph = p.handle(), bh = b.handle();
        p.hide = true;
        const double alpha = p.bgAlpha;
        t->step(1);
        // The background fades by the same 0.05 a frame, whatever value it had reached, and stops
        // at 0.
        EXPECT_NEAR(p.bgAlpha, std::max(0.0, alpha - 0.05), 1e-9);
        ASSERT_TRUE(t.stepUntil([&] { return !t->exists(ph); }, 120, "the popup gone"));
        EXPECT_FALSE(t->exists(bh));
    }
}

TEST(TouchScreens, DrawTheirButtonsOnTheirPlates) {
    TestGame t(TestStart::Direct(Room::Start, "mobile").atRoomSize());
    ASSERT_TRUE(t.stepUntil([&] { return MenuItemFind(*t, "gameSelect") != nullptr; }, 10, "the title's buttons"));
    t->step(80);
    MenuItem* start = MenuItemFind(*t, "gameSelect");
    auto* music = static_cast<MobileButton*>(MenuItemFind(*t, "musictoggle"));
    ASSERT_TRUE(start && music);
    const engine::View& v = t->view();
    // The sum of the three colour channels, from 0 for black to 765 for white; above 700 is close
    // to white.
    auto brightness = [&](double x, double y) {
        const auto p = t->renderer().readPixel(int(v.toScreenX(x)), int(v.toScreenY(y)));
        return p.r + p.g + p.b;
    };
    // The start plate's pink left of its play sign; the sign's white at its middle.
    const auto plate = t->renderer().readPixel(int(v.toScreenX(start->x - 32)), int(v.toScreenY(start->y)));
    EXPECT_GT(plate.r, 220);
    EXPECT_LT(plate.g, 190);
    EXPECT_GT(brightness(start->x, start->y), 700);
    // The dark stem of the music note, at full opacity while on and at half while off.
    const double sx = music->x - 4 * 0.56, sy = music->y - 10 * 0.56;
    // Only the flag that the drawing reads is set, without a press, so the music setting stays out
    // of the check.
    music->on = true;
    t->step(1);
    const int on = brightness(sx, sy);
    music->on = false;
    t->step(1);
    const int off = brightness(sx, sy);
    EXPECT_LT(on, 200);
    // At half opacity the lighter plate shows through the dark stem, so the same pixel gets
    // brighter when the music is off.
    EXPECT_GT(off, on + 150);
}

TEST(ImageChooser, ALeftHalfPressStepsBackAndARightPressAlwaysDoes) {
    struct Case {
        const char* what;
        double dx;  // from the chooser's middle
        int button;
        int actopt;  // after the press, from option 1 of 3
    };
    const Case cases[] = {
        {"left half", -30, 1, 0}, {"right half", 30, 1, 2}, {"right button on the right half", 30, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Config, "steam").atRoomSize());
        t->step(1);
        SettingsMenu& menu = t->create<SettingsMenu>(0, 0);  // a table that steps options
        MenuImageSelect& chooser = t->create<MenuImageSelect>(0, 0);
        // The sprite gives the chooser its width, and without a width there are no halves to
        // press.
        chooser.sprite = t->sprites().find("sprite_mobile_buttons");
        chooser.mid = "chooser";
        chooser.active = true;
        chooser.menu = menu.handle();
        menu.items.push_back(chooser.handle());
        for (const char* id : {"a", "b", "c"}) MenuItemAddOption(chooser, MenuCreateSimpleOption(id, id, id));
        chooser.actopt = 1;
        t->step(3);
        ASSERT_TRUE(chooser.visible);
        // A width of 96 makes each half 48, so the clicks at 30 to either side fall inside the
        // chooser and clearly in one half.
        EXPECT_EQ(chooser.width, 96);
        ClickAt(t, chooser.x + c.dx, chooser.y, c.button);
        // From option 1, the left half goes to 0 and the right half to 2. The right button goes to
        // 0 even on the right half, because the button outranks the side.
        EXPECT_EQ(chooser.actopt, c.actopt);
    }
}

TEST(Cards, ClicksWaitThirtyFramesAndSelectionMovesWithWrap) {
    TestGame t(TestStart::Direct(Room::Config, "steam").atRoomSize());
    t->step(1);
    std::vector<InterfaceItem*> cards;
    int clicked = 0, selectedCalls = 0;
    for (int k = 0; k < 3; ++k) {
        // The cards stand 250 apart, at 300, 550 and 800, so a click at 300 can only meet the
        // first.
        InterfaceItem& c = t->create<InterfaceItem>(300 + 250 * k, 300);
        c.index = k;
        c.clickCallback = [&clicked](InterfaceItem&) { ++clicked; };
        c.selectCallback = [&selectedCalls](InterfaceItem&) { ++selectedCalls; };
        cards.push_back(&c);
    }
    ClickAt(t, 300, 300);  // frames 2 to 4 of the card's life
    EXPECT_EQ(clicked, 0);
    t->step(30);
    ClickAt(t, 300, 300);
    EXPECT_EQ(clicked, 1);
    ClickAt(t, 300, 360);  // below the card's 60 px
    EXPECT_EQ(clicked, 1);
    // The cast relies on the test game running with the local store, which lets the overlay be
    // switched by hand.
    auto& store = static_cast<platform::LocalStore&>(*t->services.store);
    store.setInitialised(true);
    store.setOverlayOpen(true);  // input waits while an overlay covers the game
    ClickAt(t, 300, 300);
    EXPECT_EQ(clicked, 1);
    store.setOverlayOpen(false);

    const engine::TypeRef card = engine::TypeOf<InterfaceItem>();
    const int clicks = Played(t, "snd_click");
    // With no card selected the walk starts at index 0, so a step of -1 wraps to index 2. The step
    // of 1 after it wraps from 2 to 0.
    MoveBetweenItems(*t, card, -1);  // from none (0) back past the first: the last
    EXPECT_TRUE(cards[2]->selected);
    EXPECT_EQ(selectedCalls, 1);
    MoveBetweenItems(*t, card, 1);
    EXPECT_TRUE(cards[0]->selected);
    EXPECT_FALSE(cards[2]->selected);
    EXPECT_EQ(selectedCalls, 2);
    EXPECT_EQ(Played(t, "snd_click"), clicks + 2);
    MoveBetweenItems(*t, card, 0);
    EXPECT_TRUE(cards[0]->selected);
    EXPECT_EQ(selectedCalls, 2) << "step 0 reselects without the callback";
    EXPECT_EQ(Played(t, "snd_click"), clicks + 2) << "and without a sound";
}

TEST(ImageChooser, ALockedOptionFloatsAnAdButtonOnTouchAndALevelChoiceTakesItAway) {
    for (const char* edition : {"mobile", "steam"}) {
        SCOPED_TRACE(edition);
        TestGame t(TestStart::Direct(Room::Start, edition));
        t->step(1);
        MainMenu& main = t->create<MainMenu>(0, 0);
        MenuImageSelect& levels = t->create<MenuImageSelect>(0, 0);
        levels.mid = "levelSelect";
        levels.active = true;
        levels.menu = main.handle();
        const int art = t->sprites().find("sprite_mobile_buttons");
        MenuItemAddOption(levels, MenuCreateImageOption("levelForest", "forest", "levelForest", art, 0));
        // Locked without a progress lock: the ad road is offered whether or not a video waits.
        MenuItemAddOption(levels, MenuCreateImageOption("levelCity", "city", "levelCity", art, 1, true));
        // Choosing the locked option by index is what floats the button; merely having a locked
        // option in the list does not.
        MenuItemSelectOptionByIndex(levels, 1);
        EXPECT_TRUE(levels.locked);
        EXPECT_EQ(levels.imageIndex, 1);
        const bool touch = std::string(edition) == "mobile";
        // Both editions lock the option, but only the touch one offers a button for it. The button
        // carries the option's id, so that its press knows which level to unlock.
        ASSERT_EQ(t->count<BuyButton>(), touch ? 1 : 0);
        if (touch) {
            EXPECT_EQ(t->first<BuyButton>()->cid, "levelCity");
            EXPECT_EQ(t->first<BuyButton>()->mid, "adUnlock");
        }
        // The saved level is set to the city first, so that the change to the forest can be seen.
        Cfg(*t).choice.level = Level::City;
        // From index 1 of two options a step of 1 wraps to 0. The forest is not locked, so the
        // choice is saved and the floating button goes.
        MenuToggletItem(*t, &main, levels, 1);  // on to the forest
        EXPECT_EQ(Cfg(*t).choice.level, Level::Forest);
        EXPECT_FALSE(levels.locked);
        EXPECT_EQ(t->count<BuyButton>(), 0);
    }
}
