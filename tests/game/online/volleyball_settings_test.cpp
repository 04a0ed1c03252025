// The match settings of the save's [ballmode], the settings and controls screens, the way
// through the volleyball screens, and two players on one machine.
#include <string>

#include "court_fixture.h"
#include "engine/core/input.h"
#include "engine/data/ini.h"
#include "game/base/GameControl.h"
#include "game/fighter/input_translation.h"
#include "game/interface/menus.h"
#include "game/online/BallModeMenu.h"
#include "game/online/PlayerSetupMenu.h"
#include "game/online/VolleyBallQuickMenu.h"
#include "game/progress/progress.h"
#include "game/shell/game_state.h"

namespace {

using namespace court;
using game::BallMode;
using game::MenuItem;
using testing_support::TapKey;

// Puts values into the save's [ballmode] section through the game's own file store. Call it before
// Enter(), because the match takes its settings from the save on the way in.
void WriteBallSection(TestGame& t, std::initializer_list<std::pair<const char*, const char*>> keys) {
    engine::IniFile ini(t->files());
    ini.open(game::kSaveFile);
    for (const auto& [k, v] : keys) ini.writeString("ballmode", k, v);
    ini.close();
}

double Saved(TestGame& t, const char* key) {
    engine::IniFile ini(t->files());
    ini.open(game::kSaveFile);
    // The fallback of -999 matches none of the expected values, so a missing key fails the
    // comparison.
    return ini.readReal("ballmode", key, -999);
}

TEST(VolleyballSettings, EachOptionRowSetsItsValueAndWritesTheWholeSection) {
    struct Case {
        const char* mid;
        int index;
        const char* key;
        double value;
    };
    // Each case names a row, the option index chosen in it, and the key and number that must end
    // up in the save. For example, index 3 of "maxscore" writes 9, and index 0 of "hits" writes
    // -1.
    const Case cases[] = {
        {"buttons", 1, "buttons", 1},  {"hp", 2, "playerHp", 3},     {"balls", 1, "balls", 2},
        {"maxscore", 3, "maxScore", 9}, {"maxscore", 1, "maxScore", 5}, {"size", 0, "ballSize", 0.7},
        {"gravity", 2, "ballGrav", 0.5}, {"hits", 1, "maxHits", 5},    {"hits", 0, "maxHits", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mid) + " " + std::to_string(c.index));
        TestGame t(Start());
        // No row in the cases sets maxSpeed, so its 30 must come through each change. The 7 for
        // maxHits must too, except in the two "hits" cases, which replace it.
        WriteBallSection(t, {{"maxSpeed", "30"}, {"maxHits", "7"}});
        ASSERT_TRUE(Enter(t));
        BallMode& m = Match(t);
        EXPECT_EQ(m.maxSpeed, 30);
        // A bare item stands in for a row of the settings screen; its mid and actopt are filled in
        // by hand, and no menu has to be open.
        MenuItem& row = t->create<MenuItem>(0, 0);
        row.mid = c.mid;
        row.actopt = c.index;
        game::BallConfigChange(row);
        EXPECT_DOUBLE_EQ(Saved(t, c.key), c.value);
        EXPECT_DOUBLE_EQ(Saved(t, "maxSpeed"), 30) << "a hand-written value survives every change";
        if (std::string(c.key) != "maxHits") {
            EXPECT_DOUBLE_EQ(Saved(t, "maxHits"), 7);
        }
        if (std::string(c.mid) == "hp") {
            EXPECT_EQ(Fighter(t, 0).hp, 3) << "health follows at once";
            EXPECT_EQ(Fighter(t, 1).hp, 3);
        }
        engine::IniFile ini(t->files());
        ini.open(game::kSaveFile);
        const std::string text = ini.text();
        std::size_t at = 0;
        // Each search starts where the previous key was found, so the keys must all be present and
        // in this order. The leading newline makes a key count only at the start of a line.
        for (const char* key : {"\nballGrav", "\nballSize", "\nmaxHits", "\nmaxSpeed", "\nmaxScore", "\nballs",
                                "\nplayerHp", "\nbuttons"}) {
            const std::size_t next = text.find(key, at);
            ASSERT_NE(next, std::string::npos) << key << " missing or out of order";
            at = next;
        }
    }
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    MenuItem& row = t->create<MenuItem>(0, 0);
    row.mid = "size";
    // The row has no option 7. The size stays at 0.9, but the section, which this save did not
    // have before, is written all the same.
    row.actopt = 7;
    game::BallConfigChange(row);
    EXPECT_DOUBLE_EQ(Match(t).ballSize, 0.9) << "an index no row has changes nothing";
    EXPECT_DOUBLE_EQ(Saved(t, "ballSize"), 0.9) << "and still writes the section";
}

