// The main, settings, pause and game-over screens: a player's journeys through them by
// keyboard, pad, mouse and touch, the rows each edition and room gets, and what the game-over
// screen sets up around itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/ini.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/particles.h"
#include "game/base/GameControl.h"
#include "game/base/sound.h"
#include "game/director/fight.h"
#include "game/director/fight_links.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/fighter/input_translation.h"
#include "game/interface/GameOverScore.h"
#include "game/interface/StatsDisplay.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"
#include "game/shell/game_state.h"
#include "game/shell/screen.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::LogCount;
using testing_support::ClickAt;
using testing_support::TapAt;
using testing_support::TapKey;
using testing_support::TapPad;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// The journey tests loop over all four values with a new TestGame for each. Keyboard and Pad walk
// the highlight from row to row, while Mouse and Touch press a row where it stands, so helpers
// split on that pair.
enum class By { Keyboard, Pad, Mouse, Touch };
const char* Name(By by) {
    // Touch is covered by the default, so each path returns a name. A fifth value of By would be
    // traced as "touch" until it has a case of its own.
    switch (by) {
        case By::Keyboard: return "keyboard";
        case By::Pad: return "pad";
        case By::Mouse: return "mouse";
        default: return "touch";
    }
}

// A press at a room point: the mouse's left (or right) button, or the first finger.
void PressAt(TestGame& t, By by, double x, double y, int button = 1) {
    // The button number matters to the mouse alone; a touch drops it, which is why SetOption can
    // only go forward by finger.
    if (by == By::Touch)
        TapAt(t, x, y);
    else
        ClickAt(t, x, y, button);
}

// The middle of a text item's box.
void PressItem(TestGame& t, By by, const MenuItem& i, int button = 1) {
    // x and y are the box's top left corner here: an item at x 100 with ww 200 is pressed at 200.
    // The touch interface's own buttons are pressed through PressAt at their bare x and y instead.
    PressAt(t, by, i.x + i.ww / 2, i.y + i.hh / 2, button);
}

// Whatever is not the pad goes to the keyboard, Mouse and Touch included, so a caller with a
// pointer has to branch off before it gets here or to Confirm.
void Down(TestGame& t, By by) { by == By::Pad ? TapPad(t, engine::pad::PadDown) : TapKey(t, engine::key::Down); }
void Confirm(TestGame& t, By by) { by == By::Pad ? TapPad(t, engine::pad::Face1) : TapKey(t, engine::key::Enter); }

// Goes through the menu's handles in list order and skips one that no longer leads to a MenuItem.
// Null means that no row holds the highlight, which is how the settings screen opens, so check
// before reading through the result where that can happen.
MenuItem* Active(Menu& m) {
    for (engine::Handle h : m.items)
        if (MenuItem* i = m.world().get<MenuItem>(h); i && i->active) return i;
    return nullptr;
}

// Takes the row `mid` of a text screen: by keys, Down until it holds the highlight, then
// confirm; by pointer, a press on it.
void Take(TestGame& t, By by, Menu& m, const std::string& mid) {
    MenuItem* row = MenuItemFind(*t, mid);
    // A fatal assertion in a helper returns from the helper only. The calling test runs on, so its
    // own checks after the call still have to hold up.
    ASSERT_NE(row, nullptr) << mid;
    if (by == By::Mouse || by == By::Touch) {
        PressItem(t, by, *row);
        return;
    }
    // Twelve presses are more than one full round of the longest list here, the nine settings
    // rows. The limit turns a row that can't be reached into a failed assertion instead of an
    // endless loop.
    for (int n = 0; n < 12 && Active(m) != row; ++n) Down(t, by);
    ASSERT_EQ(Active(m), row) << mid << " never took the highlight";
    Confirm(t, by);
}

