/*
 * Checks the game's debug log, its text and file helpers, and the path of a crash report from a
 * thrown exception to analytics. LogScope objects put operation names on a LogTrace, from which
 * both log prefixes and crash reports are built. A crash caught by RunWithCrashHandler is written
 * to crash.log; the next start offers that file to analytics and deletes it only if it was
 * accepted. The tests build their own games, and those about startup put a fake analytics service
 * in place before calling start.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/shell/rooms.h"
#include "platform/services.h"
#include "support/game_fixture.h"
#include "support/stderr_capture.h"

namespace {

// Throws from its step, inside a named operation, as a broken game object would.
class CrashTestThrower : public engine::Instance {
    BB_OBJECT(CrashTestThrower, engine::Instance)
    game::LogTrace* trace = nullptr;
    // The trace must be set before the first step, since it is dereferenced here. The scope puts
    // this operation on the trace, so the report can name it, and the tab and line break in the
    // message show that the report flattens them to blanks.
    void onStep() override {
        game::LogScope scope(*trace, "game::CrashTestThrower::onStep");
        throw std::runtime_error("wolf\tout of\nbounds");
    }
};

// Stands in for the analytics service, with two switches: whether it is running and whether it
// accepts an error.
class FakeAnalytics : public platform::Analytics {
public:
    FakeAnalytics(bool running, bool takes) : running_(running), takes_(takes) {}
    bool start(const std::string&) override { return running_; }
    bool started() const override { return running_; }
    void designEvent(const std::string&, double) override {}
    void designEvent(const std::string&) override {}
    bool errorEvent(int severity, const std::string& text) override {
        // Recorded before the answer is decided, so a refused error still counts as an attempt and
        // tests can tell "not sent" from "sent but refused".
        errors.push_back({severity, text});
        return running_ && takes_;
    }
    void progressionEvent(const std::string&, const std::string&, const std::string&) override {}

    std::vector<std::pair<int, std::string>> errors;

private:
    bool running_, takes_;
};

// The log must already hold a line, because back() on an empty container is undefined.
const std::string& LastLine(engine::World& w) { return w.log().lines().back(); }

TEST(DebugLog, CallersAndKindGoInFrontOfTheText) {
    testing_support::TestGame t;
    game::LogTrace trace;
    const game::Config& cfg = game::Cfg(*t);

    game::Log(*t, "plain", trace);
    EXPECT_EQ(LastLine(*t), "plain");  // nothing running: no callers
    {
        game::LogScope a(trace, "GameStart");
        game::LogScope b(trace, "game::SpawnWave");
        game::LogScope c(trace, "Spawn");
        struct Case {
            int depth;
            const char* want;
        };
        // The depth counts the logging call itself, so 3 shows two callers, 2 shows one and 1
        // shows none. A depth beyond the trace, such as 9, shows all there are. The game:: prefix
        // is dropped from the names.
        const Case cases[] = {{3, "SpawnWave -> Spawn -> hello"}, {2, "Spawn -> hello"}, {1, "hello"}, {9, "GameStart -> SpawnWave -> Spawn -> hello"}};
        for (const Case& k : cases) {
            game::Log(*t, "hello", trace, k.depth);
            EXPECT_EQ(LastLine(*t), k.want) << k.depth;
        }
        // With no depth given, the result is the same as for 3.
        game::Log(*t, "hello", trace);
        EXPECT_EQ(LastLine(*t), "SpawnWave -> Spawn -> hello");
        // Passing an object other than the world puts its kind in front of the callers, and the
        // line still lands in the same game's log.
        game::Log(cfg, "hello", trace);
        EXPECT_EQ(LastLine(*t), "Config: SpawnWave -> Spawn -> hello");
        game::Log(cfg, "hello");
        EXPECT_EQ(LastLine(*t), "Config: hello");
    }
    // The three scopes ended with the block and took their names off the trace, so the next line
    // has no prefix.
    EXPECT_TRUE(trace.names().empty());
    game::Log(*t, "after", trace);
    EXPECT_EQ(LastLine(*t), "after");
}

TEST(DebugLog, StripAndStacktrace) {
    EXPECT_EQ(game::string_debug_strip("one\ttwo\n\nthree"), "one two three");
    EXPECT_EQ(game::string_debug_strip("game::Player::onStep()\r\nengine::World::step(int)"),
              "Player::onStep() World::step(int)");
    // Three rounds of folding: eight blanks become one, more than eight do not.
    EXPECT_EQ(game::string_debug_strip("a        b"), "a b");
    // If each round turns pairs of blanks into one, nine go 9, 5, 3, 2 and leave two, while eight
    // go 8, 4, 2, 1.
    EXPECT_EQ(game::string_debug_strip("a         b"), "a  b");
    EXPECT_EQ(game::string_stacktrace({"game::Spawn", "engine::World::step\t(int)"}), "Spawn\nWorld::step (int)\n");
    EXPECT_EQ(game::string_stacktrace({}), "");
}

TEST(DebugLog, MapPrintLogsEachEntryAndJoinsThem) {
    testing_support::TestGame t;
    // Compares the running total before and after, so lines logged while the game was set up do
    // not matter.
    const std::size_t before = t->log().total();
    const std::map<std::string, double> stats{{"stat_kills", 12}, {"stat_time", 1.5}};
    // Each entry ends with #, the last included. A std::map is ordered by key, so stat_time is
    // logged last.
    EXPECT_EQ(game::MapPrint(*t, stats), "stat_kills : 12#stat_time : 1.5#");
    EXPECT_EQ(t->log().total(), before + 2);
    EXPECT_EQ(LastLine(*t), "stat_time : 1.5");
    EXPECT_EQ(game::MapPrint(*t, std::map<std::string, std::string>{}), "");
}

TEST(DebugLog, FileWriteAndFileRead) {
    testing_support::TestGame t;
    EXPECT_TRUE(game::FileWrite(*t, "notes/a.txt", "line one\r\nline two\n"));
    // Reading drops the line breaks, CR and LF alike, and joins the lines with nothing between
    // them.
    EXPECT_EQ(game::FileRead(*t, "notes/a.txt"), "line oneline two");
    EXPECT_TRUE(game::FileWrite(*t, "notes/a.txt", "again"));  // overwritten
    EXPECT_EQ(game::FileRead(*t, "notes/a.txt"), "again");

    EXPECT_FALSE(game::FileWrite(*t, "", "text"));
    EXPECT_EQ(game::FileRead(*t, "missing.txt"), "");
    EXPECT_FALSE(game::FileWrite(*t, "../outside.txt", "text"));  // never out of the data folder
    EXPECT_EQ(game::FileRead(*t, "../outside.txt"), "");

    // Data of an unsupported type still returns true and replaces the file: the earlier "again" is
    // gone, the file exists but reads as empty, and only the log line tells what happened.
    EXPECT_TRUE(game::FileWrite(*t, "notes/a.txt", std::vector<int>{1, 2}));
    EXPECT_EQ(LastLine(*t), "FileWrite: unsupported data");
    EXPECT_TRUE(t->files().exists("notes/a.txt"));
    EXPECT_EQ(game::FileRead(*t, "notes/a.txt"), "");
}

TEST(DebugLog, TheSignInRecordsOfTheStartStayOffTheTerminal) {
    // The sign-in's answers at the start are kept in the log; the terminal gets none of them.
    testing_support::TestGame t("mobile", 1, false);
    // Echo and capture are both set up before start, because the lines in question are written
    // while the game starts.
    t->log().setEcho(true);
    testing_support::StderrCapture err;
    t->start(game::RoomIndex(game::Room::Splash));
    t->step(300);
    const std::string printed = err.text();
    // Proves that the records were made at all; without this, their absence from the terminal
    // would show nothing.
    EXPECT_GT(testing_support::LogCount(*t, "SOCIAL EVENT-> GooglePlayServices_SignIn"), 0);
    EXPECT_EQ(printed.find("SOCIAL EVENT"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Room: RoomSplash"), std::string::npos) << "other lines are still echoed";
}

TEST(CrashReport, TextsCarryTheOneVersion) {
    const game::CrashInfo crash{"game::SpawnWave", "bad\tkind", "long\nstory", {"game::Spawn", "main"}};
    EXPECT_EQ(std::string(game::kGameVersion), BB_VERSION);
    EXPECT_EQ(game::CrashLogText(crash), std::string("(") + game::kGameVersion + ") SpawnWave: bad kind\nSpawn\nmain\n\n");
    const std::string framed = game::CrashFramedText(crash);
    const std::string frame(20, '~');
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the banner.
    EXPECT_EQ(framed.rfind(frame + "\nOH, WHAT A CRASH!\nBuild: " + game::kGameVersion + "\n" + frame + "\n\n", 0), 0u);
    EXPECT_NE(framed.find("SpawnWave: bad kind\n\nlong story\n\nSpawn\nmain\n"), std::string::npos);
    EXPECT_NE(framed.find("\n" + frame + "\n", 30), std::string::npos);  // the closing frame
}

TEST(CrashReport, ACrashInTheFrameLoopWritesExactlyOneEntry) {
    testing_support::TestGame t;
    ASSERT_TRUE(game::CrashHandlerInstalled(*t));
    ASSERT_TRUE(game::FileWrite(*t, "crash.log", "(1.1.0) Older: not sent yet\n\n"));
    game::LogTrace trace;
    t->create<CrashTestThrower>(0, 0).trace = &trace;

    // The first of the five steps throws, which ends the whole run; the handler swallows the
    // exception and returns false.
    const bool clean = game::RunWithCrashHandler(*t, [&] {
        game::LogScope scope(trace, "RunFrames");
        t->step(5);
    }, &trace);
    EXPECT_FALSE(clean);
    const std::string log = t->files().readText("crash.log").value_or("");
    // The heading names the innermost operation and the list runs outwards from it. The older
    // report is replaced, not appended to.
    EXPECT_EQ(log, std::string("(") + game::kGameVersion +
                       ") CrashTestThrower::onStep: wolf out of bounds\nCrashTestThrower::onStep\nRunFrames\n\n");
    EXPECT_TRUE(t->log().contains("OH, WHAT A CRASH!"));
    // Unwinding has emptied the trace by now, yet the report above still holds both names.
    EXPECT_TRUE(trace.names().empty());
}

TEST(CrashReport, TheProcessWideWriterReplacesTheOlderLogToo) {
    testing_support::TestGame t;
    const game::CrashTarget target = game::CrashTargetOf(*t);
    ASSERT_FALSE(target.crashLog.empty());
    EXPECT_TRUE(target.crashLog.is_absolute());
    EXPECT_FALSE(target.messageBox);  // headless: nothing may wait for a click
    ASSERT_TRUE(game::FileWrite(*t, "crash.log", "(1.1.0) Older: one\n\n"));

    const game::CrashInfo crash{"Spawn", "boom", "", {"Spawn"}};
    EXPECT_TRUE(game::WriteCrashReport(target, crash));
    EXPECT_EQ(t->files().readText("crash.log").value_or(""), game::CrashLogText(crash));
    // A default target has an empty path, which is how a game without a crash handler is
    // represented; the writer then returns false.
    EXPECT_FALSE(game::WriteCrashReport(game::CrashTarget{}, crash));  // no handler: nothing written
}

TEST(CrashReport, BrowserEditionsInstallNoHandlerAndReadNoLog) {
    testing_support::TestGame t("vistra", 1, false);
    ASSERT_TRUE(t->files().writeText("crash.log", "(1.1.73) Spawn: boom\n\n"));
    auto fake = std::make_unique<FakeAnalytics>(true, true);
    // The raw pointer is taken before the move, because the game's services own the fake from then
    // on.
    FakeAnalytics* analytics = fake.get();
    t->services.analytics = std::move(fake);
    t->start(game::RoomIndex(game::Room::Splash));

    EXPECT_FALSE(game::CrashHandlerInstalled(*t));
    EXPECT_TRUE(game::CrashTargetOf(*t).crashLog.empty());
    // The fake is running and would accept anything, so an empty list means the log was never
    // offered.
    EXPECT_TRUE(analytics->errors.empty());
    EXPECT_EQ(t->files().readText("crash.log").value_or(""), "(1.1.73) Spawn: boom\n\n");

    game::LogTrace trace;
    t->create<CrashTestThrower>(0, 0).trace = &trace;
    // Without an installed handler the exception passes through to the caller and crash.log keeps
    // its old text.
    EXPECT_THROW(game::RunWithCrashHandler(*t, [&] { t->step(1); }), std::runtime_error);
    EXPECT_EQ(t->files().readText("crash.log").value_or(""), "(1.1.73) Spawn: boom\n\n");
}

TEST(CrashReport, TheNextStartSendsTheLogAndDeletesItOnlyWhenAnalyticsTookIt) {
    struct Case {
        const char* what;
        bool running, takes, deleted;
        std::size_t events;
    };
    // The file may go only when analytics is running and also accepts the text. If it is not
    // running nothing is offered; if it refuses, one event is recorded. In both cases the file
    // stays for a later start.
    const Case cases[] = {
        {"running and taken", true, true, true, 1},
        {"not running", false, true, false, 0},
        {"running but refused", true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestGame t("steam", 1, false);
        ASSERT_TRUE(t->files().writeText("crash.log", "(1.1.73) Spawn: boom\nSpawn\n\n"));
        auto fake = std::make_unique<FakeAnalytics>(c.running, c.takes);
        FakeAnalytics* analytics = fake.get();
        t->services.analytics = std::move(fake);
        t->start(game::RoomIndex(game::Room::Splash));

        ASSERT_EQ(analytics->errors.size(), c.events);
        // The first entry exists only when an event was expected, so the case with none must not
        // index the list.
        if (c.events) {
            EXPECT_EQ(analytics->errors[0].first, 5);  // critical
            EXPECT_EQ(analytics->errors[0].second, "(1.1.73) Spawn: boom\nSpawn\n\n");  // its lines kept
        }
        EXPECT_EQ(t->files().exists("crash.log"), !c.deleted);
    }
}

// Analytics would accept an error here, so the empty list is due to the absent file alone.
TEST(CrashReport, NoCrashLogSendsNothing) {
    testing_support::TestGame t("steam", 1, false);
    auto fake = std::make_unique<FakeAnalytics>(true, true);
    FakeAnalytics* analytics = fake.get();
    t->services.analytics = std::move(fake);
    t->start(game::RoomIndex(game::Room::Splash));
    EXPECT_TRUE(analytics->errors.empty());
}

}  // namespace
