/*
 * Covers where saves live and how files below that folder are reached. The first tests follow the
 * choice of the data folder: a pure rule over given sources, the same rule fed from the real
 * environment, and a chooser that tries the result and falls back to a private temporary folder
 * with a notice. The rest go through Files, which resolves each name against its root before it
 * touches the disk, so a name that would lead outside is refused by reads, writes and listings
 * alike. Real files, links and pipes in a temporary folder stand behind these tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/data/paths.h"
#include "support/tempdir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Member order matters: root is built from tmp, and files from both root and log, so they must be
// declared in this order; destruction runs the other way, with files gone before the log and the
// folder. The root is one level below tmp, which leaves room for tests to put things outside the
// root yet still inside the temporary folder.
struct FilesFixture : ::testing::Test {
    testing_support::TempDir tmp;
    DebugLog log;
    fs::path root = tmp.path() / "save";
    Files files{root, log};
};

}  // namespace

// A source counts only if it is an absolute path, so an empty or relative value is passed over
// just like an unset one. For example, \"relative/xdg\" with home \"/home/u\" gives
// /home/u/.local/share/bristle-brawl. XDG_DATA_HOME already names a data folder, so nothing but
// the game's folder is added to it, while a home also gets .local/share. The last resort carries
// the user id in its name, so two users get different folders.
TEST(UserDataFolder, XdgWhenAbsoluteElseHomeElseThePasswordHomeElseAFolderOfTheUsersOwn) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* passwordHome;
        const char* want;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/home/pw", "/data/xdg/bristle-brawl"},
        {"relative/xdg", "/home/u", nullptr, "/home/u/.local/share/bristle-brawl"},
        {"", "/home/u", "/home/pw", "/home/u/.local/share/bristle-brawl"},
        {nullptr, "/home/u", nullptr, "/home/u/.local/share/bristle-brawl"},
        {nullptr, nullptr, "/home/pw", "/home/pw/.local/share/bristle-brawl"},
        {nullptr, "relative", "/home/pw", "/home/pw/.local/share/bristle-brawl"},
        {nullptr, nullptr, nullptr, "/scratch/bristle-brawl-1234"},
        {nullptr, "", "", "/scratch/bristle-brawl-1234"},
    };
    for (const auto& c : cases) {
        UserDataSources s;
        s.xdgDataHome = c.xdg;
        s.home = c.home;
        s.passwordHome = c.passwordHome;
        // The trailing slash must not end up doubled or otherwise alter the expected path.
        s.tempFolder = "/scratch/";
        s.uid = 1234;
        EXPECT_EQ(DefaultUserDataFolderFrom(s), fs::path(c.want))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(UserDataFolder, WithoutHomeTheSaveGoesUnderThePasswordHomeNeverASharedFolder) {
    // The environment of this process, put back afterwards.
    struct Restore {
        std::string name;
        std::optional<std::string> value;
        // Copies the value into a string, because the pointer from getenv may no longer hold the
        // old text once the variable is changed. An empty optional means the variable was unset,
        // which differs from being set to nothing.
        explicit Restore(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        // Runs however the test ends, so tests that follow in the same process see the environment
        // they would have seen without this one.
        ~Restore() { value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str()); }
    } home("HOME"), xdg("XDG_DATA_HOME");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const fs::path folder = DefaultUserDataFolder();
    // The expected folder depends on the machine: an account may have no home in the password
    // database, as can happen in a container, and then the private temporary folder is the right
    // answer.
    const std::optional<std::string> passwordHome = PasswordDatabaseHome(getuid());
    if (passwordHome)
        EXPECT_EQ(folder, fs::path(*passwordHome) / ".local" / "share" / "bristle-brawl");
    else
        EXPECT_EQ(folder.filename().string().rfind("bristle-brawl-" + std::to_string(geteuid()), 0), 0u) << folder;
    // These two hold in both branches: whichever folder was picked, it must not be a temporary one
    // without a user id in its name.
    EXPECT_NE(folder, fs::path("/tmp/bristle-brawl")) << "a folder every user would share";
    EXPECT_NE(folder, fs::temp_directory_path() / "bristle-brawl") << "a folder every user would share";
}

TEST(UserDataFolder, AnUnusableFolderFallsBackToThePrivateTemporaryFolderAndSaysWhy) {
    testing_support::TempDir tmp;
    const fs::path temp = tmp.path() / "temp";
    fs::create_directory(temp);
    std::ofstream(tmp.path() / "afile") << "x";
    fs::create_directory_symlink(tmp.path() / "gone" / "away", tmp.path() / "dangling");
    fs::create_directory(tmp.path() / "fifo-data");
    // A pipe exists and has the right name but is no regular file, and a plain blocking open for
    // reading would wait for a writer. The check has to find this out without hanging.
    ASSERT_EQ(mkfifo((tmp.path() / "fifo-data" / "stats.ini").c_str(), 0600), 0);
    // Named strings, because the cases below keep only the pointers from c_str() and these must
    // stay valid through the loop.
    const std::string xdg = (tmp.path() / "xdg").string(), fileShaped = (tmp.path() / "afile").string(),
                      dangling = (tmp.path() / "dangling").string(), noHome = (tmp.path() / "nonexistent").string();
    struct Case {
        const char* what;
        const char* xdg;
        const char* passwordHome;
        fs::path asked;
        const char* reason;  // nullptr: the folder is used as it is
    };
    // The xdg folder is not made beforehand and still counts as usable, whereas a home that is
    // missing is a reason to fall back. An empty asked path leaves the choice to the sources. In
    // the last case the private folder is what the rule itself yields, so there is nothing to
    // explain and the notice stays empty.
    const Case cases[] = {
        {"a usable XDG_DATA_HOME", xdg.c_str(), nullptr, {}, nullptr},
        {"a home that does not exist", nullptr, noHome.c_str(), {}, "does not exist"},
        {"a file-shaped XDG_DATA_HOME", fileShaped.c_str(), nullptr, {}, "cannot be made"},
        {"a dangling XDG_DATA_HOME", dangling.c_str(), nullptr, {}, "cannot be made"},
        {"a save file that cannot be read", nullptr, nullptr, tmp.path() / "fifo-data", "is not a file that can be read"},
        {"no home at all: the private folder is the rule's own", nullptr, nullptr, {}, nullptr},
    };
    // A file in this list that is present but unreadable rules its folder out; one that is simply
    // absent does not, as the first case shows with neither file there.
    const std::string mustRead[] = {"bristleSteam.ini", "stats.ini"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDataSources s;
        s.xdgDataHome = c.xdg;
        s.passwordHome = c.passwordHome;
        s.tempFolder = temp;
        // The effective id, since that is the owner of folders this process makes; the private
        // folder would otherwise look like someone else's. The cases share one temp, so the folder
        // made by the first fallback must be accepted again by the later ones.
        s.uid = geteuid();
        const DataFolder chosen = ChooseDataFolder(c.asked, s, mustRead);
        const fs::path own = temp / ("bristle-brawl-" + std::to_string(geteuid()));
        if (!c.reason) {
            EXPECT_EQ(chosen.folder, c.asked.empty() ? DefaultUserDataFolderFrom(s) : c.asked);
            EXPECT_EQ(chosen.notice(), "");
            continue;
        }
        EXPECT_EQ(chosen.folder, own);
        EXPECT_EQ(chosen.headline, "Progress is saved in " + own.string());
        EXPECT_NE(chosen.reason.find(c.reason), std::string::npos) << chosen.reason;
    }
    EXPECT_FALSE(fs::exists(noHome));  // a missing home is not made
    EXPECT_TRUE(fs::is_fifo(tmp.path() / "fifo-data" / "stats.ini"));  // nor is the file touched

    // The private folder held by another user (only root can make one to try) is refused, and
    // no fresh folder is made in its place: nothing is saved, and the notice says so.
    if (geteuid() == 0) {
        const fs::path theirs = temp / "bristle-brawl-4321";
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 4321, 4321), 0);
        UserDataSources s;
        s.passwordHome = noHome.c_str();
        s.tempFolder = temp;
        s.uid = 4321;
        const auto before = std::distance(fs::directory_iterator(temp), fs::directory_iterator());
        // Two starts in a row must end the same way. Counting the entries in temp before and after
        // shows that neither left a substitute folder behind.
        for (int start = 0; start < 2; ++start) {
            const DataFolder chosen = ChooseDataFolder({}, s, mustRead);
            EXPECT_TRUE(chosen.folder.empty());
            EXPECT_EQ(chosen.headline, "Progress is not saved");
            EXPECT_NE(chosen.reason.find("held by another user"), std::string::npos) << chosen.reason;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), before);
    }
}

// An empty root is a valid state in which reads and writes fail quietly. Three calls use the same
// name, yet only the first of them may add a line, so a game that saves often does not flood the
// log.
TEST(UserDataFolder, NoFolderReadsAndSavesNothingAndSaysSoOnce) {
    DebugLog log;
    Files none({}, log);
    EXPECT_FALSE(none.writeText("stats.ini", "[total]\n"));
    EXPECT_FALSE(none.readText("stats.ini"));
    EXPECT_FALSE(none.exists("stats.ini"));
    int said = 0;
    for (const std::string& line : log.lines()) said += line.find("no data folder") != std::string::npos;
    EXPECT_EQ(said, 2);  // the folder's line and one for the first name
}

TEST(UserDataFolder, APrivateFolderIsMade0700AndOnlyOneOfOursIsTaken) {
    testing_support::TempDir tmp;
    const fs::path fresh = tmp.path() / "fresh";
    ASSERT_TRUE(MakePrivateFolder(fresh));
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // One left open to others is closed to them.
    const fs::path open = tmp.path() / "open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    // mkdir applies the umask, which usually takes write access from others, so chmod is needed to
    // get a folder that is really 0777.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_TRUE(MakePrivateFolder(open));
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted under the name, and a plain file, are not taken.
    const fs::path link = tmp.path() / "link";
    // The link leads to a folder that was accepted above, so only its being a link can be the
    // cause of the refusal.
    fs::create_directory_symlink(fresh, link);
    EXPECT_FALSE(MakePrivateFolder(link));
    std::ofstream(tmp.path() / "file") << "x";
    EXPECT_FALSE(MakePrivateFolder(tmp.path() / "file"));

    // Another user's folder (only root can make one to try).
    if (geteuid() == 0) {
        const fs::path theirs = tmp.path() / "theirs";
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 4321, 4321), 0);
        EXPECT_FALSE(MakePrivateFolder(theirs));
    }
}

TEST_F(FilesFixture, CreatesRootAndResolvesInsideIt) {
    EXPECT_TRUE(fs::is_directory(root));
    struct Case {
        const char* name;
        const char* want;  // relative to the root; null = refused
    };
    // Backslashes count as separators, and empty parts, \".\" parts and a trailing separator drop
    // out. What matters for \"..\" is that it would climb above the root: \"a/../../x\" goes into
    // a, back to the root and then out. Rooted names, network shares and drive prefixes are
    // refused too, even \"c:x.ini\", which has no separator.
    const Case cases[] = {
        {"stats.ini", "stats.ini"},
        {"content\\local\\outfits\\", "content/local/outfits"},
        {"content\\local\\outfits\\hat.ini", "content/local/outfits/hat.ini"},
        {"a/./b//c", "a/b/c"},
        {"", ""},
        {"..", nullptr},
        {"a/../../x", nullptr},
        {"..\\outside.ini", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"C:\\Windows\\x.ini", nullptr},
        {"c:x.ini", nullptr},
    };
    for (const auto& c : cases) {
        const auto before = log.total();
        const auto got = files.resolve(c.name);
        if (c.want) {
            ASSERT_TRUE(got) << c.name;
            // Joining an empty path would add a trailing separator, and \"save/\" does not compare
            // equal to \"save\", so the root itself is compared without a join.
            EXPECT_EQ(*got, *c.want ? files.root() / c.want : files.root()) << c.name;
            EXPECT_EQ(log.total(), before) << c.name;
        } else {
            EXPECT_FALSE(got) << c.name;
            // Exactly one log line per refusal, and none for a name that resolves.
            EXPECT_EQ(log.total(), before + 1) << c.name;
        }
    }
}

TEST_F(FilesFixture, SymlinkOutOfTheRootIsRefused) {
    const fs::path outside = tmp.path() / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    fs::create_directory_symlink(outside, root / "link");

    // Nothing in this name looks suspicious; the refusal has to come from following the link and
    // finding that it ends outside the root.
    EXPECT_FALSE(files.resolve("link/secret.txt"));
    EXPECT_FALSE(files.readText("link/secret.txt"));
    EXPECT_FALSE(files.writeText("link/new.txt", "x"));
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
}

TEST_F(FilesFixture, AtomicWriteReplacesContentAndLeavesNoTempFile) {
    ASSERT_TRUE(files.writeText("bristleSteam.ini", "old old old old"));
    // The second text is shorter on purpose: writing over the old bytes in place would leave \"new
    // old old old\".
    ASSERT_TRUE(files.writeText("bristleSteam.ini", "new"));
    EXPECT_EQ(files.readText("bristleSteam.ini"), "new");
    // Listing the whole root also shows any helper file that the write left behind.
    EXPECT_EQ(files.list(""), (std::vector<DirEntry>{{"bristleSteam.ini", false}}));

    // Parents are made on the way.
    ASSERT_TRUE(files.writeText("content\\local\\outfits\\hat.ini", "[hat]\n"));
    EXPECT_TRUE(files.directoryExists("content/local/outfits"));
    EXPECT_EQ(files.readText("content/local/outfits/hat.ini"), "[hat]\n");

    // Bytes pass through untouched.
    const std::string binary("a\0b\xff\r\n", 6);
    ASSERT_TRUE(files.writeText("blob.bin", binary));
    EXPECT_EQ(files.readText("blob.bin"), binary);
}

TEST_F(FilesFixture, ListingIsSortedWithFolderFlag) {
    ASSERT_TRUE(files.writeText("b.txt", "b"));
    ASSERT_TRUE(files.writeText("a.txt", "a"));
    ASSERT_TRUE(files.createDirectory("sub/deeper"));
    ASSERT_TRUE(files.writeText("sub/c.txt", "c"));

    // A folder sorts among the files by name and not ahead of them. A missing folder and a refused
    // name both give an empty list.
    EXPECT_EQ(files.list(""), (std::vector<DirEntry>{{"a.txt", false}, {"b.txt", false}, {"sub", true}}));
    EXPECT_EQ(files.list("sub"), (std::vector<DirEntry>{{"c.txt", false}, {"deeper", true}}));
    EXPECT_TRUE(files.list("missing").empty());
    EXPECT_TRUE(files.list("..").empty());
}

TEST_F(FilesFixture, ListingTellsLinksWhereverTheyPoint) {
    ASSERT_TRUE(files.createDirectory("sub"));
    ASSERT_TRUE(files.writeText("f.txt", "f"));
    std::filesystem::create_directory_symlink(files.root() / "sub", files.root() / "to_sub");
    std::filesystem::create_symlink(files.root() / "f.txt", files.root() / "to_f");
    std::filesystem::create_symlink("/nonexistent/elsewhere", files.root() / "to_nowhere");
    // The fields are name, folder flag and link flag. The folder flag follows the link, so to_sub
    // has both set, while a link whose target is missing is still listed, as a link that is no
    // folder.
    EXPECT_EQ(files.list(""), (std::vector<DirEntry>{{"f.txt", false, false},
                                                     {"sub", true, false},
                                                     {"to_f", false, true},
                                                     {"to_nowhere", false, true},
                                                     {"to_sub", true, true}}));
}

TEST_F(FilesFixture, ExistsCopyRemove) {
    EXPECT_FALSE(files.readText("none.txt"));
    EXPECT_EQ(log.total(), 0u);  // a missing file is not an error

    ASSERT_TRUE(files.writeText("a.txt", "alpha"));
    // The folder dir does not exist yet; the copy has to make it.
    ASSERT_TRUE(files.copy("a.txt", "dir/b.txt"));
    EXPECT_EQ(files.readText("dir/b.txt"), "alpha");
    // A copy without a source must not leave an empty target.
    EXPECT_FALSE(files.copy("none.txt", "c.txt"));
    EXPECT_FALSE(files.exists("c.txt"));

    EXPECT_TRUE(files.remove("a.txt"));
    EXPECT_FALSE(files.exists("a.txt"));
    EXPECT_FALSE(files.remove("a.txt"));
    EXPECT_FALSE(files.remove("dir"));  // not empty
    EXPECT_TRUE(files.exists("dir/b.txt"));
    EXPECT_FALSE(files.remove(""));  // never the root
    EXPECT_TRUE(fs::is_directory(root));

    ASSERT_TRUE(files.rename("dir/b.txt", "b2.txt"));
    EXPECT_EQ(files.readText("b2.txt"), "alpha");
    EXPECT_FALSE(files.exists("dir/b.txt"));
}