TEST(VolleyballSettings, UnusableSavedValuesTakeTheirDefaultsAndLeaveTheFileAlone) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Each text is unusable for its own key: not a finite number, or outside the accepted range,
    // such as 3 balls or 4 health.
    const Case cases[] = {{"ballGrav", "nan"}, {"balls", "3"},  {"balls", "0"},       {"playerHp", "4"},
                          {"playerHp", "0"},  {"maxScore", "0"}, {"maxSpeed", "-2"},  {"ballSize", "0"},
                          {"ballSize", "inf"}, {"maxScore", "1e300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        TestGame t(Start());
        // The 7 is a usable neighbour that shows whether one bad key spoils the rest. In the
        // maxScore cases the second pair takes its place, which is why the check for 7 is skipped
        // there.
        WriteBallSection(t, {{"maxScore", "7"}, {c.key, c.text}});
        std::string before;
        {
            engine::IniFile ini(t->files());
            ini.open(game::kSaveFile);
            // Kept as text and not as a number, so that even a default written back over the bad
            // value would be noticed.
            before = ini.readString("ballmode", c.key, "");
        }
        ASSERT_TRUE(Enter(t));
        // A fresh BallSettings supplies the expected defaults, so a changed default does not have
        // to be repeated here.
        const game::BallSettings d;
        const game::BallSettings s = Match(t).current();
        const std::string key = c.key;
        if (key == "ballGrav") {
            EXPECT_DOUBLE_EQ(s.ballGrav, d.ballGrav);
        }
        if (key == "balls") {
            EXPECT_EQ(s.balls, d.balls);
        }
        if (key == "playerHp") {
            EXPECT_EQ(s.playerHp, d.playerHp);
        }
        if (key == "maxScore") {
            EXPECT_EQ(s.maxScore, d.maxScore);
        }
        if (key == "maxSpeed") {
            EXPECT_EQ(s.maxSpeed, d.maxSpeed);
        }
        if (key == "ballSize") {
            EXPECT_DOUBLE_EQ(s.ballSize, d.ballSize);
        }
        if (key != "maxScore") {
            EXPECT_EQ(s.maxScore, 7) << "the other values are kept";
        }
        EXPECT_EQ(testing_support::LogCount(*t, "BALLMODE: " + key), 1);
        engine::IniFile ini(t->files());
        ini.open(game::kSaveFile);
        EXPECT_EQ(ini.readString("ballmode", c.key, ""), before);
    }
}

TEST(VolleyballSettings, OpeningTheSettingsAppliesEveryRow) {
    TestGame t(Start());
    // Both values are usable in a match, but no row offers them. Opening the screen therefore
    // replaces them: 0.8 becomes the "large" 1.1, and 4 becomes the first score, 3.
    WriteBallSection(t, {{"ballSize", "0.8"}, {"maxScore", "4"}});
    game::Cfg(*t).choice.level = game::Level::PirateShip;
    ASSERT_TRUE(Enter(t));
    EXPECT_EQ(game::Cfg(*t).choice.levelSoft, game::Level::City);
    BallMode& m = Match(t);
    game::BallModeMenu& menu = t->create<game::BallModeMenu>(0, 0);
    EXPECT_TRUE(m.settings);
    // The court follows its row too, so just opening the screen moves the choice from City to
    // Forest.
    EXPECT_EQ(game::Cfg(*t).choice.levelSoft, game::Level::Forest);
    const MenuItem* size = game::MenuItemFind(*t, "size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->options[static_cast<std::size_t>(size->actopt)], "large");
    EXPECT_DOUBLE_EQ(Saved(t, "ballSize"), 1.1);
    EXPECT_DOUBLE_EQ(Saved(t, "maxScore"), 3) << "a score no row offers starts on the first";
    EXPECT_NE(game::MenuItemFind(*t, "createserver"), nullptr) << "the store edition hosts games";
    menu.destroy();
    // The flag follows the life of the menu: creating it sets the flag, and destroying it clears
    // it again.
    EXPECT_FALSE(m.settings);
}

TEST(VolleyballSettings, TheSchemeRowsOfferWhatTheEditionHas) {
    struct Case {
        const char* edition;
        std::vector<std::string> offered;
        int choose, scheme;
    };
    // Here choose counts from zero within the offered list, while scheme is the number used
    // throughout the game. With pads only, choice 1 is "GAMEPAD 2", which is scheme 5 and not 2.
    const Case cases[] = {
        {"steam", {"ARROWS", "WASD", "NUMPAD", "GAMEPAD 1", "GAMEPAD 2"}, 2, 3},
        {"vistra", {"ARROWS", "WASD", "NUMPAD"}, 0, 1},
        {"morrowmill", {"GAMEPAD 1", "GAMEPAD 2"}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        TestGame t(Start(c.edition));
        ASSERT_TRUE(Enter(t));
        game::PlayerSetupMenu& menu = t->create<game::PlayerSetupMenu>(0, 0);
        MenuItem* p2 = game::MenuItemFind(*t, "p2controls");
        ASSERT_NE(p2, nullptr);
        EXPECT_EQ(p2->options, c.offered);
        // The row is set one option short and the toggle then steps it on by 1. For choice 0 it
        // starts at -1 and lands on the first option.
        p2->actopt = c.choose - 1;
        p2->active = true;
        game::MenuToggletItem(*t, &menu, *p2, 1);
        // The choice must reach both places: the config, which holds the schemes by slot, and the
        // fighter already standing on the court.
        EXPECT_EQ(game::Cfg(*t).choice.schemes[1], c.scheme);
        EXPECT_EQ(Fighter(t, 1).scheme, c.scheme);
    }
}

TEST(VolleyballSettings, TheScreensStepForwardAndBack) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    // Finds an element by its mid and works it as a player would. It returns right after the
    // toggle, because that may close the menu whose items the loop is walking over.
    auto press = [&](const char* mid) {
        // Touch buttons are items too.
        for (MenuItem* i : t->all<MenuItem>())
            if (i->mid == mid) {
                i->active = true;
                game::MenuToggletItem(*t, static_cast<game::Menu*>(t->get(i->menu)), *i, 1);
                return;
            }
        ADD_FAILURE() << "no element " << mid;
    };
    press("settings");
    // A step follows each press, so that the old screen is gone and the next one has its items
    // before the following lookup.
    t->step(1);
    EXPECT_EQ(t->count<game::BallModeMenu>(), 1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 0);
    press("playerSetup");
    t->step(1);
    EXPECT_EQ(t->count<game::PlayerSetupMenu>(), 1);
    // The controls screen opened from the settings still counts as being in the settings, so the
    // flag stays set until "continue" closes them.
    EXPECT_TRUE(Match(t).settings);
    press("back");
    t->step(1);
    EXPECT_EQ(t->count<game::BallModeMenu>(), 1);
    press("continue");
    t->step(1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 1);
    EXPECT_FALSE(Match(t).settings);
    press("back");
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    const game::GameControl* gc = t->first<game::GameControl>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->lastMenu, engine::TypeOf<game::GameSelect>());
}

