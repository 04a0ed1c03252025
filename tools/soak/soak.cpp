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
#include "game/base/GameControl.h"
#include "game/base/release.h"
#include "game/director/LampPost.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/FireworkBuddy.h"
#include "game/enemies/Vehicle.h"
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

// The enemies the director's census counts: live wolves, and on the ship every live enemy
// and the vehicles that count as one.
int Counted(engine::World& w, game::Level level) {
    if (level != game::Level::PirateShip) return game::CountWolves(w);
    int n = 0;
    for (game::Enemy* e : w.all<game::Enemy>()) n += !e->dead;
    for (game::Vehicle* v : w.all<game::Vehicle>()) n += v->countAsEnemy;
    return n;
}

// Watches the director's tick through its hooks: what the census found, the cap, the spawn
// count and the breather mark as the tick began, and the counted enemies the tick brought
// in (a vehicle's rider and the difficulty's extras included). The run reads them once the
// frame is over. The run keeps the notes: each fight's director owns (and frees) its watch.
struct TickNote {
    bool ticked = false;  // a tick ran in this frame
    bool endless = false;
    int census = 0, cap = 0, spawns = 0, mark = 0, every = 0;
    int brought = 0;
};
class Watch : public game::WaveHooks {
public:
    Watch(TickNote& note, game::Level level) : note_(note), level_(level) {}
    void census(game::SpawnControl& self, game::Level level) override {
        WaveHooks::census(self, level);
        note_ = {true, self.cycle > 8, self.enemyCount, game::SpawnControlCap(self.spawns), self.spawns,
                 self.nextcooldown, self.cooldownfreq, 0};
    }
    engine::Instance* make(engine::World& w, engine::TypeRef type, std::string_view kind, double x, double y,
                           bool direct) override {
        const int before = Counted(w, level_);
        engine::Instance* made = WaveHooks::make(w, type, kind, x, y, direct);
        note_.brought += Counted(w, level_) - before;
        return made;
    }

private:
    TickNote& note_;
    game::Level level_;
};

int LiveEnemies(engine::World& w) {
    int n = 0;
    for (game::Enemy* e : w.all<game::Enemy>()) n += !e->dead;
    return n;
}

// Live wolves on a vehicle, a rocket or a pogo stick (riders) and on a lamp post or the pig
// (hooked).
void Riders(engine::World& w, int& riders, int& hooked) {
    riders = hooked = 0;
    for (game::Enemy* e : w.all<game::Enemy>()) {
        if (e->dead) continue;
        const auto* wolf = e->is<game::EnemyWolf>() ? static_cast<const game::EnemyWolf*>(e) : nullptr;
        const engine::Instance* vehicle = e->hookedToVehicle ? w.get(e->vehicle) : nullptr;
        if ((vehicle && vehicle->is<game::LampPost>()) || (wolf && wolf->hookedToPlayer))
            ++hooked;
        else if (vehicle || e->is<game::FireworkBuddy>() || (wolf && wolf->onStick))
            ++riders;
    }
}