// Moves an option row to the option `to`: keys step it left or right; the mouse's right
// button steps back; a finger only forward, round the end.
void SetOption(TestGame& t, By by, Menu& m, const std::string& mid, int to) {
    MenuItem* row = MenuItemFind(*t, mid);
    ASSERT_NE(row, nullptr) << mid;
    const int n = static_cast<int>(row->options.size());
    if (by == By::Keyboard || by == By::Pad) {
        for (int k = 0; k < 12 && Active(m) != row; ++k) Down(t, by);
        ASSERT_EQ(Active(m), row);
    }
    // The option is read again before each press, so the direction follows the row's real state. A
    // finger going from option 10 to option 3 on a row of 11 wraps to 0 and needs four presses;
    // the worst case is n - 1, well inside 2 * n.
    for (int k = 0; k < 2 * n && row->actopt != to; ++k) {
        const bool back = row->actopt > to;
        switch (by) {
            case By::Keyboard: TapKey(t, back ? engine::key::Left : engine::key::Right); break;
            case By::Pad: TapPad(t, back ? engine::pad::PadLeft : engine::pad::PadRight); break;
            case By::Mouse: PressItem(t, by, *row, back ? 3 : 1); break;
            case By::Touch: PressItem(t, by, *row); break;
        }
    }
    EXPECT_EQ(row->actopt, to) << mid;
}

// Opens the save file afresh instead of asking Config, so a match proves the value was written out
// and not just changed in memory. The -1 passed along is a number that no caller expects.
double SavedReal(TestGame& t, const char* section, const char* key) {
    engine::IniFile ini(t->files());
    ini.open(kSaveFile);
    const double v = ini.readReal(section, key, -1);
    ini.close();
    return v;
}

// Keeps the order of the menu's list, so comparing the result checks the order of the rows as well
// as which ones exist. Touch buttons are not in that list and have to be looked up with
// MenuItemFind.
std::vector<std::string> Rows(engine::World& w, const Menu& m) {
    std::vector<std::string> out;
    for (engine::Handle h : m.items)
        if (MenuItem* i = w.get<MenuItem>(h)) out.push_back(i->mid);
    return out;
}

// The title with its main menu up and slid in.
void Title(TestGame& t) {
    ASSERT_TRUE(t.stepUntil([&] { return t->count<MainMenu>() == 1; }, 30, "the main menu"));
    // The pointer tests aim at positions read from the menu, so it should have come to rest before
    // they press.
    t->step(40);
}

}  // namespace

TEST(ScreensJourney, TitleToSettingsMusicToThirtyAndBackByEveryInput) {
    for (By by : {By::Keyboard, By::Pad, By::Mouse, By::Touch}) {
        SCOPED_TRACE(Name(by));
        TestGame t(TestStart::Direct(Room::Start, "steam").atRoomSize());
        t->input().injectPadConnected(0, true);
        Title(t);
        // This reference is good only while the title menu lives. Taking "settings" removes that
        // menu, so nothing below that step may use it; the way back brings up a new one.
        MainMenu& main = *t->first<MainMenu>();
        ASSERT_EQ(Rows(*t, main), (std::vector<std::string>{"gameSelect", "settings", "quit"}));
        ASSERT_EQ(Active(main)->mid, "gameSelect");
        // The main menu shows one item at a time: leaf to "settings" and take it.
        if (by == By::Mouse || by == By::Touch)
            PressAt(t, by, main.arrows[1].x, main.arrows[1].y);
        else
            Down(t, by);
        // Both routes must land on the same row: the second arrow, which sits below the item, does
        // what Down does.
        ASSERT_EQ(Active(main)->mid, "settings");
        EXPECT_TRUE(MenuItemFind(*t, "settings")->visible);
        EXPECT_FALSE(MenuItemFind(*t, "gameSelect")->visible);
        if (by == By::Mouse || by == By::Touch)
            PressItem(t, by, *Active(main));
        else
            Confirm(t, by);
        ASSERT_EQ(t->count<SettingsMenu>(), 1);
        EXPECT_EQ(t->count<MainMenu>(), 0);
        SettingsMenu& settings = *t->first<SettingsMenu>();
        t->step(12);  // past the screen's ignored first frames

        // Guards the steps below: if the level already stood at option 3, SetOption would press
        // nothing and the checks would pass without any input having worked.
        ASSERT_NE(SoundLevelOption(Cfg(*t).audio.musicLevel), 3);
        SetOption(t, by, settings, "music", 3);
        // Option 3 stands for three tenths. The same change is checked in Config, in the save file
        // and in the row's label, and the file is read before leaving the screen, so the save
        // can't be waiting for "back".
        EXPECT_DOUBLE_EQ(Cfg(*t).audio.musicLevel, 0.3);
        EXPECT_DOUBLE_EQ(SavedReal(t, "settings", "musicLevel"), 0.3);
        EXPECT_NE(MenuItemFind(*t, "music")->fullText.find("30%"), std::string::npos);

        Take(t, by, settings, "back");
        EXPECT_EQ(t->count<SettingsMenu>(), 0);
        ASSERT_EQ(t->count<MainMenu>(), 1);
        EXPECT_EQ(t->roomName(), "RoomStart");
    }
}

