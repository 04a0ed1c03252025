// Process start to the first drawn frame: the game in its window against a bare SDL window
// that clears and presents one frame, each started afresh as a child process of this one
// (so dynamic linking counts), alternating, several times. Prints both medians, the slowest
// start of each and the ratio. Saves go to fresh temporary folders.
//   bb-start-window [starts]
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fight_road.h"
#include "game/base/game.h"

extern char** environ;

namespace {

// Tells the parent that the first frame is on screen, with this process's resident memory.
void Drawn() {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%ld\n", bench_support::ResidentKb());
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) std::perror("write");
}

int BareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 40, 60, 80, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    Drawn();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

int GameWindow() {
    char pattern[] = "/tmp/bb-start-window-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return 1;
    {
        game::GameOptions o;
        o.headless = false;
        o.seed = 1;
        o.dataDir = dir;
        const auto t0 = std::chrono::steady_clock::now();
        game::Game g(o);
        const auto t1 = std::chrono::steady_clock::now();
        g.pumpEvents();
        g.step(1);
        Drawn();
        const auto t2 = std::chrono::steady_clock::now();
        if (std::getenv("BB_START_TRACE"))
            std::fprintf(stderr, "game made %.1f ms, first frame %.1f ms, room %s\n",
                         std::chrono::duration<double, std::milli>(t1 - t0).count(),
                         std::chrono::duration<double, std::milli>(t2 - t1).count(), g.roomName().c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// Milliseconds from the spawn of `self mode` to its first byte, -1 on failure; its
// resident memory at that frame in `rssKb`.
double TimeStart(const char* self, const char* mode, long& rssKb) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    char text[32] = {};
    if (!failed && read(fds[0], text, 1) == 1) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::size_t have = 1;
        while (have + 1 < sizeof text && text[have - 1] != '\n' && read(fds[0], text + have, 1) == 1) ++have;
        rssKb = std::atol(text);
    }
    close(fds[0]);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return BareWindow();
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) return GameWindow();
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<double> bare, game, bareRss, gameRss;
    for (int i = 0; i < starts; ++i) {
        long rss = 0;
        bare.push_back(TimeStart(self.c_str(), "--bare", rss));
        bareRss.push_back(static_cast<double>(rss));
        game.push_back(TimeStart(self.c_str(), "--game", rss));
        gameRss.push_back(static_cast<double>(rss));
        if (bare.back() < 0 || game.back() < 0) {
            std::fprintf(stderr, "a start never drew its frame\n");
            return 1;
        }
    }
    const double b = Median(bare), g = Median(game);
    std::printf("start to first frame over %d starts: game median %.1f ms (slowest %.1f), bare window median %.1f ms "
                "(slowest %.1f), game / bare %.2f\n",
                starts, g, *std::max_element(game.begin(), game.end()), b, *std::max_element(bare.begin(), bare.end()),
                b > 0 ? g / b : 0);
    std::printf("resident at the first frame: game %.0f kB, bare window %.0f kB\n", Median(gameRss), Median(bareRss));
    return 0;
}
