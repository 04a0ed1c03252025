// One fight frame with 40 sprite wolves of mixed kinds (and one with 20 rig wolves, each a
// body with four parts and its weapons) striking a pig that strikes back, with their
// particles and decals: the game's update and draw per frame, and the same sprite list
// drawn through plain SDL calls in the same run, so the engine's own cost shows as a ratio.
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
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "engine/particles/particles.h"
#include "game/base/effects.h"
#include "game/base/particles.h"

namespace {

constexpr const char* kSpriteKinds[] = {"basicWolf", "axeThrower", "charger", "pogoWolf", "humperWolf"};
constexpr const char* kRigKinds[] = {"policeWolf", "grannyWolf", "ladyWolf",     "tophatWolf",   "enemyFisherman",
                                     "pirateCaptain", "woodCutter", "chainsawWolf", "footballWolf", "someRig"};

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

// One sprite of the frame's list.
struct Blit {
    double depth;
    int sprite, frame;
    double x, y, xscale, yscale, angle;
    engine::Color blend;
    double alpha;
};

// What the engine drew this frame, as one list: the instances' own sprites, the decals'
// splats and the four shared systems' particles, in the engine's order (higher depth first).
std::vector<Blit> SpriteList(game::Game& g) {
    std::vector<Blit> list;
    std::vector<game::RigPiece> pieces;
    for (engine::Instance* i : g.everything()) {
        if (!i->live() || !i->visible) continue;
        // A rig draws its parts and weapons itself, as one figure at its depth.
        if (i->is<game::BodyPart>() || i->is<game::RigWeapon>()) continue;
        if (i->is<game::BodyCore>()) {
            auto& rig = static_cast<game::BodyCore&>(*i);
            pieces.clear();
            game::RigPiecesBehind(rig, pieces);
            game::RigPiecesFront(rig, pieces);
            for (const game::RigPiece& p : pieces)
                if (p.sprite >= 0)
                    list.push_back({rig.depth, p.sprite, p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, rig.imageBlend,
                                    rig.imageAlpha});
            continue;
        }
        if (i->sprite >= 0)
            list.push_back({i->depth, i->sprite, i->frame(), i->x, i->y, i->imageXscale, i->imageYscale,
                            i->imageAngle, i->imageBlend, i->imageAlpha});
    }
    if (const game::Decals* d = g.first<game::Decals>()) {
        const int art = g.sprites().find("sprite_blood_splatter");
        for (const game::Decals::Slot& s : d->slots)
            if (s.alpha > 0) list.push_back({d->depth, art, s.frame, s.x, s.y, s.scale, s.scale, 0, engine::kWhite, s.alpha});
    }
    if (game::GameParticles* p = game::FindParticles(g)) {
        for (int id : {p->psBack, p->psPlayerFront, p->ps, p->psSuperFront}) {
            const engine::ParticleSystem* sys = p->manager.system(id);
            if (!sys) continue;
            const double depth = sys->layerDepth();
            for (const engine::Particle& q : sys->particles()) {
                const engine::ParticleType* t = p->manager.type(q.type);
                if (!t || t->sprite < 0) continue;
                list.push_back({depth, t->sprite, q.frame, q.x, q.y, q.size * t->xscale, q.size * t->yscale, q.angle,
                                q.color, q.alpha});
            }
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Blit& a, const Blit& b) { return a.depth > b.depth; });
    return list;
}

// The list drawn with one SDL call a sprite, after the backdrop; returns the microseconds.
double PlainSdlDraw(game::Game& g, const std::vector<Blit>& list, int& calls) {
    using clock = std::chrono::steady_clock;
    engine::Renderer& r = g.renderer();
    SDL_Renderer* sdl = r.sdl();
    engine::Sprites& sprites = g.sprites();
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
    for (const Blit& b : list) {
        const engine::SpriteInfo* info = sprites.info(b.sprite);
        SDL_Texture* tex = sprites.texture(b.sprite, sdl);
        if (!info || !tex) continue;
        const double ts = info->texelScale;
        const int frames = std::max(info->frames, 1);
        const int f = ((b.frame % frames) + frames) % frames;
        const SDL_Rect src{static_cast<int>(f * info->width * ts), 0, static_cast<int>(info->width * ts),
                           static_cast<int>(info->height * ts)};
        const double ax = std::abs(sx * b.xscale), ay = std::abs(sy * b.yscale);
        const double px = (b.xscale >= 0 ? info->xorigin : info->width - info->xorigin) * ax;
        const double py = (b.yscale >= 0 ? info->yorigin : info->height - info->yorigin) * ay;
        const SDL_FRect dst{static_cast<float>(r.toPortX(b.x) - px), static_cast<float>(r.toPortY(b.y) - py),
                            static_cast<float>(info->width * ax), static_cast<float>(info->height * ay)};
        const SDL_FPoint centre{static_cast<float>(px), static_cast<float>(py)};
        const int flip = (b.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (b.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, b.blend.r, b.blend.g, b.blend.b);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::clamp(b.alpha, 0.0, 1.0) * 255));
        SDL_RenderCopyExF(sdl, tex, &src, &dst, -b.angle, &centre, static_cast<SDL_RendererFlip>(flip));
        ++calls;
    }
    return std::chrono::duration<double, std::micro>(clock::now() - t0).count();
}

template <std::size_t N>
void FightFrame(benchmark::State& state, const char* const (&kinds)[N], int wolves) {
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
    for (int i = 0; i < wolves; ++i) {
        engine::Instance* made = game::Spawn(g, kinds[i % N], i % 2 ? game::RightSide(g) : game::LeftSide(g));
        if (made && !made->is<game::EnemyWolfPogo>()) made->x = pig->x + (i % 2 ? 1 : -1) * (100 + 12.0 * i);
    }
    int spawned = wolves;
    long long frame = 0;
    auto oneFrame = [&] {
        // The pig lives on and strikes left and right.
        pig->hp = pig->maxHp;
        const int key = (frame / 6) % 2 ? engine::key::Right : engine::key::Left;
        g.input().injectKey(key, frame % 6 == 0);
        for (int n = LiveWolves(g); n < wolves; ++n, ++spawned)
            game::Spawn(g, kinds[spawned % N], spawned % 2 ? game::RightSide(g) : game::LeftSide(g));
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
        plain.push_back(PlainSdlDraw(g, SpriteList(g), plainCalls));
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

void FightFrameWith40SpriteWolves(benchmark::State& state) { FightFrame(state, kSpriteKinds, 40); }
void FightFrameWith20RigWolves(benchmark::State& state) { FightFrame(state, kRigKinds, 20); }

}  // namespace

BENCHMARK(FightFrameWith40SpriteWolves)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(FightFrameWith20RigWolves)->Iterations(1200)->Unit(benchmark::kMillisecond);
