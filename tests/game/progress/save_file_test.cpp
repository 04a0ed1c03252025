/*
 * Checks how the save file becomes the game's settings and counters at a start, and how they get
 * back into it. A test puts bytes in the file with WriteSave or changes Config and Globals in a
 * running TestGame, calls restart, then looks at the new game's state or at the file through
 * SaveReader. A restart keeps the save folder but starts from the file, so a value that was
 * changed and not saved is lost. Missing, malformed and unsupported values have fallbacks, some of
 * which depend on the edition.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/data/ini.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/kinds.h"
#include "game/fighter/input_translation.h"
#include "game/base/particles.h"
#include "support/game_fixture.h"

namespace {

using testing_support::TestGame;

std::filesystem::path SavePath(TestGame& t) { return t.dir.path() / game::kSaveFile; }

// Replaces the whole file, so nothing of an earlier case is left in it. Binary mode keeps the
// bytes as given, and the temporary stream closes at the end of the statement, before a restart
// reads the file.
void WriteSave(TestGame& t, const std::string& text) {
    std::ofstream(SavePath(t), std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The save file as the game's ini layer reads it.
struct SaveReader {
    explicit SaveReader(TestGame& t) : ini(t->files()) { ini.open(game::kSaveFile); }
    // The marker default tells an absent key from one that is there but empty.
    std::string str(const char* section, const char* key) { return ini.readString(section, key, "<missing>"); }
    engine::IniFile ini;
};

// Uses the ini layer's own number format. Bools and whole numbers convert to double first, so true
// becomes "1".
std::string Num(double v) { return engine::FormatIniReal(v); }
template <class E>
std::string Key(E e) { return std::string(game::KindText(e)); }

}  // namespace

// The defaults used when reading win over those Config is created with, even when no file exists,
// so changing only the create-time value does not change what a new player gets.
TEST(SaveFile, FreshProfileStartsWithTheFileDefaults) {
    TestGame t("steam");
    const game::Config& c = game::Cfg(*t);
    EXPECT_EQ(c.choice.level, game::Level::Forest);
    EXPECT_EQ(c.choice.mode, game::Mode::Classic);
    EXPECT_TRUE(c.rules.showTutorial);
    EXPECT_DOUBLE_EQ(c.audio.soundLevel, 0.7);
    EXPECT_DOUBLE_EQ(c.audio.musicLevel, 0.4);  // not Config's create-time 0.5
    EXPECT_FALSE(c.rules.familySafe);           // nor its create-time true
    EXPECT_EQ(c.choice.skins[0], "default");
    EXPECT_EQ(c.choice.skins[1], "default");
    EXPECT_EQ(c.rules.leadFilter, "top 10");
    EXPECT_EQ(c.window.vsync, game::VSync::Auto);
    EXPECT_EQ(c.choice.schemes[0], 2);
    EXPECT_EQ(c.choice.schemes[1], 1);
    EXPECT_EQ(t->g.shotcounter, 1);
    EXPECT_FALSE(std::filesystem::exists(SavePath(t)));  // reading writes nothing

    TestGame web("vistra");
    EXPECT_DOUBLE_EQ(game::Cfg(*web).audio.musicLevel, 0.3);
}

TEST(SaveFile, SwitchesRoundTripThroughTheNextStart) {
    // The fields below are set directly and nothing here calls IniSaveData: they reach the file
    // through the saves that SetPlayerControls and FamilySafeToggle make, which is why those calls
    // come last. A value such as musicLevel 0.2 differs from the fresh 0.4, so a key that was not
    // saved would show after the restart.
    TestGame t("steam");
    {
        game::Config& c = game::Cfg(*t);
        c.audio.musicLevel = 0.2;
        c.audio.soundLevel = 0.3;
        c.window.vsync = game::VSync::Off;
        c.lang.language = "de";
        c.choice.level = game::Level::City;
        c.choice.cfgLastMode = game::Mode::OneHp;
        c.choice.skins = {"santa", "pirate"};
        c.choice.padScheme0 = "shoulders + AB";
        c.rules.showTutorial = false;
        c.ads.adsEnabled = false;
        c.rules.christmasGift = true;
        c.rules.rated = true;
        c.window.fullScreen = true;
        c.rules.cfgShakeEnabled = false;
        c.rules.cfgSteamName = false;
        c.rules.lastSkinDir = "/home/player/outfits";
        c.services.gjUser = "pig";
        t->g.totalKills = 57;
        t->g.totalDeaths = 9;
        t->g.best = 21;
        t->g.shotcounter = 4;
        t->g.runCount = 3;
        // The switches save as they change.
        ASSERT_TRUE(game::SetPlayerControls(*t, 0, 3));
        ASSERT_TRUE(game::SetPlayerControls(*t, 1, 5));
        ASSERT_TRUE(game::FamilySafeToggle(*t));
    }
    t.restart();
    const game::Config& c = game::Cfg(*t);
    EXPECT_DOUBLE_EQ(c.audio.musicLevel, 0.2);
    EXPECT_DOUBLE_EQ(c.audio.soundLevel, 0.3);
    EXPECT_EQ(c.window.vsync, game::VSync::Off);
    EXPECT_EQ(c.lang.language, "de");
    EXPECT_EQ(c.choice.level, game::Level::City);
    EXPECT_EQ(c.choice.cfgLastMode, game::Mode::OneHp);
    EXPECT_EQ(c.choice.mode, game::Mode::OneHp);  // the last mode is the start's mode
    EXPECT_EQ(c.choice.skins[0], "santa");
    EXPECT_EQ(c.choice.skins[1], "pirate");
    EXPECT_EQ(c.choice.padScheme0, "shoulders + AB");
    EXPECT_FALSE(c.rules.showTutorial);
    EXPECT_FALSE(c.ads.adsEnabled);
    EXPECT_TRUE(c.rules.christmasGift);
    EXPECT_TRUE(c.rules.rated);
    EXPECT_TRUE(c.window.fullScreen);
    EXPECT_FALSE(c.rules.cfgShakeEnabled);
    EXPECT_FALSE(c.rules.cfgSteamName);
    EXPECT_TRUE(c.rules.familySafe);
    EXPECT_EQ(c.rules.lastSkinDir, "/home/player/outfits");
    EXPECT_EQ(c.services.gjUser, "pig");
    EXPECT_EQ(c.choice.schemes[0], 3);
    EXPECT_EQ(c.choice.schemes[1], 5);
    EXPECT_EQ(t->g.totalKills, 57);
    EXPECT_EQ(t->g.totalDeaths, 9);
    EXPECT_EQ(t->g.best, 21);
    EXPECT_EQ(t->g.shotcounter, 4);
    EXPECT_EQ(t->g.runCount, 3);
    // Worked out from what was read.
    EXPECT_EQ(c.ads.lastAd, 9);
    // The filter is "me" because both counters that decide it, runCount 3 and totalKills 57, are
    // above 0.
    EXPECT_EQ(c.rules.leadFilter, "me");
    EXPECT_EQ(c.rules.leadTable, "lead_city_201901");
}

TEST(SaveFile, SignInAnswersAreSavedOnlyByTheirOwnSave) {
    TestGame t("steam");
    game::Cfg(*t).services.gpsAutoLogin = false;
    game::Cfg(*t).services.gpsAskTimes = 1;
    // The general save leaves these two fields out, so the restart brings back their defaults,
    // true and 0, instead of the false and 1 set above.
    game::IniSaveData(*t);
    t.restart();
    EXPECT_TRUE(game::Cfg(*t).services.gpsAutoLogin);
    EXPECT_EQ(game::Cfg(*t).services.gpsAskTimes, 0);

    game::Cfg(*t).services.gpsAutoLogin = false;
    game::Cfg(*t).services.gpsAskTimes = 2;
    game::IniSaveGpsSettings(*t);
    t.restart();
    EXPECT_FALSE(game::Cfg(*t).services.gpsAutoLogin);
    EXPECT_EQ(game::Cfg(*t).services.gpsAskTimes, 2);
}

TEST(SaveFile, KeysAndSectionsItDoesNotOwnSurviveASave) {
    TestGame t("steam");
    // The text mixes keys the game reads, such as language, with ones it only has to carry, such
    // as futureKey and the whole mystery section. A save must merge into the file rather than
    // write it anew, or the latter would vanish.
    WriteSave(t,
              "[settings]\nfutureKey=abc\nmusic=0\nskin-santa=1\nlanguage=fr\n"
              "[stats]\nbest_levelForest_classic=42\nbest1hp=7\n"
              "[achievements]\na_fight_50=1\n"
              "[ballmode]\nballGrav=0.3\nmaxScore=11\n"
              "[mystery]\nx=y\n");
    t.restart();
    // A changed value proves that the save really wrote: soundLevel was not in the file and must
    // be there as 0.1 afterwards.
    game::Cfg(*t).audio.soundLevel = 0.1;
    game::IniSaveData(*t);

    SaveReader r(t);
    EXPECT_EQ(r.str("settings", "futureKey"), "abc");
    EXPECT_EQ(r.str("settings", "music"), "0");   // an old switch, carried as it was
    EXPECT_EQ(r.str("settings", "sounds"), "1");  // missing: its default
    EXPECT_EQ(r.str("settings", "skin-santa"), "1");
    EXPECT_EQ(r.str("settings", "language"), "fr");
    EXPECT_EQ(r.str("settings", "soundLevel"), "0.1");
    EXPECT_EQ(r.str("stats", "best_levelForest_classic"), "42");
    EXPECT_EQ(r.str("stats", "best1hp"), "7");
    EXPECT_EQ(r.str("achievements", "a_fight_50"), "1");
    EXPECT_EQ(r.str("ballmode", "ballGrav"), "0.3");
    EXPECT_EQ(r.str("ballmode", "maxScore"), "11");
    EXPECT_EQ(r.str("mystery", "x"), "y");
    EXPECT_TRUE(game::SkinIsUnlocked(*t, "santa"));
}

TEST(SaveFile, OutfitUnlocksHaveTheirOwnKeys) {
    TestGame t("steam");
    EXPECT_FALSE(game::SkinIsUnlocked(*t, "santa"));
    game::SkinSetUnocked(*t, "santa", true);
    // An unlock stored as false and an id that was never stored must read alike after the restart:
    // neither is unlocked.
    game::SkinSetUnocked(*t, "ninja", false);
    game::IniSaveData(*t);
    t.restart();
    EXPECT_TRUE(game::SkinIsUnlocked(*t, "santa"));
    EXPECT_FALSE(game::SkinIsUnlocked(*t, "ninja"));
    EXPECT_FALSE(game::SkinIsUnlocked(*t, "nobody"));
    EXPECT_EQ(SaveReader(t).str("settings", "skin-santa"), "1");
}

TEST(SaveFile, ABadByteCostsItsLineAFileWithNoReadableLineIsKeptAsideAndTheGameRuns) {
    struct Case {
        const char* what;
        std::string bytes;
        game::Level level;
        double music;
        bool setAside;
    };
    // The explicit lengths are needed because the bytes contain NUL, where a plain C string would
    // end, and they must follow any edit of the text. In the first case the three lines take 11 +
    // 16 + 15 = 42 bytes and the control bytes 3 more, 45 in all; the second has 4 + 4 + 10 = 18.
    // Too small a number cuts off the tail, too large a one reads past the literal.
    const Case cases[] = {
        {"a NUL and control bytes cost only their line",
         std::string("[settings]\nlevel=levelCity\nmusicLevel=0.9\n\0\x01\x02", 45), game::Level::City, 0.9, false},
        {"no readable line at all", std::string("\0\x01\x02\n\xff\xfe\x80\nnot a key\n", 18), game::Level::Forest, 0.4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("steam");
        WriteSave(t, c.bytes);
        t.restart();
        EXPECT_EQ(game::Cfg(*t).choice.level, c.level);
        EXPECT_DOUBLE_EQ(game::Cfg(*t).audio.musicLevel, c.music);
        EXPECT_EQ(t->log().contains("is corrupt"), c.setAside);
        const auto aside = t.dir.path() / (std::string(game::kSaveFile) + ".corrupt-1");
        ASSERT_EQ(std::filesystem::exists(aside), c.setAside);
        if (c.setAside) EXPECT_EQ(ReadFile(aside), c.bytes);  // the player's bytes are not lost

        t->step(300);
        EXPECT_FALSE(t->ended());
        EXPECT_TRUE(game::Cfg(*t).services.loaded);

        // A save after a damaged start has to leave a readable file, so the next start reports
        // nothing. The log checked is the new game's own, without the message of the start before.
        game::IniSaveData(*t);
        t.restart();
        EXPECT_FALSE(t->log().contains("is corrupt"));
        EXPECT_EQ(SaveReader(t).str("settings", "level"), std::string(game::KindText(c.level)));
    }
}

TEST(SaveFile, HandEditedValuesAreClampedOrFallBack) {
    using Get = std::function<std::string(const game::Config&, const game::Globals&)>;
    // The getter returns text, so one table can hold levels, whole numbers, switches and names
    // alike.
    struct Case {
        const char* section;
        const char* line;
        Get get;
        std::string expected;
    };
    const Get music = [](const game::Config& c, const game::Globals&) { return Num(c.audio.musicLevel); };
    const Get sound = [](const game::Config& c, const game::Globals&) { return Num(c.audio.soundLevel); };
    const Get p1 = [](const game::Config& c, const game::Globals&) { return Num(c.choice.schemes[0]); };
    const Get p2 = [](const game::Config& c, const game::Globals&) { return Num(c.choice.schemes[1]); };
    const Get kills = [](const game::Config&, const game::Globals& g) { return Num(g.totalKills); };
    // Several rules meet here. A finite sound or music level is clamped to 0..1, so 7 becomes 1
    // and -3 becomes 0, while nan, inf and words give the default. A control scheme out of range
    // is not clamped: 9 gives player one's default 2, and -1 gives player two's default 1. Unknown
    // names give the default too. A kill count drops its fraction, 12.9 to 12, and 1e20 gives 0.
    const Case cases[] = {
        {"settings", "musicLevel=7", music, "1"},
        {"settings", "musicLevel=nan", music, "0.4"},
        {"settings", "musicLevel=loud", music, "0.4"},
        {"settings", "soundLevel=-3", sound, "0"},
        {"settings", "soundLevel=inf", sound, "0.7"},
        {"settings", "p1scheme=9", p1, "2"},
        {"settings", "p1scheme=2.5", p1, "2"},
        {"settings", "p2scheme=-1", p2, "1"},
        {"settings", "p2scheme=4", p2, "4"},
        {"settings", "vsync=sometimes",
         [](const game::Config& c, const game::Globals&) { return Key(c.window.vsync); }, "auto"},
        {"settings", "vsync=on", [](const game::Config& c, const game::Globals&) { return Key(c.window.vsync); }, "on"},
        {"settings", "language=xx",
         [](const game::Config& c, const game::Globals&) { return c.lang.language; }, "en"},
        {"settings", "level=levelMoon",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.level); }, "levelForest"},
        {"settings", "cfgLastMode=boss",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.mode); }, "classic"},
        // A mode no screen offers starts classic; offered ones stay.
        {"settings", "cfgLastMode=timeattack",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.mode); }, "classic"},
        {"settings", "cfgLastMode=wolfball",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.mode); }, "wolfball"},
        {"settings", "cfgLastMode=1hp",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.mode); }, "1hp"},
        // The ship is this edition's (locked or not: the fight start decides that).
        {"settings", "level=levelPirateShip",
         [](const game::Config& c, const game::Globals&) { return Key(c.choice.level); }, "levelPirateShip"},
        {"settings", "scheme=rainbow",
         [](const game::Config& c, const game::Globals&) { return c.choice.padScheme0; }, "yxab"},
        {"settings", "skin_0=../../etc",
         [](const game::Config& c, const game::Globals&) { return c.choice.skins[0]; }, "default"},
        // 0/1 switches are on only at 1; plain truth values at anything but 0.
        {"settings", "tutorial=2",
         [](const game::Config& c, const game::Globals&) { return Num(c.rules.showTutorial); }, "0"},
        {"settings", "rated=2", [](const game::Config& c, const game::Globals&) { return Num(c.rules.rated); }, "1"},
        {"stats", "totalKills=-5", kills, "0"},
        {"stats", "totalKills=12.9", kills, "12"},
        {"stats", "totalKills=1e20", kills, "0"},
        {"stats", "shotcounter=0",
         [](const game::Config&, const game::Globals& g) { return Num(g.shotcounter); }, "1"},
    };
    // One game serves all the rows. Since the file is replaced for each, every key but the row's
    // own is missing and takes its default.
    TestGame t("steam");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        WriteSave(t, std::string("[") + k.section + "]\n" + k.line + "\n");
        t.restart();
        EXPECT_EQ(k.get(game::Cfg(*t), t->g), k.expected);
    }
    // The last of them still runs.
    t->step(60);
    EXPECT_FALSE(t->ended());
}

TEST(SaveFile, ALevelOrModeTheEditionLacksFallsBack) {
    struct Case {
        const char* edition;
        const char* line;
        game::Level level;
        game::Mode mode;
    };
    using game::Level;
    using game::Mode;
    // Each file holds a single setting, so the other column shows a default. The outcome depends
    // on the edition: levelPirateShip becomes Forest in the plain edition and stays on mobile,
    // while wolfball, which steam accepts, becomes Classic on mobile.
    for (const Case& k : {Case{"default", "level=levelPirateShip", Level::Forest, Mode::Classic},
                          Case{"default", "level=levelCity", Level::City, Mode::Classic},
                          Case{"mobile", "level=levelPirateShip", Level::PirateShip, Mode::Classic},
                          Case{"mobile", "cfgLastMode=wolfball", Level::Forest, Mode::Classic},
                          Case{"mobile", "cfgLastMode=pigvs100beta", Level::Forest, Mode::PigVs100Beta}}) {
        SCOPED_TRACE(std::string(k.edition) + " " + k.line);
        TestGame t(k.edition);
        WriteSave(t, std::string("[settings]\n") + k.line + "\n");
        t.restart(k.edition);
        EXPECT_EQ(game::Cfg(*t).choice.level, k.level);
        EXPECT_EQ(game::Cfg(*t).choice.mode, k.mode);
    }
}

TEST(SaveFile, SchemeZeroIsNeverWritten) {
    TestGame t("steam");
    WriteSave(t, "[settings]\np1scheme=3\n");
    t.restart();
    ASSERT_TRUE(game::SetPlayerControls(*t, 0, 0));
    // Scheme 0 is accepted while the game runs, yet it does not reach the file: the earlier 3
    // stays there for the next start to read.
    EXPECT_EQ(game::Cfg(*t).choice.schemes[0], 0);
    EXPECT_EQ(SaveReader(t).str("settings", "p1scheme"), "3");
}

TEST(SaveFile, BoardFilterFollowsTheCountersNotTheFile) {
    struct Case {
        const char* stats;
        const char* filter;
    };
    // The filter is "me" only when neither runCount nor totalKills is 0, so a profile with kills
    // but no counted runs still gets "top 10". The leadFilter line in the file has no say, which
    // its nonsense value shows in each row.
    const Case cases[] = {
        {"runCount=2\ntotalKills=10\n", "me"},
        {"runCount=0\ntotalKills=10\n", "top 10"},
        {"runCount=2\ntotalKills=0\n", "top 10"},
    };
    TestGame t("steam");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stats);
        WriteSave(t, std::string("[settings]\nleadFilter=nonsense\n[stats]\n") + k.stats);
        t.restart();
        EXPECT_EQ(game::Cfg(*t).rules.leadFilter, k.filter);
    }
}

TEST(SaveFile, EachEditionStartsFromItsOwnDefaults) {
    struct Case {
        const char* edition;
        int p1, p2;
        double music;
    };
    for (const Case& k : {Case{"default", 2, 1, 0.4}, Case{"mobile", 2, 1, 0.4}, Case{"vistra", 2, 1, 0.3},
                          Case{"morrowmill", 4, 5, 0.4}}) {
        SCOPED_TRACE(k.edition);
        TestGame t(k.edition);
        t->step(1);
        const game::Config& c = game::Cfg(*t);
        EXPECT_EQ(c.choice.schemes[0], k.p1);
        EXPECT_EQ(c.choice.schemes[1], k.p2);
        EXPECT_DOUBLE_EQ(c.audio.musicLevel, k.music);
        EXPECT_EQ(c.choice.level, game::Level::Forest);
        EXPECT_TRUE(c.rules.showTutorial);
        EXPECT_EQ(c.rules.leadFilter, "top 10");
    }
    // A console profile that chose the keyboard keeps it.
    TestGame t("morrowmill");
    // Only player one's scheme is stored, so player two still gets this edition's default 5: the
    // fallback works key by key.
    WriteSave(t, "[settings]\np1scheme=1\n");
    t.restart("morrowmill");
    EXPECT_EQ(game::Cfg(*t).choice.schemes[0], 1);
    EXPECT_EQ(game::Cfg(*t).choice.schemes[1], 5);
}

TEST(SaveFile, ThePortalLoginIsKeptAndNeverLogged) {
    TestGame t("vistra");
    // Longer than the game accepts, so it is read as an empty token.
    const std::string longToken(3000, 'k');
    struct Case {
        std::string token;
        std::string read;  // what the game holds
    };
    for (const Case& k : {Case{"tok-3f9a1c", "tok-3f9a1c"}, Case{longToken, ""}}) {
        WriteSave(t, "[settings]\ngjUser=piggy\ngjToken=" + k.token + "\n");
        t.restart("vistra");
        EXPECT_EQ(game::Cfg(*t).services.gjToken, k.read);
        EXPECT_EQ(game::Cfg(*t).services.gjUser, "piggy");
        // For the long token the game holds an empty string. If the save wrote that back, it would
        // wipe out the login in the file, so all 3000 characters must still be there.
        game::IniSaveData(*t);
        EXPECT_EQ(SaveReader(t).str("settings", "gjToken"), k.token);  // untouched by the save
        // Searched after both the read and the save, so neither step may put the token or the user
        // name in the log, not even for a token that was turned down.
        for (const std::string& line : t->log().lines()) {
            EXPECT_EQ(line.find(k.token), std::string::npos) << line;
            EXPECT_EQ(line.find("piggy"), std::string::npos) << line;
        }
    }
}