TEST(ScreensJourney, PauseResumeDeathFightAgainThenRetreatByEveryInput) {
    for (By by : {By::Keyboard, By::Pad, By::Mouse, By::Touch}) {
        SCOPED_TRACE(Name(by));
        // The touch row plays the touch interface; the others the desktop's text screens.
        TestGame t(TestStart::Direct(Room::Game, by == By::Touch ? "mobile" : "steam").atRoomSize());
        engine::World& w = *t;
        // The sign-in offer answered twice already: a death goes straight to the game-over screen.
        Cfg(w).services.gpsAskTimes = 2;
        t->input().injectPadConnected(0, true);
        t->step(1);
        GamePadInitCheck(Cfg(w));
        t->step(Player::kInputDelay + 2);
        ASSERT_NE(w.first<Player>(), nullptr);

        // Pause: P, the pad's Start, or the HUD's pause button (the desktop has none: P).
        if (by == By::Pad) {
            TapPad(t, engine::pad::Start);
        } else if (by == By::Touch) {
            // Looked up in the whole world, since the button belongs to the HUD and no pause menu
            // exists yet.
            const MenuItem* button = MenuItemFind(w, "pause");
            ASSERT_NE(button, nullptr);
            PressAt(t, by, button->x, button->y);
        } else {
            TapKey(t, 'P');
        }
        ASSERT_TRUE(G(w).pause);
        ASSERT_EQ(w.count<PauseMenu>(), 1);
        t->step(12);
        if (by == By::Touch) {
            // The predicate runs from the first frame on, when the button may not exist yet, so it
            // tests for null before reading visible.
            ASSERT_TRUE(t.stepUntil([&] { return MenuItemFind(w, "start") && MenuItemFind(w, "start")->visible; }, 60,
                                    "the resume button"));
            t->step(10);
            PressAt(t, by, MenuItemFind(w, "start")->x, MenuItemFind(w, "start")->y);
        } else {
            EXPECT_EQ(Active(*w.first<PauseMenu>())->mid, "start");
            Take(t, by, *w.first<PauseMenu>(), "start");
        }
        EXPECT_FALSE(G(w).pause);
        EXPECT_EQ(w.count<PauseMenu>(), 0);

        // The order matters: "start" restarts the fight in the same room and so allows a second
        // death, while "back" leaves for the title and has to come last.
        for (const char* leave : {"start", "back"}) {
            SCOPED_TRACE(leave);
            // Fetched again on each pass, because the restart between the two deaths sets up a
            // fresh fight and an older pointer must not be carried over.
            Player* pig = w.first<Player>();
            ASSERT_NE(pig, nullptr);
            PlayerDies(*pig);
            ASSERT_TRUE(t.stepUntil([&] { return w.count<GameOverMenu>() == 1; }, 120, "the game-over screen"));
            EXPECT_EQ(w.count<GameOverScore>(), 1);
            if (by == By::Touch) {
                ASSERT_TRUE(t.stepUntil([&] { return MenuItemFind(w, leave) != nullptr; }, 5, "its buttons"));
                t->step(70);  // the leave button answers from frame 60
                PressAt(t, by, MenuItemFind(w, leave)->x, MenuItemFind(w, leave)->y);
            } else {
                t->step(12);
                Take(t, by, *w.first<GameOverMenu>(), leave);
            }
            // Made into a string so that the text is compared; == on two const char pointers would
            // compare addresses.
            if (std::string(leave) == "start") {
                ASSERT_TRUE(t.stepUntil([&] { return GameStateIs(w, GameState::Running); }, 30, "a fresh fight"));
                EXPECT_EQ(w.count<GameOverMenu>(), 0);
                EXPECT_EQ(w.count<GameOverScore>(), 0);
                EXPECT_EQ(w.roomName(), "RoomGame");
                t->step(Player::kInputDelay + 2);
            } else {
                EXPECT_TRUE(t.stepUntilRoom("RoomStart", 10));
            }
        }
        // One death for each way of leaving. Reading 2 from the save file shows that the restart
        // in between kept the running total.
        EXPECT_DOUBLE_EQ(SavedReal(t, "stats", "totalDeaths"), 2);
    }
}

