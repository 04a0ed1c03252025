#pragma once
// A child process of the running test program that runs one test of it, with a variable set
// in its environment and a pipe on `ackFd` on which it tells the parent what it has done.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

struct Child {
    pid_t pid = 0;
    int acks = -1;  // the read end of the pipe; -1 when the child did not start
};

inline Child SpawnTestChild(const std::string& test, const std::string& variable, const std::string& value,
                            int ackFd) {
    Child out;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return out;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end goes first: it may be the very number the write end is copied to.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], ackFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(variable + "=" + value);
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&out.pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {};
    }
    out.acks = pipeFds[0];
    return out;
}

// Once the child's first ack has come, waits up to `maxUs` microseconds (at random), kills it
// with SIGKILL and reads the acks it sent: the last one, -1 when none came.
template <class Ack>
struct Killed {
    Ack last = -1;
    bool bySignal = false;  // false: it ended on its own
};

template <class Ack>
Killed<Ack> KillAtRandom(const Child& c, std::mt19937& random, int maxUs) {
    Killed<Ack> out;
    Ack n = 0;
    if (::read(c.acks, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) out.last = n;
    std::uniform_int_distribution<int> waitUs(0, maxUs);
    std::this_thread::sleep_for(std::chrono::microseconds(waitUs(random)));
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    while (::read(c.acks, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) out.last = n;
    ::close(c.acks);
    out.bySignal = WIFSIGNALED(status);
    return out;
}

// Runs `rounds` rounds in each of `lanes` threads side by side, each lane with its own random
// numbers from `seed`; a lane stops at its first failing round. Each lane's failure, "" for none.
inline std::vector<std::string> RunLanes(int lanes, int rounds, unsigned seed,
                                         const std::function<std::string(int lane, std::mt19937&)>& round) {
    std::vector<std::string> failure(static_cast<std::size_t>(lanes));
    std::vector<std::thread> threads;
    for (int lane = 0; lane < lanes; ++lane)
        threads.emplace_back([&, lane] {
            std::mt19937 random(seed + static_cast<unsigned>(lane));
            std::string& mine = failure[static_cast<std::size_t>(lane)];
            for (int r = 0; r < rounds && mine.empty(); ++r) {
                const std::string why = round(lane, random);
                if (!why.empty()) mine = "round " + std::to_string(r) + ": " + why;
            }
        });
    for (std::thread& t : threads) t.join();
    return failure;
}

}  // namespace testing_support
