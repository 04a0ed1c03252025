// One fight frame with 40 sprite wolves of mixed kinds striking a pig that strikes back,
// with their particles and decals: the game's update and draw per frame, and the same
// sprite list drawn through plain SDL calls in the same run, so the engine's own cost
// shows as a ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/sprites.h"
#include "game/base/kinds.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/fighter/Player.h"
#include "game/game.h"
#include "game/shell/particles.h"

namespace {

constexpr int kWolves = 40;
constexpr const char* kKinds[] = {"basicWolf", "axeThrower", "charger", "pogoWolf", "humperWolf"};

struct Spread {
    double mean = 0, p99 = 0;
};

Spread Of(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
    return s;
}

int LiveWolves(game::Game& g) {
    int n = 0;
    for (game::EnemyWolf* wolf : g.all<game::EnemyWolf>()) n += !wolf->dead;
    return n;
}

// The instances' own sprites in the engine's order (higher depth first, ties by creation),
// drawn with one SDL call each, after the backdrop; returns the microseconds taken.
double PlainSdlDraw(game::Game& g, int& calls) {
    using clock = std::chrono::steady_clock;
    engine::Renderer& r = g.renderer();
    SDL_Renderer* sdl = r.sdl();
    engine::Sprites& sprites = g.sprites();
    std::vector<engine::Instance*> list;
    for (engine::Instance* i : g.everything())
        if (i->live() && i->visible && i->sprite >= 0) list.push_back(i);
    std::stable_sort(list.begin(), list.end(), [](const engine::Instance* a, const engine::Instance* b) {
        return a->depth != b->depth ? a->depth > b->depth : a->serial() < b->serial();
    });
    const double sx = r.scaleX(), sy = r.scaleY();
    const auto t0 = clock::now();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    calls = 0;
    if (const int bd = g.backdrop(); bd >= 0) {
        if (SDL_Texture* tex = sprites.texture(bd, sdl)) {
            SDL_RenderCopy(sdl, tex, nullptr, nullptr);
            ++calls;
        }
    }
    for (engine::Instance* i : list) {
        const engine::SpriteInfo* info = sprites.info(i->sprite);
        SDL_Texture* tex = sprites.texture(i->sprite, sdl);
        if (!info || !tex) continue;
        const double ts = info->texelScale;
        const int frames = std::max(info->frames, 1);
        const int f = ((i->frame() % frames) + frames) % frames;
        const SDL_Rect src{static_cast<int>(f * info->width * ts), 0, static_cast<int>(info->width * ts),
                           static_cast<int>(info->height * ts)};
        const double ax = std::abs(sx * i->imageXscale), ay = std::abs(sy * i->imageYscale);
        const double px = (i->imageXscale >= 0 ? info->xorigin : info->width - info->xorigin) * ax;
        const double py = (i->imageYscale >= 0 ? info->yorigin : info->height - info->yorigin) * ay;
        const SDL_FRect dst{static_cast<float>(r.toPortX(i->x) - px), static_cast<float>(r.toPortY(i->y) - py),
                            static_cast<float>(info->width * ax), static_cast<float>(info->height * ay)};
        const SDL_FPoint centre{static_cast<float>(px), static_cast<float>(py)};
        const int flip = (i->imageXscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (i->imageYscale < 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, i->imageBlend.r, i->imageBlend.g, i->imageBlend.b);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::clamp(i->imageAlpha, 0.0, 1.0) * 255));
        SDL_RenderCopyExF(sdl, tex, &src, &dst, -i->imageAngle, &centre, static_cast<SDL_RendererFlip>(flip));
        ++calls;
    }
    return std::chrono::duration<double, std::micro>(clock::now() - t0).count();
}

void FightFrameWith40SpriteWolves(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir = std::filesystem::temp_directory_path() / "bb-bench-fight";
    std::filesystem::create_directories(dir);
    game::GameOptions o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = dir;
    o.edition = "steam";
    game::Game g(o);
    for (int i = 0; i < 2000 && g.roomName() != "RoomStart"; ++i) g.step(1);
    game::GameRoomShow(g, game::Mode::Classic);
    for (int i = 0; i < 200 && g.roomName() != "RoomGame"; ++i) g.step(1);
    g.step(game::Player::kInputDelay + 2);
    game::FamilySafeSet(g, false);  // blood, heads and gibs on
    game::Player* pig = g.first<game::Player>();
    if (!pig) {
        state.SkipWithError("no fight room");
        return;
    }
    // The first wolves stand spread round the pig; later ones walk in from the sides.
    for (int i = 0; i < kWolves; ++i) {
        engine::Instance* made = game::Spawn(g, kKinds[i % 5], i % 2 ? game::RightSide(g) : game::LeftSide(g));
        if (made && !made->is<game::EnemyWolfPogo>()) made->x = pig->x + (i % 2 ? 1 : -1) * (100 + 12.0 * i);
    }
    int spawned = kWolves;
    long long frame = 0;
    auto oneFrame = [&] {
        // The pig lives on and strikes left and right.
        pig->hp = pig->maxHp;
        const int key = (frame / 6) % 2 ? engine::key::Right : engine::key::Left;
        g.input().injectKey(key, frame % 6 == 0);
        for (int n = LiveWolves(g); n < kWolves; ++n, ++spawned)
            game::Spawn(g, kKinds[spawned % 5], spawned % 2 ? game::RightSide(g) : game::LeftSide(g));
        g.step(1);
        ++frame;
    };
    for (int i = 0; i < 300; ++i) oneFrame();  // settle into a steady fight

    std::vector<double> update, draw, plain;
    int engineCalls = 0, plainCalls = 0;
    for (auto _ : state) {
        oneFrame();
        update.push_back(static_cast<double>(g.lastUpdateMicros()));
        draw.push_back(static_cast<double>(g.lastDrawMicros()));
        engineCalls = g.renderer().drawCalls();
        plain.push_back(PlainSdlDraw(g, plainCalls));
    }
    const Spread u = Of(update), d = Of(draw), p = Of(plain);
    state.counters["update_mean_us"] = u.mean;
    state.counters["update_p99_us"] = u.p99;
    state.counters["draw_mean_us"] = d.mean;
    state.counters["draw_p99_us"] = d.p99;
    state.counters["sdl_mean_us"] = p.mean;
    state.counters["sdl_p99_us"] = p.p99;
    state.counters["draw_ratio"] = p.mean > 0 ? d.mean / p.mean : 0;
    state.counters["engine_calls"] = engineCalls;
    state.counters["sdl_calls"] = plainCalls;
    state.counters["wolves_made"] = spawned;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(FightFrameWith40SpriteWolves)->Iterations(1200)->Unit(benchmark::kMillisecond);
