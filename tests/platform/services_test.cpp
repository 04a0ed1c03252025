/*
 * Checks the local analytics log, store, mobile game services and browser opener, both alone and
 * inside a running game. Tests that need only files and the log build a service over a bare world,
 * while those about when the game reacts step a whole game and script the service through its
 * concrete class. What passes from one run to the next lies in the temporary data folder, as the
 * keys, the event log and the save do. A test therefore writes its files first and starts or
 * restarts afterwards, and it fetches a service again after a restart.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/release.h"
#include "platform/local_browser.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

namespace {

using testing_support::TempDir;
using testing_support::TestGame;

// 32 hexadecimal digits here and 40 in the secret key, lengths that start accepts. The refused
// rows below each spoil one of the two or leave it out.
constexpr const char* kGameKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kSecretKey = "fedcba9876543210fedcba9876543210fedcba98";

// Reads in binary, so that comparisons are exact to the byte. A file that is not there reads as
// empty text, so a check that something is absent needs another one that the file exists.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    // Replaces what the file held, and the unnamed stream closes within the statement, so the text
    // can be read back at once.
    std::ofstream(p, std::ios::binary) << text;
}

void WriteKeys(const std::filesystem::path& dir, const std::string& game, const std::string& secret) {
    WriteFile(dir / "services.ini", "[analytics]\ngameKey=" + game + "\nsecretKey=" + secret + "\n");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    // A last line without a break still counts, so "a\nb" and "a\nb\n" both give two lines.
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// A bare world over a temporary folder, for the services that need only files and the log.
struct BareWorld {
    BareWorld() {
        auto o = testing_support::HeadlessOptions();
        o.dataDir = dir.path();
        world = std::make_unique<engine::World>(o);
    }
    // Declared before the world, so the folder is removed only after the world that uses it is
    // gone.
    TempDir dir;
    std::unique_ptr<engine::World> world;
};

platform::LocalStore& StoreOf(TestGame& t) {
    // A cast to a reference throws if the store is of another class, where a pointer would be
    // null.
    return dynamic_cast<platform::LocalStore&>(*t->services.store);
}

// Steps until Config is loaded; the frame it happened in, or -1.
long long FrameLoaded(TestGame& t, int limit = 400) {
    // The flag is looked at before each step, and the answer is the world's own frame number.
    // Steps made before the call are included: after 100 steps and 20 more here, it returns 120.
    for (int i = 0; i < limit; ++i) {
        if (game::Cfg(*t).services.loaded) return t->frame();
        t->step(1);
    }
    return -1;
}

}  // namespace

TEST(Analytics, StartsOnlyWithBothWellFormedKeys) {
    struct Case {
        const char* what;
        const char* game;
        const char* secret;
        bool starts;
    };
    const Case cases[] = {
        {"no file", nullptr, nullptr, false},
        {"no secret key", kGameKey, "", false},
        {"no game key", "", kSecretKey, false},
        {"not hexadecimal", "zz23456789abcdef0123456789abcdef", kSecretKey, false},
        {"too short", kGameKey, "fedcba", false},
        {"both keys", kGameKey, kSecretKey, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BareWorld b;
        // A null game key stands for no services.ini at all. The rows with a missing key still
        // write the file.
        if (k.game) WriteKeys(b.dir.path(), k.game, k.secret);
        platform::LocalAnalytics a(b.world->files(), b.world->log());
        EXPECT_EQ(a.start("desktop:1.0"), k.starts);
        EXPECT_EQ(a.started(), k.starts);
        a.designEvent("fight:start");
        EXPECT_EQ(a.errorEvent(5, "boom"), k.starts);
        // Flush answers true for the refused rows too, since no event is waiting to be written
        // there. The missing log file below shows that the design event was dropped.
        EXPECT_TRUE(a.flush());
        EXPECT_EQ(std::filesystem::exists(b.dir.path() / "analytics.log"), k.starts);
    }
}

TEST(Analytics, OneLinePerEventAndTheKeysNeverInIt) {
    BareWorld b;
    // A line from an earlier run, which has to stay at the top of the log: start adds to the file
    // and does not empty it.
    WriteFile(b.dir.path() / "analytics.log", "design\tfrom:last:run\n");
    WriteKeys(b.dir.path(), kGameKey, kSecretKey);
    platform::LocalAnalytics a(b.world->files(), b.world->log());
    ASSERT_TRUE(a.start("android:1.1.73"));
    a.designEvent("kills", 12);
    a.designEvent("menu:open");
    a.progressionEvent("Start", "classic", "levelForest");
    // The message holds a line break and a key on purpose. One event must stay on one line and no
    // key may reach the file, so the break is expected as a backslash and an n, and the key as
    // [key].
    a.errorEvent(5, std::string("crash\nwith ") + kSecretKey + " inside");

    // No flush is called before this read, so all the events have to be in the file by the time
    // errorEvent returns.
    const std::string text = ReadFile(b.dir.path() / "analytics.log");
    EXPECT_EQ(Lines(text), (std::vector<std::string>{
                               "design\tfrom:last:run",
                               "start\tandroid:1.1.73",
                               "design\tkills\t12",
                               "design\tmenu:open",
                               "progression\tStart\tclassic\tlevelForest",
                               "error\t5\tcrash\\nwith [key] inside",
                           }));
    // The world's own log must be free of the keys as well.
    for (const std::string& line : b.world->log().lines()) {
        EXPECT_EQ(line.find(kGameKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecretKey), std::string::npos) << line;
    }
    // The key file is the user's: read, never rewritten.
    EXPECT_EQ(ReadFile(b.dir.path() / "services.ini"),
              std::string("[analytics]\ngameKey=") + kGameKey + "\nsecretKey=" + kSecretKey + "\n");
}

TEST(Analytics, EventsAreAppendedAndTheOldestGoWhenTheLogGrowsTooBig) {
    BareWorld b;
    WriteFile(b.dir.path() / "analytics.log", "design\tcut:short");  // no line break at its end
    WriteKeys(b.dir.path(), kGameKey, kSecretKey);
    struct stat before {};
    ASSERT_EQ(::stat((b.dir.path() / "analytics.log").c_str(), &before), 0);
    platform::LocalAnalytics a(b.world->files(), b.world->log());
    ASSERT_TRUE(a.start("desktop:1.0"));
    for (int i = 0; i < 50; ++i) a.designEvent("kills", i);
    ASSERT_TRUE(a.flush());
    struct stat after {};
    ASSERT_EQ(::stat((b.dir.path() / "analytics.log").c_str(), &after), 0);
    // Writing a new file and renaming it over the old one would change the inode number. The same
    // number shows that the file itself was extended.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was rewritten, not appended to";
    const std::vector<std::string> lines = Lines(ReadFile(b.dir.path() / "analytics.log"));
    // One old line, one start and 50 events make 52. The old line had no break, so one must have
    // been added before the start line, or the two would have run together and left 51.
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "design\tcut:short");
    EXPECT_EQ(lines[1], "start\tdesktop:1.0");
    EXPECT_EQ(lines[51], "design\tkills\t49");

    // Far past the cap: the newest lines stay, from a line start, and the cap holds. A link
    // planted where the trim once wrote its temporary file is never written through.
    TempDir elsewhere;
    WriteFile(elsewhere.path() / "notes.txt", "keep me");
    std::filesystem::create_symlink(elsewhere.path() / "notes.txt", b.dir.path() / "analytics.log.tmp");
    const std::string filler(200, 'x');
    // Each event carries 200 bytes of filler, so this many of them bring about three times the
    // cap.
    const int count = static_cast<int>(3 * platform::LocalAnalytics::kMaxBytes / filler.size());
    for (int i = 0; i < count; ++i) a.designEvent(filler + std::to_string(i));
    ASSERT_TRUE(a.flush());
    const std::string text = ReadFile(b.dir.path() / "analytics.log");
    EXPECT_LE(text.size(), platform::LocalAnalytics::kMaxBytes);
    // rfind from position 0 can match only at the very start, so the trimmed log has to open with
    // a whole event and not with the tail of a cut one.
    EXPECT_EQ(text.rfind("design\t", 0), 0u);
    EXPECT_NE(text.find(filler + std::to_string(count - 1) + "\n"), std::string::npos);
    // The start line was among the oldest, so it has to be gone.
    EXPECT_EQ(text.find("start\t"), std::string::npos);
    EXPECT_EQ(ReadFile(elsewhere.path() / "notes.txt"), "keep me");
}

TEST(Analytics, ALinkPlantedAtTheLogIsNotWrittenThrough) {
    // One that points out of the data folder is refused by the folder's rule; this one points
    // at a file beside it, the save.
    BareWorld b;
    const std::filesystem::path save = b.dir.path() / "bristleSteam.ini";
    WriteFile(save, "[stats]\ntotalKills=20\n");
    std::filesystem::create_symlink(save, b.dir.path() / "analytics.log");
    WriteKeys(b.dir.path(), kGameKey, kSecretKey);
    platform::LocalAnalytics a(b.world->files(), b.world->log());
    // start still answers true. It is flush that reports that the events could not be written.
    ASSERT_TRUE(a.start("desktop:1.0"));
    a.designEvent("kills", 3);
    EXPECT_FALSE(a.flush()) << "the events had nowhere to go";
    EXPECT_EQ(ReadFile(save), "[stats]\ntotalKills=20\n");
}

TEST(Analytics, TheMobileEditionStartsItAndNoFileOfTheGameHoldsTheKeys) {
    TestGame t("mobile");
    EXPECT_FALSE(t->services.analytics->started());  // no keys yet
    WriteKeys(t.dir.path(), kGameKey, kSecretKey);
    // The running game has not seen the new keys. The restart keeps the folder and lets the next
    // start find them.
    t.restart("mobile");
    ASSERT_TRUE(t->services.analytics->started());
    t->services.analytics->designEvent("test:event");
    game::Cfg(*t).audio.soundLevel = 0.5;
    // Writes the save, so that the scan below has a file of the game's own to look through.
    game::IniSaveData(*t);
    t->step(120);
    ASSERT_TRUE(dynamic_cast<platform::LocalAnalytics&>(*t->services.analytics).flush());

    EXPECT_NE(ReadFile(t.dir.path() / "analytics.log").find("design\ttest:event"), std::string::npos);
    int scanned = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(t.dir.path())) {
        // services.ini is the one file where the keys belong, so it is left out of the scan.
        if (!e.is_regular_file() || e.path().filename() == "services.ini") continue;
        const std::string text = ReadFile(e.path());
        EXPECT_EQ(text.find(kGameKey), std::string::npos) << e.path();
        EXPECT_EQ(text.find(kSecretKey), std::string::npos) << e.path();
        // Counted because the loop would also pass on a folder with nothing in it.
        ++scanned;
    }
    EXPECT_GE(scanned, 2);  // the save and the analytics file at least
    for (const std::string& line : t->log().lines()) {
        EXPECT_EQ(line.find(kGameKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecretKey), std::string::npos) << line;
    }

    // The second mobile edition does not start it, keys or not.
    t.restart("quab");
    EXPECT_FALSE(t->services.analytics->started());
}

TEST(Store, RunningFromTheStartSoTheStoreEditionLoadsAtFrame30) {
    TestGame t("steam");
    EXPECT_TRUE(t->services.store->initialised());
    EXPECT_TRUE(t->services.store->statsReady());
    EXPECT_EQ(FrameLoaded(t), 30);
    EXPECT_TRUE(game::Steam(*t));
}

TEST(Store, AClientThatNeverComesUpIsGivenUpAtFrame270) {
    TestGame t("steam");
    // The store is up when the game starts, so it is taken down here, before the first frame.
    StoreOf(t).setInitialised(false);
    EXPECT_EQ(FrameLoaded(t), 270);
    EXPECT_FALSE(game::Cfg(*t).services.steam);
    EXPECT_FALSE(game::Steam(*t));
}

TEST(Store, AScriptedReadyStoreLoadsAtTheFirstServicesAlarm) {
    TestGame t("steam");
    platform::LocalStore& store = StoreOf(t);
    store.setInitialised(true);
    store.setStatsReady(true);
    store.setStat("stat_launch_times", 5);
    EXPECT_EQ(FrameLoaded(t), 30);
    EXPECT_TRUE(game::Cfg(*t).services.steam);
    EXPECT_TRUE(game::Steam(*t));
    // Config takes the stored figure as it stands: 5 goes in and 5 comes out, with this launch not
    // yet added.
    EXPECT_EQ(game::Cfg(*t).services.launchTimes, 5);
}

TEST(Store, StatisticsArrivingLateAreTakenAtTheNextRetry) {
    TestGame t("steam");
    platform::LocalStore& store = StoreOf(t);
    store.setStatsReady(false);
    // Goes well past the first try at frame 30, which finds the statistics missing.
    t->step(100);
    EXPECT_FALSE(game::Cfg(*t).services.loaded);
    store.setStatsReady(true);
    // The statistics are ready from frame 100, but the game sees them only at its next try, at
    // 120. Nothing happens in the frames between.
    EXPECT_EQ(FrameLoaded(t), 120);
    EXPECT_TRUE(game::Cfg(*t).services.steam);
}

TEST(Store, AScreenshotRequestWritesTheNumberedFileAndTheCounterIsSaved) {
    TestGame t("steam");
    platform::LocalStore& store = StoreOf(t);
    store.setInitialised(true);
    store.setStatsReady(true);
    ASSERT_EQ(FrameLoaded(t), 30);
    store.requestScreenshot();
    // The request is carried out while frames run. Two are stepped, so a request that was not
    // cleared would give a second picture.
    t->step(2);
    ASSERT_EQ(store.screenshots().size(), 1u);  // once per request
    EXPECT_EQ(std::filesystem::path(store.screenshots()[0].file).filename(), "bristle_brawl_1.png");
    EXPECT_TRUE(std::filesystem::exists(t.dir.path() / "bristle_brawl_1.png"));
    EXPECT_GT(store.screenshots()[0].width, 0);
    // The counter holds the number for the next file: picture 1 is taken, so it stands at 2. It is
    // saved because a new run that began at 1 would use that file name again.
    EXPECT_EQ(t->g.shotcounter, 2);
    game::IniSaveData(*t);
    t.restart();
    EXPECT_EQ(t->g.shotcounter, 2);
}

// A store built on its own starts with its client down. Most of what the script sets is kept but
// hidden until the client runs, and the statistic then reads 3. A screenshot request is not kept.
TEST(Store, TheScriptCountsOnlyWhileTheClientRuns) {
    platform::LocalStore store;
    store.setStatsReady(true);
    store.setOverlayOpen(true);
    store.setStat("stat_launch_times", 3);
    store.requestScreenshot();
    EXPECT_FALSE(store.statsReady());
    EXPECT_FALSE(store.overlayOpen());
    EXPECT_EQ(store.statInt("stat_launch_times"), 0);
    EXPECT_FALSE(store.screenshotRequested());
    store.setInitialised(true);
    EXPECT_TRUE(store.statsReady());
    EXPECT_TRUE(store.overlayOpen());
    EXPECT_EQ(store.statInt("stat_launch_times"), 3);
    EXPECT_FALSE(store.screenshotRequested());  // the request made while not running is gone
}

TEST(GameServices, SignInIsAnsweredLaterBySocialEvent) {
    BareWorld b;
    platform::LocalGameServices gs(*b.world);
    gs.signIn();
    EXPECT_FALSE(gs.signedIn());
    // The world is never stepped here, so the answer is still in the queue and can be taken out
    // directly.
    const auto events = b.world->async().drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::AsyncKind::Social);
    EXPECT_EQ(events[0].data.at("type"), "GooglePlayServices_SignIn");
    EXPECT_EQ(events[0].data.at("isAuthenticated"), 0);
}

TEST(GameServices, TheMobileEditionAsksAtFrame30AndStaysSignedOut) {
    TestGame t("mobile");
    auto& gs = dynamic_cast<platform::LocalGameServices&>(*t->services.gameServices);
    EXPECT_EQ(FrameLoaded(t), 30);
    // The request goes out at frame 30, and its answer comes back as an event in a later frame.
    t->step(2);
    EXPECT_EQ(gs.signInRequests(), 1);
    EXPECT_TRUE(t->log().contains("SOCIAL EVENT-> GooglePlayServices_SignIn"));
    EXPECT_FALSE(game::Cfg(*t).services.gpsWorking);

    // A scripted service that lets the player in.
    t.restart("mobile");
    auto& accepting = dynamic_cast<platform::LocalGameServices&>(*t->services.gameServices);
    // Set before frame 30, when the game asks. The 32 steps below are those 30 and two for the
    // answer.
    accepting.setSignInAccepted(true);
    t->step(32);
    EXPECT_TRUE(accepting.signedIn());
    EXPECT_TRUE(game::Cfg(*t).services.gpsWorking);
}

TEST(Browser, OpensOnlyHttpAddressesFreeOfBlanksAndControls) {
    BareWorld b;
    // With false, open still judges and records each address, which is all this table needs. The
    // test below passes true and has a program run.
    platform::LocalBrowser browser(*b.world, false);
    // The rows show three rules: the scheme may be in capitals, a blank may stand only as %20, and
    // a host name has to follow the slashes.
    const std::pair<const char*, bool> rows[] = {
        {"https://example.org/store/page", true},
        {"HTTP://example.org/?q=a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a\nb", false},
        {"https://example.org/a b", false},
        {"https://example.org/\x7f", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"ftp://example.org/", false},
    };
    for (const auto& [url, allowed] : rows) {
        SCOPED_TRACE(url);
        EXPECT_EQ(platform::BrowserUrlAllowed(url), allowed);
        EXPECT_EQ(browser.open(url), allowed);
    }
    // asked holds the refused addresses too, while opened holds only the allowed ones in the order
    // they came.
    EXPECT_EQ(browser.asked().size(), std::size(rows));
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://example.org/store/page", "HTTP://example.org/?q=a%20b"}));
    EXPECT_TRUE(b.world->log().contains("Browser: refused \"file:///etc/passwd\""));
    // The character that could not stand in the address is logged as a question mark, so a line
    // break in an address cannot split a log line.
    EXPECT_TRUE(b.world->log().contains("Browser: refused \"https://example.org/a?b\""));
}

// The desktop's opener gets the address as one argument, through no shell, and is reaped.
TEST(Browser, StartsTheOpenerWithTheAddressAsOneArgument) {
    BareWorld b;
    const std::filesystem::path bin = b.dir.path() / "bin", got = b.dir.path() / "argv.txt";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the script before it is run, so its text is complete by then. The
        // script writes the number of its arguments and the first of them, each followed by a bar.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$1\" > '" << got.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the text that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    // The temporary folder is now the whole search path, so no other xdg-open can be found. The
    // script itself needs no search: it names /bin/sh in full and uses printf, which shells
    // commonly have built in.
    setenv("PATH", bin.c_str(), 1);
    platform::LocalBrowser browser(*b.world, true);
    // It has no blanks or control characters, so the address rule lets it pass. A shell would act
    // on the marks in it and create a file named pwned.
    const std::string url = "https://example.org/$(touch${IFS}pwned);x=`id`";
    const bool opened = browser.open(url);
    // Restored before the assertion, which leaves the test when it fails and would pass the
    // changed path on to later tests.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened);
    std::string text;
    // The opener runs beside the test, so its output is waited for, for up to 500 rounds of 2 ms
    // or more.
    for (int i = 0; i < 500 && text.empty(); ++i) {
        b.world->step(1);
        std::ifstream in(got);
        std::getline(in, text);
        if (text.empty()) usleep(2000);
    }
    EXPECT_EQ(text, "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // The finished opener is collected by the frames that follow: no zombie is left.
    for (int i = 0; i < 500; ++i) {
        b.world->step(1);
        usleep(1000);
    }
    EXPECT_EQ(browser.running(), 0u);
}