TEST(SettingsMenu, RowsByEditionEachOpeningOnTheValueInForce) {
    struct Case {
        const char* edition;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> all{"display", "vsync", "gamepad", "music", "sound",
                                       "blood", "screenshake", "tutorial", "back"};
    // Two editions have all nine rows, the third lacks display and vsync and keeps seven, and the
    // last also lacks gamepad and keeps six. The checks further down pick their rows by these
    // facts.
    const Case cases[] = {
        {"steam", all},
        {"default", all},
        {"morrowmill", {"gamepad", "music", "sound", "blood", "screenshake", "tutorial", "back"}},
        {"lumbrix", {"music", "sound", "blood", "screenshake", "tutorial", "back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        TestGame t(TestStart::Direct(Room::Start, c.edition));
        t->step(1);
        Config& cfg = Cfg(*t);
        // All values are set before the menu is created, as the rows must open on what is already
        // in force. The music level lies a hair off a tenth on purpose of the check: 0.30000001
        // must still read as 30%.
        cfg.window.fullScreen = true;
        cfg.window.vsync = VSync::Off;
        cfg.choice.padScheme0 = "shoulders + AB";
        cfg.audio.musicLevel = 0.30000001;
        cfg.audio.soundLevel = 0;
        cfg.rules.familySafe = true;
        cfg.rules.cfgShakeEnabled = false;
        SettingsMenu& s = t->create<SettingsMenu>(0, 0);
        EXPECT_EQ(Rows(*t, s), c.rows);
        EXPECT_EQ(s.parent, engine::TypeOf<MainMenu>());
        EXPECT_EQ(Active(s), nullptr) << "no row is highlighted at opening";
        t->step(1);
        // Gives "(none)" for a missing row, so the failure prints as a wrong text rather than
        // ending in a null pointer.
        auto shown = [&](const char* mid) {
            MenuItem* i = MenuItemFind(*t, mid);
            return i ? i->fullText : std::string("(none)");
        };
        if (c.rows.front() == "display") {
            EXPECT_EQ(shown("display"), "DISPLAY: FULL");
            EXPECT_EQ(shown("vsync"), "VSYNC: OFF");
        }
        // More than six rows serves as the test for a gamepad row: nine and seven have it, six
        // does not. A new edition with a different mix of rows would need another condition.
        if (c.rows.size() > 6) {
            EXPECT_EQ(shown("gamepad"), "GAMEPAD: SHOULDERS + AB");
        }
        EXPECT_NE(shown("music").find("30%"), std::string::npos) << shown("music");
        EXPECT_NE(shown("sound").find("OFF"), std::string::npos) << shown("sound");
        // The blood row shows the opposite of the setting behind it: familySafe is true here, so
        // the label ends in OFF.
        EXPECT_NE(shown("blood").find(": OFF"), std::string::npos) << shown("blood");
        EXPECT_NE(shown("screenshake").find(": OFF"), std::string::npos);
        for (const std::string& mid : c.rows) {
            const MenuItem* i = MenuItemFind(*t, mid);
            EXPECT_DOUBLE_EQ(i->scale, mid == "back" ? 0.5 : 0.6) << mid;
        }
    }
}

TEST(SettingsMenu, BloodWhileFamilySafeTurnsItOffAndShowsOn) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    t->step(1);
    FamilySafeSet(*t, true);
    SettingsMenu& s = t->create<SettingsMenu>(0, 0);
    MenuItem& blood = *MenuItemFind(*t, "blood");
    // The row is toggled by a direct call, with no key or pointer involved, so the highlight that
    // input would have given it is set by hand first.
    blood.active = true;
    MenuToggletItem(*t, &s, blood);
    t->step(1);
    EXPECT_FALSE(Cfg(*t).rules.familySafe);
    // Compares the last two letters only. A label still ending in "OFF" would give "FF" and fail.
    EXPECT_EQ(blood.fullText.substr(blood.fullText.size() - 2), "ON");
}

TEST(SoundRows, ALevelReadBackShowsTheSameTenthOnPauseAndSettings) {
    struct Case {
        double saved;
        const char* shown;
    };
    for (const Case& c : {Case{0.3, "30%"}, Case{0, "OFF"}, Case{1, "100%"}}) {
        SCOPED_TRACE(c.shown);
        TestGame t(TestStart::Direct(Room::Game, "steam"));
        t->step(1);
        Cfg(*t).audio.musicLevel = c.saved;
        SaveSettings(*t);
        // The level goes out to the save file and comes back through the restart, so both screens
        // start from a value that was read, not the one assigned above. The comparison below
        // allows 1e-6 for what the trip may change.
        t.restart();
        t->step(1);
        ASSERT_NEAR(Cfg(*t).audio.musicLevel, c.saved, 1e-6);
        TapKey(t, 'P');
        t->step(3);
        const std::string pause = MenuItemFind(*t, "music")->fullText;
        // Closes the pause screen before the settings screen is made. Both have a row called
        // "music" and MenuItemFind searches by that name, so only one of them should be up at each
        // reading.
        TapKey(t, 'P');
        t->create<SettingsMenu>(0, 0);
        t->step(1);
        const std::string settings = MenuItemFind(*t, "music")->fullText;
        EXPECT_NE(pause.find(c.shown), std::string::npos) << pause;
        EXPECT_EQ(pause, settings);
    }
}

TEST(PauseMenu, RowsByRoomAndModeAndAStatisticsPanelInTheFight) {
    struct Case {
        Room room;
        Mode mode;
        std::vector<std::string> rows;
        bool panel;
    };
    // Classic has the full list, OneHp drops "tutorial", and the ball room also drops "restart"
    // and has no statistics panel.
    const Case cases[] = {
        {Room::Game, Mode::Classic, {"start", "restart", "tutorial", "music", "sound", "back"}, true},
        {Room::Game, Mode::OneHp, {"start", "restart", "music", "sound", "back"}, true},
        {Room::VolleyBall, Mode::WolfBall, {"start", "music", "sound", "back"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindText(c.mode));
        TestGame t(TestStart::Direct(c.room, "steam"));
        t->step(1);
        // Set before the menu is created, since the rows it builds two frames later depend on the
        // mode.
        Cfg(*t).choice.mode = c.mode;
        PauseMenu& p = t->create<PauseMenu>(0, 0);
        EXPECT_TRUE(p.items.empty()) << "its rows come two frames later";
        t->step(2);
        EXPECT_EQ(Rows(*t, p), c.rows);
        ASSERT_NE(Active(p), nullptr);
        EXPECT_EQ(Active(p)->mid, "start");
        EXPECT_EQ(t->count<StatsDisplay>(), c.panel ? 1 : 0);
        // The panel is a separate instance, so the test also checks that it goes within a frame of
        // its menu.
        p.destroy();
        t->step(1);
        EXPECT_EQ(t->count<StatsDisplay>(), 0);
    }
}

TEST(GameOverMenu, OpensWithTheCounterTheBannerTheCursorAndThePanel) {
    struct Case {
        const char* edition;
        bool touch;
        int pageEvents;
    };
    for (const Case& c : {Case{"steam", false, 0}, Case{"vistra", true, 1}}) {
        SCOPED_TRACE(c.edition);
        TestGame t(TestStart::Direct(Room::Game, c.edition));
        engine::World& w = *t;
        t->step(2);
        // The two scores differ, 42 against 50, so a mix-up between kills and best would show. The
        // cursor is hidden just before the menu is made, so finding it shown afterwards is the
        // menu's doing.
        G(w).kills = 42;
        G(w).totalDeaths = 6;
        BestScoreSet(w, BestScoreKey(w), 50);
        MouseCursorUpdate(w, false);
        GameOverMenu& m = w.create<GameOverMenu>(0, 0);
        GameOverScore* score = w.first<GameOverScore>();
        ASSERT_NE(score, nullptr);
        EXPECT_DOUBLE_EQ(score->x, w.roomWidth() / 2.0);
        // The counter starts 512 above the top edge of the view.
        EXPECT_DOUBLE_EQ(score->y, ViewOf(w).top - 512);
        EXPECT_EQ(score->kills, 42);
        EXPECT_DOUBLE_EQ(score->best, 50);
        EXPECT_FALSE(Cfg(w).ads.bannerHidden) << "past five deaths the banner may show";
        EXPECT_TRUE(MouseCursorShown(w));
        // These two checks depend on the step between them: creating the menu leaves the health
        // display on, and the menu's first frame turns it off.
        EXPECT_TRUE(w.first<GameUI>()->drawHealth);
        t->step(1);
        EXPECT_FALSE(w.first<GameUI>()->drawHealth);
        const std::vector<std::string>& sent = Game::Of(w).services.portal->sentEvents();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "gameOver"), c.pageEvents);
        EXPECT_EQ(w.count<StatsDisplay>(), 1);
        if (c.touch) {
            // The touch form leaves the menu's own list empty, yet its "start" button exists in
            // the world, so Rows and Active are of no use for it.
            EXPECT_TRUE(m.items.empty());
            EXPECT_NE(MenuItemFind(w, "start"), nullptr);
        } else {
            EXPECT_EQ(Rows(w, m), (std::vector<std::string>{"start", "back"}));
            EXPECT_EQ(Active(m)->mid, "start");
        }
    }
}

TEST(GameOverMenu, TheTextFormFightsAgainOnTheFirstEnterAndTheTouchFormWaitsThirtyFrames) {
    struct Case {
        const char* edition;
        int firstFrame;  // of the menu's life, from which Enter fights again
    };
    for (const Case& c : {Case{"steam", 11}, Case{"mobile", 31}}) {
        SCOPED_TRACE(c.edition);
        TestGame t(TestStart::Direct(Room::Game, c.edition));
        engine::World& w = *t;
        t->step(2);
        w.create<GameOverMenu>(0, 0);
        // Enter goes down on odd frames and up on even ones, so each press is a new one. The frame
        // count stops at the press that ended the menu. For 11 the accepted range is 10 to 23, for
        // 31 it is 30 to 43; the cap of 60 ends the loop if no press works.
        int frame = 0;
        // Enter is held down a frame and let go, again and again, until the fight restarts.
        while (w.count<GameOverMenu>() == 1 && frame < 60) {
            t->input().injectKey(engine::key::Enter, true);
            t->step(1);
            t->input().injectKey(engine::key::Enter, false);
            frame += 1;
            if (w.count<GameOverMenu>() == 1) {
                t->step(1);
                frame += 1;
            }
        }
        EXPECT_EQ(w.count<GameOverMenu>(), 0) << "never fought again";
        EXPECT_GE(frame, c.firstFrame - 1);
        EXPECT_LE(frame, c.firstFrame + 12);
    }
}

TEST(GameOverMenu, TheReviveTakesTheMenuTheCounterAndThePanelAway) {
    TestGame t(TestStart::Direct(Room::Game, "default"));
    engine::World& w = *t;
    t->step(Player::kInputDelay + 2);
    Player& pig = *w.first<Player>();
    PlayerDies(pig);
    // Waits for the panel, so that the menu's helpers are all present before the revive; otherwise
    // their absence at the end would prove nothing.
    ASSERT_TRUE(t.stepUntil([&] { return w.count<StatsDisplay>() == 1; }, 60, "the game-over screen"));
    ASSERT_EQ(w.count<GameOverScore>(), 1);
    // The same Player is used from death to revive, so the reference taken at the start must stay
    // valid throughout.
    PlayerRevive(pig);
    t->step(1);
    EXPECT_EQ(w.count<GameOverMenu>(), 0);
    EXPECT_EQ(w.count<GameOverScore>(), 0);
    EXPECT_EQ(w.count<StatsDisplay>(), 0);
}

TEST(MainMenu, SetsItsWayBackShowsTheForestAndTheLogoAndF5StartsAClassicFight) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    engine::World& w = *t;
    Title(t);
    // City and OneHp differ from the forest and the classic mode checked below, so each of those
    // results has to come from the menu or the key.
    Cfg(w).choice.level = Level::City;
    Cfg(w).choice.mode = Mode::OneHp;
    for (MainMenu* m : w.all<MainMenu>()) m->destroy();
    // Cleared along with the old menus, so the value found after the next create can only have
    // been set by the new one.
    if (GameControl* gc = FindGameControl(w)) gc->lastMenu = nullptr;
    w.create<MainMenu>(0, 0);
    EXPECT_EQ(FindGameControl(w)->lastMenu, engine::TypeOf<MainMenu>());
    EXPECT_EQ(FindCamera(w)->ID, Level::Forest);
    EXPECT_EQ(Cfg(w).choice.level, Level::City) << "the forest is shown, not chosen";
    EXPECT_EQ(w.count<Logo>(), 1);
    // The function keys are numbered in a row, so F1 + 4 is F5.
    TapKey(t, engine::key::F1 + 4);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 5));
    EXPECT_EQ(Cfg(w).choice.mode, Mode::Classic);
    EXPECT_EQ(Cfg(w).choice.level, Level::City) << "on the level last chosen";
}