// A kind re-spawned: with 3 of it alive the oldest leaves the fight, and a fresh one comes in
// from each side in turn. What grows in the fight is then what the kind leaves behind.
void Respawn(game::Game& g, const std::string& kind, bool right) {
    std::vector<game::Enemy*> live;
    for (game::Enemy* e : g.all<game::Enemy>())
        if (!e->dead && e->ID == kind) live.push_back(e);
    if (live.size() >= 3) live.front()->destroy();
    game::Spawn(g, kind, right ? game::RightSide(g) : game::LeftSide(g));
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
    // The window's own size, so the draw figure is of the surface a player's frame fills.
    options.windowWidth = 1280;
    options.windowHeight = 720;
    game::Game g(options);
    g.step(1);

    // Filled up front, so the resident memory the run reports does not grow with its own samples.
    std::vector<std::int64_t> update(static_cast<std::size_t>(o.frames)), draw(static_cast<std::size_t>(o.frames));
    r.drawWidth = options.windowWidth;
    r.drawHeight = options.windowHeight;
    TickNote note;
    engine::Handle director;
    int breathersThisFight = 0;
    int allowed = -1;  // the counted enemies the last endless tick allowed; -1 before one
    SoakResult::Crowd lastTick;
    int fightKills = 0;
    long long deadFor = -1, overFor = -1, idle = 0;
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
            d->hooks = std::make_unique<Watch>(note, o.level);
            director = d->handle();
            r.directed = true;
            breathersThisFight = 0;
            allowed = -1;
        }
        if (d && note.ticked) {
            // The breather falls on the first tick that ends past its mark, at the rule's marks.
            if (d->nextcooldown != note.mark) {
                ++r.breathers;
                r.breatherMarks.push_back(note.mark);
                r.breatherSeries.push_back(BreatherMark(breathersThisFight++, game::Mobile(g) ? 15 : 20));
                r.breathersOffSeries += note.mark != r.breatherSeries.back() || d->spawns <= note.mark ||
                                        d->nextcooldown != note.mark + note.every;
            } else {
                r.breathersOffSeries += d->spawns > note.mark;
            }
            const int spawned = d->spawns - note.spawns;
            lastTick = {note.endless, note.cap, note.census, spawned, 0, 0};
            if (note.endless) {
                ++r.ticksChecked;
                r.capExceeded += note.census >= note.cap && spawned > 0;
                allowed = note.census + note.brought;
            }
        }
        note.ticked = false;
        if (d) r.mostSpawns = std::max(r.mostSpawns, d->spawns);
        // After a tick the count stands at most at its census and what it brought in; between
        // ticks only the director brings enemies in, so the count may fall, never rise.
        if (d && allowed >= 0) {
            const int counted = Counted(g, o.level);
            r.capExceeded += counted > allowed;
            allowed = std::min(allowed, counted);
        }
        const int live = LiveEnemies(g);
        if (d) r.largestCensus = std::max(r.largestCensus, Counted(g, o.level));
        if (live > r.largestLive) {
            r.largestLive = live;
            r.atLargest = lastTick;
            Riders(g, r.atLargest.riders, r.atLargest.hooked);
        }
        if (!o.respawnKind.empty() && f % 600 == 0 && game::GameStateIs(g, game::GameState::Running)) {
            // The run's own spawn, not the director's: the cap check allows it.
            const int before = Counted(g, o.level);
            Respawn(g, o.respawnKind, f / 600 % 2 == 0);
            if (allowed >= 0) allowed += std::max(0, Counted(g, o.level) - before);
        }

        game::Player* pig = g.first<game::Player>();
        // A race won (the fight over, the pig standing): a short look, then the next race.
        const bool won = pig && !pig->dead && game::GameStateIs(g, game::GameState::Over);
        overFor = won ? overFor + 1 : -1;
        if (overFor == 60) {
            ++r.restarts;
            r.kills += fightKills;
            fightKills = 0;
            overFor = -1;
            fight();
        }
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
    update.resize(static_cast<std::size_t>(r.frames));
    draw.resize(static_cast<std::size_t>(r.frames));
    r.updateP99 = P99(std::move(update));
    r.drawP99 = P99(std::move(draw));
    return r;
}

int BreatherMark(int k, int every) { return every * (k + 1) + k * (k - 1) / 2; }

std::string SoakJson(const SoakOptions& o, const SoakResult& r) {
    const SoakResult::Crowd& c = r.atLargest;
    // Why the live count may stand above the cap: a tick under its cap spawns a whole group,
    // and riders and hooked wolves are wolves like any other.
    const std::string tick = c.endless ? "the tick before found " + std::to_string(c.census) + " against the cap of " +
                                             std::to_string(c.cap) + " and spawned " + std::to_string(c.tickSpawns)
                                       : "a warm-up wave (no cap) found " + std::to_string(c.census) + " and spawned " +
                                             std::to_string(c.tickSpawns);
    const std::string why = tick + "; " + std::to_string(c.riders) + " of the live ride a vehicle, rocket or pogo stick, " +
                            std::to_string(c.hooked) + " hang on a lamp post or the pig";
    nlohmann::json j = {
        {"level", game::KindText(o.level)},
        {"mode", game::KindText(o.mode)},
        {"frames", r.frames},
        {"kills", r.kills},
        {"deaths", r.deaths},
        {"revives", r.revives},
        {"restarts", r.restarts},
        {"largest_census", r.largestCensus},
        {"largest_live", r.largestLive},
        {"cap_check",
         {{"endless_ticks", r.ticksChecked},
          {"at_largest_live", {{"cap", c.cap}, {"tick_census", c.census}, {"tick_spawns", c.tickSpawns},
                               {"riders", c.riders}, {"hooked", c.hooked}, {"why", r.directed ? why : "no wave director"}}}}},
        {"spawns_over_cap", r.capExceeded},
        {"most_spawns", r.mostSpawns},
        {"breathers", r.breathers},
        {"breather_marks", r.breatherMarks},
        {"breather_series", r.breatherSeries},
        {"breathers_off_series", r.breathersOffSeries},
        {"update_p99_us", r.updateP99},
        {"draw_p99_us", r.drawP99},
        {"draw_surface", std::to_string(r.drawWidth) + "x" + std::to_string(r.drawHeight)},
        {"resident_kb_by_minute", r.residentKb},
        {"instances_by_minute", r.instances},
        {"longest_idle_frames", r.idleFrames},
    };
    return j.dump();
}

}  // namespace bb_tools
