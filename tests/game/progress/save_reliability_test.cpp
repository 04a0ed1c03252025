/*
 * Plays or sets up some progress, writes it, damages or removes what is on disk, and checks what
 * the next start makes of it. In most tests data goes from the running game through a save into
 * the progress file and its backup, and comes back with restart, after which the game's state and
 * both files are compared. The SaveKill tests do the same across processes: KillRound spawns the
 * test binary as a child that saves without end, kills it, and lets ReadGeneration judge the file
 * left behind. There the counters of one save all derive from one number, so a half-written
 * mixture cannot pass.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "engine/base/log.h"
#include "engine/data/paths.h"
#include "game/interface/PopMessage.h"
#include "game/progress/progress_files.h"
#include "progress_fixture.h"
#include "support/child_process.h"

extern char** environ;

using namespace progress_test;

namespace {

// Both helpers start from the fixture's own folder and not from the game's dataDir(), so they keep
// naming this folder even if a game sends its progress elsewhere.
std::filesystem::path SavePath(TestGame& t) { return t.dir.path() / game::kSaveFile; }
std::filesystem::path BackupPath(TestGame& t) { return t.dir.path() / game::BackupName(game::kSaveFile); }

}  // namespace

TEST(SaveBackup, TheFirstSaveMakesTheBackupEachGoodSaveKeepsItInStepAndItIsReadWhenTheFileIsMissing) {
    TestGame t("default");
    t->step(1);
    game::Cfg(*t).choice.level = game::Level::City;
    game::IniSaveData(*t);
    ASSERT_TRUE(std::filesystem::exists(BackupPath(t)));  // from the very first save
    EXPECT_EQ(ReadFile(BackupPath(t)), ReadFile(SavePath(t)));
    // Changed between the two saves so that the backup is checked after a rewrite too: it must
    // hold this value beside the older level.
    game::Cfg(*t).audio.soundLevel = 0.2;
    game::IniSaveData(*t);
    EXPECT_NE(ReadFile(BackupPath(t)).find("levelCity"), std::string::npos);
    EXPECT_NE(ReadFile(BackupPath(t)).find("soundLevel = 0.2"), std::string::npos);

    // Only the main file goes. A fresh game starts on the forest level, so reading City after the
    // restart means that the backup was used.
    std::filesystem::remove(SavePath(t));
    t.restart("default");
    EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
    EXPECT_TRUE(t->log().contains("restored from"));
    EXPECT_TRUE(std::filesystem::exists(SavePath(t)));
}

TEST(SaveBackup, AnUnreadableFileIsSetAsideAndTheBackupRead) {
    TestGame t("default");
    t->step(1);
    game::Cfg(*t).choice.level = game::Level::City;
    t->g.totalKills = 77;
    game::IniSaveData(*t);
    // The length is passed because the literal contains NULs: two NULs, one control byte, seven
    // letters, a newline and two high bytes make 13. Without it the string would stop at the first
    // NUL and be empty, which is a different kind of damage.
    const std::string broken("\0\0\x01garbage\n\xfe\xff", 13);
    WriteFile(SavePath(t), broken);
    t.restart("default");
    EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
    EXPECT_EQ(t->g.totalKills, 77);
    const auto aside = t.dir.path() / (std::string(game::kSaveFile) + ".corrupt-1");
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), broken);  // set aside, never deleted

    // The statistics file has the same guard.
    EnterFight(t);
    // Two fights with different kills tell a current backup from an old one: 4 + 3 = 7 needs both,
    // while a backup left at the first fight would give 4.
    Kill(t, 4);
    Die(t);
    EnterFight(t);
    Kill(t, 3);
    Die(t);
    WriteFile(t.dir.path() / game::kStatsFile, std::string("\0\0\0", 3));
    t.restart("default");
    EXPECT_EQ(Total(t, "stat_total_kills"), 7);
}

TEST(SaveBackup, AByteThatIsNotTextLosesNoGoodKey) {
    TestGame t("default");
    t->step(1);
    game::Cfg(*t).choice.level = game::Level::City;
    t->g.totalKills = 31;
    game::IniSaveData(*t);
    game::IniSaveData(*t);
    // A hand edit leaves one byte that is not UTF-8: the value goes, or the whole file is set
    // aside and the backup read; either way the level and the kills come back.
    std::string text = ReadFile(SavePath(t));
    // If the key is missing, the inner find returns npos and a search from there finds nothing
    // either, so the one assertion below covers both a missing key and a missing equals sign.
    const auto at = text.find('=', text.find("lastSkinDir"));
    ASSERT_NE(at, std::string::npos) << text;
    // The bytes go between the equals sign and the rest of the line, so the line keeps its shape
    // and just this one value stops being valid UTF-8.
    text.insert(at + 1, "\xff\xfe");
    WriteFile(SavePath(t), text);
    t.restart("default");
    EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
    EXPECT_EQ(t->g.totalKills, 31);
    // Empty on either road: this test sets no skin folder, so the backup has nothing else to
    // offer, and a value that is dropped falls back to the same empty default.
    EXPECT_EQ(game::Cfg(*t).rules.lastSkinDir, "");
}

TEST(SaveBackup, LeftoverTemporaryFilesOfAKilledRunAreSwept) {
    TestGame t("default");
    // The number after .tmp- is the writer's process id. 999999999 lies above the highest id Linux
    // hands out (4194304), so its owner cannot be running, while the second name carries the id of
    // this very test process, which is.
    const auto stale = t.dir.path() / (std::string(game::kSaveFile) + ".tmp-999999999-3");
    const auto mine = t.dir.path() / (std::string(game::kSaveFile) + ".tmp-" + std::to_string(::getpid()) + "-1");
    WriteFile(stale, "[settings]\nlevel=levelCi");
    WriteFile(mine, "x");
    t.restart("default");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(mine));  // a live writer's file stays
}

namespace {

// The text without its [name] section.
std::string WithoutSection(const std::string& text, const std::string& name) {
    // An absent section gives the text back unchanged. Otherwise the cut runs from the header up
    // to the next line that opens with a bracket: taking b out of "[a]\nx\n[b]\ny\n[c]\n" leaves
    // "[a]\nx\n[c]\n". For the last section everything from its header on is dropped.
    const auto from = text.find("[" + name + "]");
    if (from == std::string::npos) return text;
    const auto to = text.find("\n[", from);
    return text.substr(0, from) + (to == std::string::npos ? "" : text.substr(to + 1));
}

// Where the value of `key` starts.
std::size_t ValueAt(const std::string& text, const std::string& key) {
    // The search includes the " = ", so a longer key with the same beginning is not hit:
    // stat_total_kills does not match stat_total_kills_finished. The + 3 steps over those three
    // characters; for "totalKills = 20" the result is 13 past the start of the key, at the 2.
    const auto at = text.find(key + " = ");
    return at == std::string::npos ? std::string::npos : at + key.size() + 3;
}

}  // namespace

// Each way a save is garbled after a first fight, on both progress files, then one more fight
// and one more start: the best, the totals and the settings survive, and the backup never takes
// the damage.
TEST(HostileSaves, AGarbledSaveAfterAFightLosesNoBestNoTotalAndNoSetting) {
    using Damage = std::function<std::string(const std::string& text, const std::string& key, const std::string& section)>;
    // A damage gets the intact text with a key and a section that this file contains, and returns
    // the text to write. Passing both lets one row work on the save file and the statistics file
    // alike.
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string&, const std::string&, const std::string&) {
             // The fixed seed gives the same 512 bytes on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(512, '\0');
             for (char& c : bytes) c = static_cast<char>(random() & 0xff);
             return bytes;
         }},
        {"a NUL in a value",
         [](std::string text, const std::string& key, const std::string&) {
             // Goes in behind the first digit, so 20 becomes 2, NUL, 0. Code that treats the value
             // as a C string would see a believable 2.
             return text.insert(ValueAt(text, key) + 1, 1, '\0');
         }},
        {"cut mid-line",
         [](const std::string& text, const std::string& key, const std::string&) {
             // Keeps one character of the value: "totalKills = 20" ends as "totalKills = 2". That
             // is still a well-formed number, so the 20 expected after the restart shows that the
             // cut was noticed and the 2 was not believed.
             return text.substr(0, ValueAt(text, key) + 1);
         }},
        {"an empty file", [](const std::string&, const std::string&, const std::string&) { return std::string(); }},
        {"a removed section",
         [](const std::string& text, const std::string&, const std::string& section) {
             // What remains is well-formed text with keys missing, so there is no bad byte to give
             // the damage away; the missing values have to come from the backup.
             return WithoutSection(text, section);
         }},
        {"a bad byte on one line",
         [](std::string text, const std::string& key, const std::string&) {
             text[ValueAt(text, key)] = '\xff';
             return text;
         }},
    };
    const std::filesystem::path statsBackup = game::BackupName(game::kStatsFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("steam");
        EnterFight(t, game::Mode::Classic, game::Level::City);
        // Nothing in this loop calls IniSaveData, so the setting reaches the disk through the
        // saves the game makes by itself.
        game::Cfg(*t).audio.soundLevel = 0.3;
        Kill(t, 20);
        Die(t);
        ASSERT_EQ(game::BestScore(*t, "best_levelCity_classic"), 20);
        ASSERT_TRUE(std::filesystem::exists(BackupPath(t)));
        ASSERT_TRUE(std::filesystem::exists(t.dir.path() / statsBackup));
        // Both backups are kept byte for byte. Comparing values alone would miss a start that
        // rewrites the backup from a file it had just found damaged.
        const std::string saveBackup = ReadFile(BackupPath(t));
        const std::string totalsBackup = ReadFile(t.dir.path() / statsBackup);
        WriteFile(SavePath(t), c.damage(ReadFile(SavePath(t)), "totalKills", "stats"));
        const auto statsPath = t.dir.path() / game::kStatsFile;
        WriteFile(statsPath, c.damage(ReadFile(statsPath), "stat_total_kills", "total"));

        t.restart();
        EXPECT_DOUBLE_EQ(game::Cfg(*t).audio.soundLevel, 0.3);
        EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
        EXPECT_EQ(t->g.totalKills, 20);
        EXPECT_EQ(Total(t, "stat_total_kills"), 20);
        EXPECT_EQ(ReadFile(BackupPath(t)), saveBackup);  // the start wrote nothing over it
        EXPECT_EQ(ReadFile(t.dir.path() / statsBackup), totalsBackup);
        EnterFight(t, game::Mode::Classic, game::Level::City);
        EXPECT_EQ(game::BestScore(*t), 20);
        Kill(t, 3);
        Die(t);
        // The second fight adds 3 to the 20 kills in both files, hence 23. The best stays at 20
        // because 3 does not beat it, and the sound level was not touched.
        for (const auto& [file, key, section, want] :
             {std::tuple{game::kSaveFile, "totalKills", "stats", 23.0},
              std::tuple{game::kSaveFile, "best_levelCity_classic", "stats", 20.0},
              std::tuple{game::kSaveFile, "soundLevel", "settings", 0.3},
              std::tuple{game::kStatsFile, "stat_total_kills", "total", 23.0}}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(FileValue(t, file, section, key), want);
            const std::string backup = game::BackupName(file);
            const double backedUp = FileValue(t, backup.c_str(), section, key);
            // The backup may be one fight behind for the two kill counters, since it is not
            // refreshed from a file that is still damaged, so 20 is accepted beside 23. The best
            // and the sound level did not change between the fights and have to match exactly.
            EXPECT_TRUE(backedUp == want || (std::string(key) == "totalKills" && backedUp == 20) ||
                        (std::string(key) == "stat_total_kills" && backedUp == 20))
                << backedUp;
        }

        t.restart();
        EXPECT_DOUBLE_EQ(game::Cfg(*t).audio.soundLevel, 0.3);
        EXPECT_EQ(t->g.totalKills, 23);
        EXPECT_EQ(Total(t, "stat_total_kills"), 23);
        EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelCity_classic"), 20);
    }
}

// A statistics file that cannot be read (a FIFO in its place) is not corrupt: it is left as it
// is, progress goes to the private folder in the temporary folder, and the player is told so
// once, in the log (and on stderr) and on the title screen.
TEST(HostileSaves, AnUnreadableFileSendsProgressToThePrivateFolderAndTellsThePlayerOnce) {
    testing_support::TempDir temp;
    // Puts TMPDIR back however the test ends, also when an ASSERT returns early. The optional
    // keeps an unset variable apart from an empty one. It is declared after temp and before the
    // game, so the game is destroyed first, while TMPDIR still points at temp, and the folder is
    // removed last.
    struct Restore {
        std::optional<std::string> value;
        Restore() {
            // Copied into a string, because the pointer from getenv may no longer hold the old
            // value after setenv.
            if (const char* v = std::getenv("TMPDIR")) value = v;
        }
        ~Restore() { value ? setenv("TMPDIR", value->c_str(), 1) : unsetenv("TMPDIR"); }
    } restore;
    setenv("TMPDIR", temp.path().c_str(), 1);
    TestGame t("steam", 1, false);
    const auto fifo = t.dir.path() / game::kStatsFile;
    // mkfifo fails if the name is taken, so this also checks that no statistics file has been
    // written yet. A plain open of a FIFO for reading waits until a writer appears, so a loader
    // that ignored the file type could hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    t.restart();
    const auto own = temp.path() / ("bristle-brawl-" + std::to_string(::geteuid()));
    EXPECT_EQ(t->dataDir(), own);
    EXPECT_EQ(LogCount(t, "Progress is saved in " + own.string()), 1);
    EXPECT_EQ(LogCount(t, "is not a file that can be read"), 1);
    // Counts the messages alive at this moment, not those shown so far. The 0 further down
    // therefore means that the second visit to the title room made no new one.
    auto notices = [&] {
        int n = 0;
        for (const game::PopMessage* m : t->all<game::PopMessage>())
            n += m->text.find("Progress is saved in " + own.string()) != std::string::npos;
        return n;
    };
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    EXPECT_EQ(notices(), 1);
    EnterFight(t);
    Kill(t, 5);
    Die(t);
    EXPECT_EQ(FileValue(t, game::kStatsFile, "total", "stat_total_kills"), 5);
    EXPECT_TRUE(std::filesystem::exists(own / game::kStatsFile));
    t->gotoRoom(game::RoomIndex(game::Room::Start));
    t->step(2);
    EXPECT_EQ(notices(), 0);  // told once
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / (std::string(game::kStatsFile) + ".corrupt-1")));
}

TEST(HostileSaves, BadKeysReadAsDefaultsGoodKeysStayAndNothingCrashes) {
    // 10485760 digits: by its form a number, but far outside the range of a double.
    const std::string tenMb(10 * 1024 * 1024, '7');
    const std::string longText(10 * 1024 * 1024, 'a');
    using Check = std::function<void(TestGame&)>;
    // A check runs twice, right after the damaged file is read and again after 30 steps, a save
    // and a second start. It may therefore name only values that an idle game leaves alone.
    struct Case {
        const char* what;
        std::string file;
        Check check;
    };
    const Case cases[] = {
        {"wrong types", "[settings]\nmusicLevel=loud\nsoundLevel=0.2\ntutorial=yes\nfullScreen=1\n[stats]\ntotalKills=many\n",
         [](TestGame& t) {
             // A word in place of a number costs just its own key: the music level falls back to
             // 0.4 while the sound level on the next line is still read.
             EXPECT_DOUBLE_EQ(game::Cfg(*t).audio.musicLevel, 0.4);
             EXPECT_DOUBLE_EQ(game::Cfg(*t).audio.soundLevel, 0.2);
             EXPECT_TRUE(game::Cfg(*t).rules.showTutorial);
             EXPECT_TRUE(game::Cfg(*t).window.fullScreen);
             EXPECT_EQ(t->g.totalKills, 0);
         }},
        {"huge numbers", "[stats]\ntotalKills=1e308\nbestFight=99999999999999999999\ntotalDeaths=4\n"
                         "best_levelForest_classic=1e400\n",
         [](TestGame& t) {
             // 1e308 fits a double, 1e400 does not, and the value of bestFight exceeds a 64-bit
             // integer. All three read as 0 and are not clamped to some maximum; totalDeaths among
             // them is kept.
             EXPECT_EQ(t->g.totalKills, 0);
             EXPECT_EQ(t->g.best, 0);
             EXPECT_EQ(t->g.totalDeaths, 4);
             EXPECT_EQ(game::BestScoreFromIni(*t, "best_levelForest_classic"), 0);
         }},
        {"negative counts", "[stats]\ntotalDeaths=-3\nshotcounter=-1\nrunCount=-9\ntotalKills=12\n",
         [](TestGame& t) {
             EXPECT_EQ(t->g.totalDeaths, 0);
             // The shot counter falls back to 1, where the other counts fall back to 0.
             EXPECT_EQ(t->g.shotcounter, 1);
             EXPECT_EQ(t->g.runCount, 0);
             EXPECT_EQ(t->g.totalKills, 12);
         }},
        {"10 MB lines", "[settings]\nlastSkinDir=" + longText + "\nlevel=levelCity\n[stats]\nbestFight=" + tenMb + "\n",
         [](TestGame& t) {
             EXPECT_EQ(game::Cfg(*t).rules.lastSkinDir, "");
             // The level stands on the line after the 10 MB one, so this shows that the long line
             // did not swallow what follows it.
             EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
             EXPECT_EQ(t->g.best, 0);
         }},
        {"binary bytes", "[settings]\nlanguage=\x01\x02\x1b[31m\nvsync=o\x7f" "ff\nskin_0=..\\..\\x\nlevel=levelCity\n"
                         "\x01\x02\x03=\x04\n",
         [](TestGame& t) {
             // The vsync literal is split in two because the letters after \x7f are hex digits and
             // would otherwise be read as part of the escape.
             EXPECT_EQ(game::Cfg(*t).lang.language, "en");
             EXPECT_EQ(game::Cfg(*t).window.vsync, game::VSync::Auto);
             EXPECT_EQ(game::Cfg(*t).choice.skins[0], "default");
             EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
         }},
        {"duplicate sections and keys",
         "[settings]\nlevel=levelCity\n[stats]\ntotalKills=5\n[settings]\nvsync=off\nsoundLevel=0.1\nsoundLevel=0.9\n"
         "[stats]\ntotalDeaths=2\n",
         [](TestGame& t) {
             // The level comes from the first settings section and vsync from the second, so
             // repeated sections are merged. For a key given twice either value is accepted; which
             // one wins is left open.
             EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
             EXPECT_EQ(game::Cfg(*t).window.vsync, game::VSync::Off);
             const double sound = game::Cfg(*t).audio.soundLevel;
             EXPECT_TRUE(sound == 0.1 || sound == 0.9) << sound;
             EXPECT_EQ(t->g.totalKills, 5);
             EXPECT_EQ(t->g.totalDeaths, 2);
         }},
        {"stray brackets and a line without a key", "[[[[\n=5\n[settings\nlevel=levelCity\n]]\n[stats]\ntotalKills=8\n",
         [](TestGame& t) { EXPECT_EQ(t->g.totalKills, 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t("default");
        WriteFile(SavePath(t), c.file);
        t.restart("default");
        c.check(t);
        t->step(30);
        EXPECT_FALSE(t->ended());
        // What the game writes back reads back cleanly.
        game::IniSaveData(*t);
        // The first start may rightly have reported a corrupt file. Clearing the log keeps that
        // message from being taken for one about the file the game has just written.
        t->log().clear();
        t.restart("default");
        EXPECT_FALSE(t->log().contains("is corrupt"));
        c.check(t);
    }
}

// --- a save killed at random moments ---

namespace {

// Names the folder for the child and is also its switch: without it ChildSavesInALoop skips itself
// in a normal run of the test binary.
constexpr const char* kChildDirVar = "BB_SAVE_KILL_DIR";
// Parent and child must agree on this number: KillRound hands it to SpawnTestChild, and the child
// writes its generations to it.
constexpr int kAckFd = 3;

// Every counter of a save holds the same generation, so a mixed file shows.
void SetGeneration(game::Game& g, int n) {
    // The shot counter runs one ahead of the others, and ReadGeneration expects exactly that n +
    // 1.
    g.g.totalKills = n;
    g.g.totalDeaths = n;
    g.g.best = n;
    g.g.runCount = n;
    g.g.shotcounter = n + 1;
}

struct Generation {
    bool ok = false;
    int n = -1;
    std::string why;
};

// Reads the file twice: first as raw text, so that a failure can print it, then through IniFile as
// the game does. The result has either ok and n set, or ok false and the reason in why.
Generation ReadGeneration(const std::filesystem::path& dir, const std::string& name) {
    engine::DebugLog log;
    engine::Files files(dir, log);
    Generation out;
    const auto text = files.readText(name);
    if (!text || text->empty()) {
        out.why = name + " is missing or empty";
        return out;
    }
    engine::IniFile ini(files);
    ini.open(name);
    // Opening a file that cannot be parsed sets it aside, so its absence right after the open is
    // the sign of that.
    if (!files.exists(name)) {
        out.why = name + " could not be parsed";
        return out;
    }
    // The fallbacks differ on purpose: with no keys at all n is -1 and the deaths are -2, which do
    // not match. One shared fallback would make missing counters look like equal ones.
    const double n = ini.readReal("stats", "totalKills", -1);
    const bool same = ini.readReal("stats", "totalDeaths", -2) == n && ini.readReal("stats", "bestFight", -3) == n &&
                      ini.readReal("stats", "runCount", -4) == n && ini.readReal("stats", "shotcounter", -5) == n + 1 &&
                      ini.keyExists("settings", "lastSkinDir");
    ini.close();
    if (!same) {
        out.why = name + " mixes two saves:\n" + *text;
        return out;
    }
    out.ok = true;
    out.n = static_cast<int>(n);
    return out;
}

}  // namespace

// Run only as the child of the test below: saves in a loop until it is killed, telling the
// parent the generation of every save that returned.
TEST(SaveKill, ChildSavesInALoop) {
    const char* dir = std::getenv(kChildDirVar);
    if (!dir) GTEST_SKIP() << "only run by SaveKill.EveryKilledSaveLeavesTheOldOrTheNewFile";
    game::GameOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = dir;
    o.edition = "default";
    game::Game g(o);
    g.step(1);  // the splash room reads the save
    // Goes on from the generation found in the folder, so numbers keep rising from one child to
    // the next. Starting again at 1 would look to KillRound like a save that went back.
    for (int n = g.g.totalKills + 1;; ++n) {
        SetGeneration(g, n);
        game::Cfg(g).rules.lastSkinDir = "/outfits/" + std::to_string(n);
        game::IniSaveData(g);
        // Sent after IniSaveData has returned, so a number the parent receives stands for a
        // finished save. A failed or short write ends the loop.
        if (::write(kAckFd, &n, sizeof n) != sizeof n) return;
    }
}

namespace {

// One child saving into `dir`, killed at a random moment; "" when the file it left is sound.
std::string KillRound(const std::filesystem::path& dir, std::mt19937& random, int& last) {
    const testing_support::Child c = testing_support::SpawnTestChild(
        "SaveKill.ChildSavesInALoop", kChildDirVar, dir.string(), kAckFd);
    if (c.acks < 0) return "the child did not start";
    // The first save of this child has returned: from here on it saves without a pause.
    const auto killed = testing_support::KillAtRandom<int>(c, random, 15000);
    const int acked = killed.last;
    if (acked < 0) return "the child never saved";
    if (!killed.bySignal) return "the child ended on its own";

    const Generation g = ReadGeneration(dir, game::kSaveFile);
    // With 41 as the last number reported, 41 and 42 are both right: the child may die after the
    // new file is in place but before it could report it. 40 would mean a finished save was lost,
    // and 43 cannot have been started.
    if (!g.ok) return g.why;
    // The last save that returned, or the one it was writing when it died.
    if (g.n != acked && g.n != acked + 1)
        return "file " + std::to_string(g.n) + ", last save returned " + std::to_string(acked);
    if (g.n < last) return "went back from " + std::to_string(last) + " to " + std::to_string(g.n);
    last = g.n;
    // acked is a generation, not a count of this child's saves, so this skips the backup only
    // while a folder has reported nothing beyond generation 1. The backup has to be whole; which
    // generation it holds is not compared.
    if (acked > 1) {
        const Generation b = ReadGeneration(dir, game::BackupName(game::kSaveFile));
        if (!b.ok) return "backup: " + b.why;
    }
    return {};
}

}  // namespace

// 200 kills in four folders side by side: a save takes a few fsyncs, and the children mostly
// wait on the disk.
TEST(SaveKill, EveryKilledSaveLeavesTheOldOrTheNewFile) {
    constexpr int kLanes = 4, kRoundsPerLane = 50;
    testing_support::TempDir dirs[kLanes];
    // Each lane uses its own folder and its own element here, so the callback needs no lock. The
    // value carries over from round to round, which lets KillRound notice a step back.
    int last[kLanes] = {};
    const auto failure = testing_support::RunLanes(kLanes, kRoundsPerLane, 20261231, [&](int lane, std::mt19937& random) {
        return KillRound(dirs[lane].path(), random, last[lane]);
    });
    for (int lane = 0; lane < kLanes; ++lane) {
        SCOPED_TRACE("folder " + std::to_string(lane));
        EXPECT_EQ(failure[lane], "");
        // A round passes only if its child reported at least one save, and that child began one
        // above the file it found. So the generation rises by 1 or more per round, and 50 rounds
        // reach at least 50.
        EXPECT_GE(last[lane], kRoundsPerLane);

        // The next start reads the last save and clears what the killed writers left.
        game::GameOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = dirs[lane].path();
        o.edition = "default";
        game::Game next(o);
        next.step(1);
        EXPECT_EQ(next.g.totalKills, last[lane]);
        int temporaries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dirs[lane].path()))
            temporaries += e.path().filename().string().find(".tmp-") != std::string::npos;
        EXPECT_EQ(temporaries, 0);
    }
}
