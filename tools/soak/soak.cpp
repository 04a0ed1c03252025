#include "tools/soak/soak.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/core/input.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/director/SpawnControl.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"

namespace bb_tools {

namespace {

long long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::int64_t P99(std::vector<std::int64_t> s) {
    if (s.empty()) return 0;
    const std::size_t at = std::min(s.size() - 1, static_cast<std::size_t>(static_cast<double>(s.size()) * 0.99));
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
    return s[at];
}

// Watches the director's tick through its hooks: a kind slot asked for by a tick whose
// census already stood at the cap is a fault.
// The run keeps the counts: each fight's director owns (and frees) its own watch.
struct WatchCounts {
    bool capped = false;  // the tick of this frame found the census at its cap
    int overCap = 0;
};
class Watch : public game::WaveHooks {
public:
    explicit Watch(WatchCounts& counts) : counts_(counts) {}
    void census(game::SpawnControl& self, game::Level level) override {
        WaveHooks::census(self, level);
        counts_.capped = self.cycle > 8 && self.enemyCount >= game::SpawnControlCap(self.spawns);
    }
    void slot(game::SpawnControl&, game::SpawnSlot, double) override { counts_.overCap += counts_.capped; }

private:
    WatchCounts& counts_;
};

int LiveEnemies(engine::World& w) {
    int n = 0;
    for (game::Enemy* e : w.all<game::Enemy>()) n += !e->dead;
    return n;
}

// The pig strikes toward the nearest living enemy within reach, one key press every other frame.
void AutoStrike(game::Game& g, long long frame, int& held) {
    if (held) {
        g.input().injectKey(held, false);
        held = 0;
        return;
    }
    const game::Player* pig = g.first<game::Player>();
    if (!pig || pig->dead || frame % 2) return;
    const game::Enemy* nearest = nullptr;
    double best = 480;
    for (game::Enemy* e : g.all<game::Enemy>()) {
        if (e->dead) continue;
        const double d = std::abs(e->x - pig->x);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    if (!nearest) return;
    held = nearest->x < pig->x ? engine::key::Left : engine::key::Right;
    g.input().injectKey(held, true);
}

}  // namespace

SoakResult RunSoak(const SoakOptions& o) {
    SoakResult r;
    game::GameOptions options;
    options.headless = true;
    options.seed = o.seed;
    options.dataDir = o.dataDir;
    options.edition = "steam";  // an edition with all three levels
    options.firstRoom = game::Room::Game;
    options.keepWindowSize = true;
    options.windowWidth = 320;
    options.windowHeight = 180;
    game::Game g(options);
    g.step(1);

    // Filled up front, so the resident memory the run reports does not grow with its own samples.
    std::vector<std::int64_t> update(static_cast<std::size_t>(o.frames)), draw(static_cast<std::size_t>(o.frames));
    WatchCounts counts;
    engine::Handle director;
    int lastCooldown = 0;
    int fightKills = 0;
    long long deadFor = -1, idle = 0;
    int held = 0;

    // A fresh classic fight on the level: no tutorial, every level open.
    auto fight = [&] {
        game::Config& c = game::Cfg(g);
        c.rules.showTutorial = false;
        for (game::LevelRecord& l : c.choice.levelList) {
            l.lock.reset();
            l.locked = false;
        }
        c.choice.level = o.level;
        c.choice.mode = o.mode;
        g.gotoRoom(game::RoomIndex(game::Room::Game));
    };
    fight();

    for (long long f = 0; f < o.frames && !g.ended(); ++f) {
        g.step(1);
        ++r.frames;
        update[static_cast<std::size_t>(f)] = g.lastUpdateMicros();
        draw[static_cast<std::size_t>(f)] = g.lastDrawMicros();

        if (o.afterFrame) o.afterFrame(g, f);
        game::SpawnControl* d = game::FindSpawnControl(g);
        if (d && d->handle() != director) {
            d->hooks = std::make_unique<Watch>(counts);
            director = d->handle();
            lastCooldown = d->nextcooldown;
        }
        counts.capped = false;  // a tick runs within one frame
        if (d) {
            if (d->nextcooldown != lastCooldown) ++r.breathers;
            lastCooldown = d->nextcooldown;
            r.mostSpawns = std::max(r.mostSpawns, d->spawns);
        }
        r.largestCensus = std::max(r.largestCensus, LiveEnemies(g));

        game::Player* pig = g.first<game::Player>();
        idle = pig ? 0 : idle + 1;
        r.idleFrames = std::max(r.idleFrames, idle);
        if (pig && o.invulnerable) pig->canBeDamaged = false;
        if (pig) fightKills = game::G(g).kills;
        if (pig && pig->dead) {
            if (deadFor < 0) {
                deadFor = 0;
                ++r.deaths;
            }
            // A short look at the end screens, then back into the fight.
            if (++deadFor == 60) {
                deadFor = -1;
                if (!game::G(g).wasRevived) {
                    ++r.revives;
                    game::PlayerRevive(*pig);
                } else {
                    ++r.restarts;
                    r.kills += fightKills;
                    fightKills = 0;
                    fight();
                }
            }
        } else {
            AutoStrike(g, f, held);
        }
        if ((f + 1) % 3600 == 0) {
            // The headless mixer records every sound for tests; that record is not the game's.
            if (auto* m = dynamic_cast<engine::RecordingMixer*>(&g.mixer())) m->clearPlays();
            r.residentKb.push_back(ResidentKb());
            r.instances.push_back(static_cast<int>(g.everything().size()));
        }
    }
    r.kills += fightKills;
    r.capExceeded = counts.overCap;
    update.resize(static_cast<std::size_t>(r.frames));
    draw.resize(static_cast<std::size_t>(r.frames));
    r.updateP99 = P99(std::move(update));
    r.drawP99 = P99(std::move(draw));
    return r;
}

std::string SoakJson(const SoakOptions& o, const SoakResult& r) {
    nlohmann::json j = {
        {"level", game::KindText(o.level)},
        {"mode", game::KindText(o.mode)},
        {"frames", r.frames},
        {"kills", r.kills},
        {"deaths", r.deaths},
        {"revives", r.revives},
        {"restarts", r.restarts},
        {"largest_census", r.largestCensus},
        {"most_spawns", r.mostSpawns},
        {"breathers", r.breathers},
        {"spawns_over_cap", r.capExceeded},
        {"update_p99_us", r.updateP99},
        {"draw_p99_us", r.drawP99},
        {"resident_kb_by_minute", r.residentKb},
        {"instances_by_minute", r.instances},
        {"longest_idle_frames", r.idleFrames},
    };
    return j.dump();
}

}  // namespace bb_tools
