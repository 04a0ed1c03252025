// A fatal signal leaves crash.log beside the save file: the crashing game is a child
// process (bb-crash-child), and the test reads what it left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/base/debug_log.h"
#include "support/tempdir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Child {
    pid_t pid = -1;
    int status = 0;
};

Child Spawn(const fs::path& dir, const char* how) {
    Child c;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string d = dir.string();
    char* argv[] = {const_cast<char*>(BB_CRASH_CHILD), const_cast<char*>(d.c_str()), const_cast<char*>(how), nullptr};
    if (posix_spawn(&c.pid, BB_CRASH_CHILD, &files, nullptr, argv, environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return c;
}

// Waits for the child at most 60 s; false (and the child killed) when it never ended.
bool Wait(Child& c) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = waitpid(c.pid, &c.status, WNOHANG);
        if (r == c.pid) return true;
        if (r < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &c.status, 0);
    return false;
}

}  // namespace

TEST(CrashSignal, EachFatalSignalWritesOneReportBesideTheSaveThenEndsTheGameByIt) {
    struct Case {
        const char* how;
        int signal;
        const char* name;
    };
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"}, {"fpe", SIGFPE, "SIGFPE"},
        {"bus", SIGBUS, "SIGBUS"},    {"stack", SIGSEGV, "SIGSEGV"},
    };
    std::vector<testing_support::TempDir> dirs(std::size(cases));
    std::vector<Child> children;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A report of an earlier crash not sent yet: the new one replaces it.
        std::ofstream(dirs[i].path() / "crash.log") << "(0.0.1) older: report\n\n";
        children.push_back(Spawn(dirs[i].path(), cases[i].how));
        ASSERT_GT(children.back().pid, 0) << "cannot run " << BB_CRASH_CHILD;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Wait(children[i])) << "the crashing game never ended";
        const int status = children[i].status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ": "
                                         << ReadFile(dirs[i].path() / "stderr.txt");
        EXPECT_EQ(WTERMSIG(status), c.signal);
        const fs::path dir = dirs[i].path();
        const std::string log = ReadFile(dir / "crash.log");
        // The short form: version, where and what; the operations running, innermost
        // first; the thread's frames; the operations begun last.
        EXPECT_EQ(log.rfind(std::string("(") + game::kGameVersion + ") Spawn: " + c.name, 0), 0u) << log;
        EXPECT_NE(log.find("\nSpawn\nRoomStart\n"), std::string::npos) << log;
        EXPECT_NE(log.find("bb-crash-child(+0x"), std::string::npos) << log;
        // The game's own start of its first room, then the child's operations.
        EXPECT_NE(log.find("\nlast begun: RoomStart RoomStart IniSaveData Spawn\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("older"), std::string::npos) << log;
        EXPECT_EQ(log.find(dir.string()), std::string::npos) << "no folders in the report";
        EXPECT_FALSE(fs::exists(dir / "crash.log.tmp"));
        EXPECT_NE(ReadFile(dir / "stderr.txt").find("crash.log"), std::string::npos);
    }
}

TEST(CrashSignal, TheAbortAfterAnUncaughtErrorKeepsThatErrorsReport) {
    testing_support::TempDir dir;
    Child c = Spawn(dir.path(), "throw");
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(Wait(c)) << "the crashing game never ended";
    ASSERT_TRUE(WIFSIGNALED(c.status));
    EXPECT_EQ(WTERMSIG(c.status), SIGABRT);
    const std::string log = ReadFile(dir.path() / "crash.log");
    EXPECT_NE(log.find("thrown past everything"), std::string::npos) << log;
    EXPECT_EQ(log.find("SIGABRT"), std::string::npos) << log;
}

TEST(CrashSignal, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    // The signal handler and the writer of errors past the frame loop, each with a link
    // waiting at "crash.log.tmp" that points at a file of the player's.
    for (const char* how : {"segv", "throw"}) {
        SCOPED_TRACE(how);
        testing_support::TempDir dir, elsewhere;
        const fs::path victim = elsewhere.path() / "notes.txt";
        std::ofstream(victim) << "keep me";
        fs::create_symlink(victim, dir.path() / "crash.log.tmp");
        Child c = Spawn(dir.path(), how);
        ASSERT_GT(c.pid, 0);
        ASSERT_TRUE(Wait(c)) << "the crashing game never ended";
        EXPECT_EQ(ReadFile(victim), "keep me");
        ASSERT_FALSE(fs::is_symlink(dir.path() / "crash.log"));
        EXPECT_EQ(ReadFile(dir.path() / "crash.log").rfind(std::string("(") + game::kGameVersion + ") ", 0), 0u);
    }
}