TEST(VolleyballSettings, WithNoMenuOpenBackPauses) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    // The start closes the quick menu, which leaves no menu for the back action to work on.
    game::StartWolfieBall(*t);
    t->step(1);
    game::GameGoBack(*t);
    t->step(1);
    EXPECT_TRUE(game::G(*t).pause);
}

TEST(VolleyballSettings, EachFighterAnswersOnlyItsOwnScheme) {
    TestGame t(Start());
    game::Config& c = game::Cfg(*t);
    game::SkinRecord santa;
    santa.id = "santa";
    santa.type = "builtin";
    santa.base = "skin_santa_base";
    // With only two outfits, a step forward and a step back both land on the other one. Every
    // accepted press is therefore visible as a change, and wrapping is covered at once.
    c.choice.skinList = {game::SkinRecord{}, santa};
    c.choice.skinList[0].id = "default";
    // The left player gets WASD (2) and the right one the arrows (1), the reverse of the
    // numbering. A key that went by slot and not by scheme would move the wrong fighter.
    c.choice.schemes = {2, 1};
    ASSERT_TRUE(Enter(t));
    t->step(31);
    TapKey(t, 'D');
    EXPECT_EQ(Fighter(t, 0).skin, "santa");
    EXPECT_EQ(Fighter(t, 1).skin, "default");
    TapKey(t, engine::key::Left);
    EXPECT_EQ(Fighter(t, 0).skin, "santa");
    EXPECT_EQ(Fighter(t, 1).skin, "santa") << "the previous outfit wraps to the last";

    // The right player takes the first pad.
    t->input().injectPadConnected(0, true);
    // The order matters: a step lets the input take in the connected pad, the check then registers
    // it, and only after that is the scheme given to the right player.
    t->step(1);
    game::GamePadInitCheck(c);
    ASSERT_TRUE(game::SetPlayerControls(*t, 1, game::SchemeGamepad1));
    t->input().injectPadButton(0, engine::pad::PadRight, true);
    t->step(1);
    // The button is held for one step and released for another, so it counts as one press and the
    // next press is a new one.
    t->input().injectPadButton(0, engine::pad::PadRight, false);
    t->step(1);
    EXPECT_EQ(Fighter(t, 1).skin, "default") << "the pad steps the right player's outfit on, wrapping";
    EXPECT_EQ(Fighter(t, 0).skin, "santa");
    TapKey(t, engine::key::Right);
    EXPECT_EQ(Fighter(t, 1).skin, "default") << "the arrows no longer steer the pad player";

    game::StartWolfieBall(*t);
    EXPECT_EQ(c.choice.skins[0], "santa") << "the start remembers the outfits by slot";
    const int before1 = Fighter(t, 1).lastPlayerAction;
    // The same key changed the outfit while the match was waiting. Now that play has begun, it
    // must strike.
    TapKey(t, 'D');
    EXPECT_EQ(Fighter(t, 0).lastPlayerAction, 3) << "the WASD fighter struck to the right";
    EXPECT_EQ(Fighter(t, 1).lastPlayerAction, before1) << "the arrows fighter did nothing";
    t->input().injectPadButton(0, engine::pad::PadLeft, true);
    t->step(1);
    t->input().injectPadButton(0, engine::pad::PadLeft, false);
    t->step(1);
    EXPECT_EQ(Fighter(t, 1).lastPlayerAction, 2) << "the pad player struck to the left";
    // Still 3 from the earlier strike, so the pad's press did not reach the left player.
    EXPECT_EQ(Fighter(t, 0).lastPlayerAction, 3);
}

}  // namespace
