// The windowed game on the player's road to a fight (splash, title, Enter), reporting the
// resident memory at the fight and the draw times of its first and steady frames. Needs a
// display: on a machine without one, run it under xvfb-run. Saves go to a fresh temporary
// folder, never to the player's own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fight_road.h"

int main() {
    char pattern[] = "/tmp/bb-fight-window-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    int code = 0;
    {
        game::GameOptions o;
        o.headless = false;
        o.seed = 1;
        o.dataDir = dir;
        if (const char* warm = std::getenv("BB_WARM_FIGHT")) o.warmFight = std::string(warm) != "0";
        game::Game g(o);
        const long atStart = bench_support::ResidentKb();
        const bench_support::FightFrames f = bench_support::PlayRoadToFight(g, 300);
        if (!f.reached) {
            std::fprintf(stderr, "the fight was never reached (room %s)\n", g.roomName().c_str());
            code = 1;
        } else {
            std::printf("window fight: rss %ld kB (peak %ld kB, %ld kB at the start), art scale %.1f, first frame %.2f ms, "
                        "steady p99 %.2f ms (median %.2f ms), %d frames on the road\n",
                        bench_support::ResidentKb(), bench_support::ResidentKb("VmHWM:"), atStart, g.artScale(), f.firstMs,
                        f.steadyP99Ms, f.steadyMedianMs, f.roadFrames);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}
