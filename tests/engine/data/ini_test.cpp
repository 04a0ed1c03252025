/*
 * Exercises IniFile on top of Files: opening parses a file into memory, reads and writes work on
 * that copy, and the file changes only on save or close. Many cases feed in broken bytes and check
 * how much survives, what loaded() reports and what the log says. The aim throughout is that a bad
 * line costs as little as possible, and that bytes which cannot be used are kept under another
 * name and not lost. The last tests check that numbers keep their exact value as text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/data/ini.h"
#include "engine/data/utf8.h"
#include "support/tempdir.h"

using namespace engine;

namespace {

// Declared in order of need: files uses tmp and log, and ini works through files. Unlike the
// fixture for plain files, the root is the temporary folder itself, so tests can plant pipes and
// old copies there directly.
struct IniFixture : ::testing::Test {
    testing_support::TempDir tmp;
    DebugLog log;
    Files files{tmp.path(), log};
    IniFile ini{files};
};

}  // namespace

TEST_F(IniFixture, WriteKeepsUntouchedSectionsKeysAndComments) {
    const std::string original =
        "; game settings\n"
        "\n"
        "[settings]\n"
        "volume = 0.5\n"
        "\n"
        "; shown on the title\n"
        "name = Bristle\n"
        "\n"
        "[modded]\n"
        "extra = keep me\n";
    ASSERT_TRUE(files.writeText("bristleSteam.ini", original));

    ASSERT_TRUE(ini.open("bristleSteam.ini"));
    // The key keeps its place in its section and only its value changes. The unknown [modded]
    // section and the comments must come through the save, and the new section goes to the end
    // after a blank line.
    EXPECT_TRUE(ini.writeReal("settings", "volume", 0.7));
    EXPECT_TRUE(ini.writeReal("stats", "kills", 12));
    ASSERT_TRUE(ini.save());

    EXPECT_EQ(files.readText("bristleSteam.ini"),
              "; game settings\n"
              "\n"
              "[settings]\n"
              "volume = 0.7\n"
              "\n"
              "; shown on the title\n"
              "name = Bristle\n"
              "\n"
              "[modded]\n"
              "extra = keep me\n"
              "\n"
              "[stats]\n"
              "kills = 12\n");
}

TEST_F(IniFixture, ReadsWritesAndRemoves) {
    ASSERT_TRUE(files.writeText("stats.ini", "[total]\nkills=\"40\"\nname = Ann Lee  \nbad = 1.5x\n"));
    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.readReal("total", "kills", 0), 40);  // quoted values read as their text
    EXPECT_EQ(ini.readReal("TOTAL", "Kills", 0), 40);  // names are case-insensitive
    EXPECT_EQ(ini.readString("total", "name", ""), "Ann Lee");
    // The whole value has to be a number: \"1.5x\" gives the default and not 1.5.
    EXPECT_EQ(ini.readReal("total", "bad", -1), -1);   // not a number
    EXPECT_EQ(ini.readReal("total", "name", -1), -1);
    EXPECT_EQ(ini.readString("total", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readReal("nosuch", "kills", 3), 3);

    EXPECT_TRUE(ini.sectionExists("total"));
    EXPECT_FALSE(ini.sectionExists("settings"));
    EXPECT_TRUE(ini.keyExists("total", "name"));
    EXPECT_TRUE(ini.removeKey("total", "name"));
    EXPECT_FALSE(ini.keyExists("total", "name"));
    EXPECT_FALSE(ini.removeKey("total", "name"));

    // Text with outer blanks survives a save; line breaks cannot split a key.
    EXPECT_TRUE(ini.writeString("total", "padded", "  x  "));
    // The line break becomes a blank, so this reads back as \"a b\" below.
    EXPECT_TRUE(ini.writeString("total", "multi", "a\nb"));
    // Names are refused where values are mended: a line break in a key or a \"]\" in a section
    // would read back as something else.
    EXPECT_FALSE(ini.writeString("total", "bad\nkey", "v"));
    EXPECT_FALSE(ini.writeString("bad]section", "k", "v"));
    EXPECT_FALSE(ini.writeString("total", "k", "\xff"));
    // A control byte would cost the line when the file is read again; a tab is kept.
    EXPECT_FALSE(ini.writeString("total", "ctrl", "a\x19b"));
    EXPECT_TRUE(ini.writeString("total", "tab", "a\tb"));
    EXPECT_TRUE(ini.close());  // saves

    EXPECT_FALSE(ini.isOpen());
    // Once closed, reads give the default and writes are refused, even though the file still holds
    // kills.
    EXPECT_EQ(ini.readReal("total", "kills", -1), -1);
    EXPECT_FALSE(ini.writeReal("total", "kills", 1));

    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.readString("total", "padded", ""), "  x  ");
    EXPECT_EQ(ini.readString("total", "multi", ""), "a b");
    EXPECT_FALSE(ini.keyExists("total", "bad\nkey"));
    EXPECT_FALSE(ini.keyExists("total", "ctrl"));
    EXPECT_EQ(ini.readString("total", "tab", ""), "a\tb");
    EXPECT_TRUE(ini.removeSection("total"));
    EXPECT_FALSE(ini.sectionExists("total"));
}

TEST_F(IniFixture, MissingFileOpensEmptyAndIsCreatedOnSave) {
    // Fails because the name leaves the root; a file that is merely missing opens as an empty one.
    EXPECT_FALSE(ini.open("../escape.ini"));
    EXPECT_FALSE(ini.isOpen());

    ASSERT_TRUE(ini.open("content\\local\\outfits\\hat.ini"));
    EXPECT_FALSE(ini.sectionExists("settings"));
    EXPECT_EQ(ini.readReal("settings", "volume", 0.25), 0.25);
    // Opening and reading must not create anything; the file and its parent folders appear with
    // the save.
    EXPECT_FALSE(files.exists("content/local/outfits/hat.ini"));
    EXPECT_TRUE(ini.writeString("hat", "colour", "red"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(files.readText("content/local/outfits/hat.ini"), "[hat]\ncolour = red\n");
}

TEST_F(IniFixture, ANulCostsItsLineAndAFileWithNoReadableLineIsKeptAside) {
    // A file is set aside only when no line of it can be used and it is not just blank. One key
    // line is enough to keep it, even under no section, as \"nothing = here\" shows, and a file of
    // blanks counts as Empty. Literals with NULs carry their length, because they would otherwise
    // end at the first one.
    const struct {
        const char* what;
        std::string bytes;
        bool setAside;
        double volume;  // as read, 0.5 being the default
        IniLoad load;
    } cases[] = {
        {"a NUL in a value", std::string("[settings]\nvolume = 1\nname = a\0b\n", 31), false, 1, IniLoad::Damaged},
        {"NULs on a line of their own", std::string("[settings]\nvolume = 1\n\0\0\n", 25), false, 1, IniLoad::Damaged},
        {"a NUL before the section", std::string("\0[x]\n[settings]\nvolume = 1\n", 27), false, 1, IniLoad::Damaged},
        {"nothing but NULs", std::string("\0\0\0\0", 4), true, 0.5, IniLoad::SetAside},
        {"random bytes", std::string("\x8f\x01\xfe\n\x7f\x80\x81=\x02\n\xc3", 11), true, 0.5, IniLoad::SetAside},
        {"junk with one key line", "hello there\nnothing = here\n", false, 0.5, IniLoad::Damaged},
        {"text that is no ini at all", "hello there\nsome words\n", true, 0.5, IniLoad::SetAside},
        {"blanks only", " \n\n\t\n", false, 0.5, IniLoad::Empty},
    };
    // Counts the files set aside so far, so n + 1 is the next free number. The first three cases
    // check that corrupt-1 is absent, the NUL file then takes it, the random bytes take corrupt-2,
    // and the text that is no ini takes corrupt-3.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(files.writeText("bristleSteam.ini", c.bytes));
        ASSERT_TRUE(ini.open("bristleSteam.ini"));
        EXPECT_EQ(ini.loaded(), c.load);
        EXPECT_EQ(ini.readReal("settings", "volume", 0.5), c.volume);
        const std::string aside = "bristleSteam.ini.corrupt-" + std::to_string(n + 1);
        EXPECT_EQ(files.exists(aside), c.setAside);
        if (!c.setAside) {
            ini.close();
            continue;
        }
        // The bad bytes are kept under a new name, each corruption under its own.
        ++n;
        EXPECT_NE(log.lines().back().find("corrupt"), std::string::npos);
        EXPECT_EQ(files.readText(aside), c.bytes);
        EXPECT_FALSE(files.exists("bristleSteam.ini"));
        // Nothing of the bad file may leak into the new one: the save holds just this key, and the
        // copy set aside stays as it was.
        ASSERT_TRUE(ini.writeReal("settings", "volume", 0.8));
        ASSERT_TRUE(ini.close());
        EXPECT_EQ(files.readText("bristleSteam.ini"), "[settings]\nvolume = 0.8\n");
        EXPECT_EQ(files.readText(aside), c.bytes);
    }
}

TEST_F(IniFixture, WithEveryNumberTakenTheOldestSetAsideFileMakesRoom) {
    // The oldest is not the lowest number: numbers are reused as files are deleted.
    const auto root = tmp.path();
    // Fills every slot. The test needs the limit to be at least 77, since setting the time of a
    // missing file throws.
    for (int n = 1; n <= IniFile::kMaxSetAside; ++n)
        std::ofstream(root / ("stats.ini.corrupt-" + std::to_string(n))) << "old " << n;
    const auto now = std::filesystem::last_write_time(root / "stats.ini.corrupt-1");
    // The files were written moments apart, so a full hour either way settles the order. Number 1
    // becomes the newest and 77 the oldest; a choice by lowest number would wrongly drop \"old
    // 1\".
    std::filesystem::last_write_time(root / "stats.ini.corrupt-1", now + std::chrono::hours(1));
    std::filesystem::last_write_time(root / "stats.ini.corrupt-77", now - std::chrono::hours(1));
    // Two NULs are enough to have the file set aside, and its bytes then replace \"old 77\".
    ASSERT_TRUE(files.writeText("stats.ini", std::string("\0\0", 2)));
    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.loaded(), IniLoad::SetAside);
    EXPECT_EQ(files.readText("stats.ini.corrupt-77"), std::string("\0\0", 2));  // the newest is kept
    EXPECT_EQ(files.readText("stats.ini.corrupt-1"), "old 1");
    EXPECT_FALSE(files.exists("stats.ini"));
}

TEST_F(IniFixture, AFileThatCannotBeReadIsLeftInPlaceAndNeverWrittenOver) {
    const auto fifo = tmp.path() / "stats.ini";
    // A pipe stands in for a file that exists but cannot be read, which also works when the tests
    // run as root, where permission bits would not stop a read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening still succeeds so the game can run on defaults. Values can be written in memory, but
    // save and close both report failure, because writing would destroy contents nobody has seen.
    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.loaded(), IniLoad::Unreadable);
    EXPECT_TRUE(log.contains("cannot be read; left as it is"));
    ASSERT_TRUE(ini.writeReal("total", "kills", 5));
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.close());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_FALSE(files.exists("stats.ini.corrupt-1"));
}

TEST_F(IniFixture, ADamagedFileTakesWhatItLacksAndItsSuspectValuesFromAGoodCopy) {
    ASSERT_TRUE(files.writeText("good.ini", "[stats]\nkills = 20\nbest = 9\n[settings]\nlevel = city\nmusic = 0.4\n"));
    // A second IniFile on the same Files; the copy has to be open while the repair reads from it.
    IniFile good(files);
    ASSERT_TRUE(good.open("good.ini"));
    // The count covers each key taken. \"kills = 2\" plus a bad byte must become 20 and not 2. A
    // last line without a line end may have been cut, so \"ci\" gives way to \"city\", and with
    // the missing music that makes 2. A sound value wins over the copy even where they differ:
    // forest stays, and so does 21.
    const struct {
        const char* what;
        std::string bytes;
        double kills, best;
        const char* level;
        int taken;
    } cases[] = {
        {"a bad byte in a value", "[stats]\nkills = 2\xff\nbest = 9\n[settings]\nlevel = city\nmusic = 0.4\n", 20, 9, "city", 1},
        {"cut short in a value", "[stats]\nkills = 20\nbest = 9\n[settings]\nlevel = ci", 20, 9, "city", 2},
        {"a section gone", "[settings]\nlevel = forest\nmusic = 0.4\n", 20, 9, "forest", 2},
        {"whole and in step", "[stats]\nkills = 21\nbest = 9\n[settings]\nlevel = city\nmusic = 0.4\n", 21, 9, "city", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(files.writeText("bristleSteam.ini", c.bytes));
        ASSERT_TRUE(ini.open("bristleSteam.ini"));
        EXPECT_EQ(ini.repairFrom(good), c.taken);
        // In the case of the missing section no line is bad in itself; it is the gap found by
        // comparing with the copy that makes the file Damaged.
        EXPECT_EQ(ini.loaded(), c.taken > 0 ? IniLoad::Damaged : IniLoad::Whole);
        EXPECT_EQ(ini.readReal("stats", "kills", 0), c.kills);
        EXPECT_EQ(ini.readReal("stats", "best", 0), c.best);
        EXPECT_EQ(ini.readString("settings", "level", ""), c.level);
        // Since the file is not dirty, the close below must leave the bytes on disk exactly as
        // they were.
        EXPECT_FALSE(ini.dirty());  // nothing written by the repair alone
        ini.close();
        EXPECT_EQ(files.readText("bristleSteam.ini"), c.bytes);
    }
}

TEST_F(IniFixture, ALineThatIsNotUtf8CostsOnlyItself) {
    // \\xC3 needs a continuation byte and gets \"(\", while \\xE2\\x82 is the start of a
    // three-byte character. When a section name is bad its keys go too; otherwise \"name = x\"
    // would slip into [settings] and be read from there. The bad key case uses \"\\r\\n\", which
    // must not become part of \"city\".
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;  // what the one log line says
    } cases[] = {
        {"a bad value", "[settings]\nvolume = 1\nname = \xC3\x28\nlevel = city\n", "[settings] name is not UTF-8"},
        {"a value cut short at the end", "[settings]\nvolume = 1\nlevel = city\nname = \xE2\x82", "[settings] name"},
        {"a bad key", "[settings]\nvolume = 1\n\xFF = x\r\nlevel = city\r\n", "not UTF-8; dropped"},
        {"a bad comment", "[settings]\n; caf\xE9\nvolume = 1\nlevel = city\n", "not UTF-8; dropped"},
        {"a bad section, keys and all", "[settings]\nvolume = 1\nlevel = city\n[\xC0\xAF]\nname = x\n",
         "section name that is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(files.writeText("bristleSteam.ini", c.bytes));
        const auto before = log.total();
        ASSERT_TRUE(ini.open("bristleSteam.ini"));
        EXPECT_EQ(ini.readReal("settings", "volume", 0.5), 1);
        EXPECT_EQ(ini.readString("settings", "level", ""), "city");
        EXPECT_EQ(ini.readString("settings", "name", "dflt"), "dflt");
        // One line for each case, including the dropped section, whose key is not reported
        // separately.
        ASSERT_EQ(log.total(), before + 1);
        EXPECT_NE(log.lines().back().find(c.logged), std::string::npos) << log.lines().back();
        EXPECT_NE(log.lines().back().find("bristleSteam.ini line "), std::string::npos) << log.lines().back();
        EXPECT_FALSE(files.exists("bristleSteam.ini.corrupt-1"));  // nothing set aside
        // The next save writes what was kept, and the file reads clean from then on.
        ASSERT_TRUE(ini.writeReal("settings", "volume", 0.8));
        ASSERT_TRUE(ini.close());
        const std::string saved = files.readText("bristleSteam.ini").value_or("");
        EXPECT_TRUE(IsValidUtf8(saved)) << saved;
        EXPECT_NE(saved.find("level = city"), std::string::npos) << saved;
        ASSERT_TRUE(ini.open("bristleSteam.ini"));
        // The save wrote only valid text, so opening the file again adds nothing to the log.
        EXPECT_EQ(log.total(), before + 1);
        ini.close();
    }
}

TEST_F(IniFixture, ASectionThatNeverClosesIsDroppedNotJoinedToTheNextLine) {
    // Two headers lack a closing bracket, one of them indented. Neither starts a section: best
    // remains in [total], and [other] is still recognised although it follows \"  [open\"
    // directly.
    ASSERT_TRUE(files.writeText("stats.ini", "[total]\nkills = 4\n[[[[\nbest = 9\n  [open\n[other]\nx = 1\n"));
    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.readReal("total", "kills", 0), 4);
    EXPECT_EQ(ini.readReal("total", "best", 0), 9);  // still in the section it stood in
    EXPECT_EQ(ini.readReal("other", "x", 0), 1);
    EXPECT_EQ(log.total(), 2u);
    ASSERT_TRUE(ini.writeReal("total", "kills", 5));
    ASSERT_TRUE(ini.save());
    // Both broken lines are gone after the save, and a blank line now separates the sections,
    // though the input had none.
    EXPECT_EQ(files.readText("stats.ini"), "[total]\nkills = 5\nbest = 9\n\n[other]\nx = 1\n");
}

TEST_F(IniFixture, ValuesKeepTheirTextThroughASave) {
    // Each text could be mistaken for syntax or lose something on the way: quotes of its own,
    // outer blanks, an equals sign, a comment mark, a bracket, or nothing at all.
    const std::string texts[] = {"\"Bob\"", "\"", "\"\"", "\"a\" b", "say \"hi\"", "  pad  ", "\" x \"", "\"\"\"\"", "", "plain",
                                 "=", "a = b", "; not a comment", "[not a section]"};
    ASSERT_TRUE(ini.open("names.ini"));
    int n = 0;
    // The index makes the key, so k0 holds the first text. It restarts at 0 before each pass to
    // match the texts with their keys again.
    for (const std::string& t : texts) ASSERT_TRUE(ini.writeString("names", "k" + std::to_string(n++), t)) << t;
    n = 0;
    // Checked before the save as well, so a failure tells whether the text was lost in memory or
    // through the file.
    for (const std::string& t : texts) EXPECT_EQ(ini.readString("names", "k" + std::to_string(n++), "?"), t);
    ASSERT_TRUE(ini.close());
    ASSERT_TRUE(ini.open("names.ini"));
    n = 0;
    for (const std::string& t : texts) EXPECT_EQ(ini.readString("names", "k" + std::to_string(n++), "?"), t) << "after a save";
    // None of the lines written by the save may look damaged to the reader.
    EXPECT_EQ(log.total(), 0u);
    // A hand-written quoted value reads without its quotes, as before.
    ASSERT_TRUE(files.writeText("hand.ini", "[s]\nname = \"Ann\"\nkills=\"40\"\n"));
    ASSERT_TRUE(ini.open("hand.ini"));
    EXPECT_EQ(ini.readString("s", "name", ""), "Ann");
    EXPECT_EQ(ini.readReal("s", "kills", 0), 40);
}

TEST_F(IniFixture, FolderInPlaceOfTheFileIsSetAside) {
    // A folder can block the file's name just as bad bytes can. It is moved to the next free
    // number, which lets the later save create a real file.
    ASSERT_TRUE(files.createDirectory("stats.ini"));
    ASSERT_TRUE(ini.open("stats.ini"));
    EXPECT_EQ(ini.readReal("total", "kills", 4), 4);
    EXPECT_TRUE(files.directoryExists("stats.ini.corrupt-1"));
    ASSERT_TRUE(ini.writeReal("total", "kills", 5));
    EXPECT_TRUE(ini.save());
    EXPECT_EQ(files.readText("stats.ini"), "[total]\nkills = 5\n");
}

// Whole numbers get no decimal point, and other values get as many digits as they need to read
// back the same: 0.4 stays short, while 0.1 + 0.2 needs seventeen. Negative zero loses its sign.
TEST(IniNumbers, FormattedAsAnIniReaderExpects) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},          {0.4, "0.4"},          {-12.25, "-12.25"},
        {0, "0"},          {-0.0, "0"},           {123456789, "123456789"},
        {1e-9, "1e-09"},   {0.1 + 0.2, "0.30000000000000004"},
        {1e22, "1e+22"},   {1000000, "1000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIniReal(c.value), c.text) << c.text;
        EXPECT_EQ(ParseIniReal(c.text), c.value == 0 ? 0.0 : c.value) << c.text;
    }

    // Outer blanks and a leading plus are accepted, but the rest must be one complete number, so
    // \"1 2\" gives nothing and not 1.
    const struct {
        const char* text;
        std::optional<double> want;
    } parses[] = {
        {" 2.5\t", 2.5}, {"+1", 1.0}, {"-3", -3.0}, {"1e3", 1000.0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& p : parses) EXPECT_EQ(ParseIniReal(p.text), p.want) << p.text;
}

TEST_F(IniFixture, DoublesRoundTripExactlyThroughTheFile) {
    // Values that suffer first when digits are dropped or the range is too small: endless binary
    // fractions, the smallest positive double and the largest finite one.
    const double values[] = {1.0 / 3, -2.0 / 7, 1e300, 5e-324, 0.1, 65535, -1e-7,
                             std::numeric_limits<double>::max()};
    ASSERT_TRUE(ini.open("bristleSteam.ini"));
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(ini.writeReal("ballmode", "v" + std::to_string(i), values[i]));
    ASSERT_TRUE(ini.close());

    ASSERT_TRUE(ini.open("bristleSteam.ini"));
    // NAN as the default makes a lost key fail, since NaN equals nothing, itself included. The
    // comparison is exact, with no tolerance.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.readReal("ballmode", "v" + std::to_string(i), NAN), values[i]) << i;
}