TEST(MainMenu, OneItemAtATimeAndTheArrowsWrapRoundTheList) {
    struct Case {
        const char* edition;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{"steam", {"gameSelect", "settings", "quit"}}, Case{"lumbrix", {"gameSelect", "settings"}}}) {
        SCOPED_TRACE(c.edition);
        TestGame t(TestStart::Direct(Room::Start, c.edition).atRoomSize());
        Title(t);
        MainMenu& m = *t->first<MainMenu>();
        ASSERT_EQ(Rows(*t, m), c.rows);
        const int n = static_cast<int>(c.rows.size());
        // Down through the list and round to the first; then the up arrow back to the last.
        for (int k = 1; k <= n; ++k) {
            TapKey(t, engine::key::Down);
            // The remainder brings the last press back to the start: with three rows the highlight
            // goes to 1, 2 and then 0, with two rows to 1 and then 0.
            EXPECT_EQ(Active(m)->mid, c.rows[static_cast<std::size_t>(k % n)]);
            int shown = 0;
            for (const std::string& mid : c.rows) shown += MenuItemFind(*t, mid)->visible;
            EXPECT_EQ(shown, 1);
        }
        t->step(40);  // slid in the rest of the way
        const ViewBox v = ViewOf(*t);
        EXPECT_NEAR(m.y, v.bottom() - 140, 0.5);
        EXPECT_DOUBLE_EQ(m.arrows[0].y, m.y - 25);
        EXPECT_DOUBLE_EQ(m.arrows[1].y, m.y + m.itemHeight + 20);
        // The loop above ended on the first row, so one press of the upper arrow has to wrap to
        // the last.
        PressAt(t, By::Mouse, m.arrows[0].x, m.arrows[0].y);
        EXPECT_TRUE(m.arrows[0].hovered);
        EXPECT_EQ(Active(m)->mid, c.rows.back());
        // A press just outside the arrow's 80 by 40 box does nothing.
        PressAt(t, By::Mouse, m.arrows[0].x + 41, m.arrows[0].y);
        // The box reaches 40 to either side of the arrow's centre, so 41 is one unit too far. A
        // hit would have moved the highlight up from the last row.
        EXPECT_EQ(Active(m)->mid, c.rows.back());
    }
}

TEST(MainMenu, TheTouchTitleHasNoTextItemsNoArrowsAndNoWayToSettings) {
    TestGame t(TestStart::Direct(Room::Start, "mobile").atRoomSize());
    Title(t);
    MainMenu& m = *t->first<MainMenu>();
    // The empty list is why Down has nothing to move through, although "gameSelect" can still be
    // found in the world as a button.
    EXPECT_TRUE(m.items.empty());
    EXPECT_NE(MenuItemFind(*t, "gameSelect"), nullptr) << "the start button";
    EXPECT_EQ(MenuItemFind(*t, "settings"), nullptr);
    // Down leafs through nothing.
    TapKey(t, engine::key::Down);
    EXPECT_EQ(t->count<SettingsMenu>(), 0);
    EXPECT_EQ(t->count<MainMenu>(), 1);
}
