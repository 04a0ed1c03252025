/*
 * Turns the world as it stands after a step into a flat list of sprites and submits that list
 * straight to SDL, timing only the submission. SpriteList gathers the sprites and sorts them by
 * depth, still in room coordinates; PlainSdlDraw then maps each one to the port with the game
 * renderer's own scale and offsets. It uses the game's SDL renderer and sprite textures, so both
 * sides of the comparison share the same art. Callers collect one timing a frame and reduce the
 * samples with Of to a mean and a 99th percentile.
 */
#pragma once
// A fight frame's sprite list and the same list drawn through plain SDL calls, for the
// fight benchmarks: the engine's own draw cost shows as a ratio to it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/sprites.h"
#include "engine/particles/particles.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"

namespace bench_support {

struct Spread {
    double mean = 0, p99 = 0;
};

// Takes its own copy because it sorts. The percentile is the sample at index size * 0.99, cut to a
// whole number: 1200 samples give index 1188, the twelfth largest. No samples give zeros.
inline Spread Of(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
    return s;
}

// One sprite of the frame's list.
struct Blit {
    double depth;
    int sprite, frame;
    // x and y say where the sprite's origin lands in the room, not its corner; a negative scale
    // mirrors the sprite about that origin.
    double x, y, xscale, yscale, angle;
    engine::Color blend;
    double alpha;
};

// What the engine drew this frame, as one list: the instances' own sprites, the decals'
// splats and the four shared systems' particles, in the engine's order (higher depth first).
inline std::vector<Blit> SpriteList(game::Game& g) {
    std::vector<Blit> list;
    std::vector<game::RigPiece> pieces;
    for (engine::Instance* i : g.everything()) {
        if (!i->live() || !i->visible) continue;
        // A rig draws its parts and weapons itself, as one figure at its depth.
        if (i->is<game::BodyPart>() || i->is<game::RigWeapon>()) continue;
        if (i->is<game::BodyCore>()) {
            auto& rig = static_cast<game::BodyCore&>(*i);
            pieces.clear();
            // Behind goes before front: all pieces share the rig's depth, so only their order in
            // the list keeps the figure layered.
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
            // The particles take their system's depth, since the sort below has to place them
            // among the instances.
            const double depth = sys->layerDepth();
            for (const engine::Particle& q : sys->particles()) {
                const engine::ParticleType* t = p->manager.type(q.type);
                if (!t || t->sprite < 0) continue;
                list.push_back({depth, t->sprite, q.frame, q.x, q.y, q.size * t->xscale, q.size * t->yscale, q.angle,
                                q.color, q.alpha});
            }
        }
    }
    // The sort must be stable: at equal depth, instances stay before decals, decals before
    // particles, and rig pieces in their own order.
    std::stable_sort(list.begin(), list.end(), [](const Blit& a, const Blit& b) { return a.depth > b.depth; });
    return list;
}

// The list drawn with one SDL call a sprite, after the backdrop; returns the microseconds.
inline double PlainSdlDraw(game::Game& g, const std::vector<Blit>& list, int& calls) {
    using clock = std::chrono::steady_clock;
    engine::Renderer& r = g.renderer();
    SDL_Renderer* sdl = r.sdl();
    engine::Sprites& sprites = g.sprites();
    const double sx = r.scaleX(), sy = r.scaleY();
    // The clock starts after the list is built, so gathering and sorting are not counted; texture
    // lookups are.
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
        // Wraps any frame number into the strip, negatives too: with 4 frames, 5 becomes 1 and -1
        // becomes 3.
        const int f = ((b.frame % frames) + frames) % frames;
        // Frames lie side by side in the texture, which holds texelScale pixels per sprite unit:
        // width 32 at scale 2 puts frame 3 at pixel 192, 64 wide.
        const SDL_Rect src{static_cast<int>(f * info->width * ts), 0, static_cast<int>(info->width * ts),
                           static_cast<int>(info->height * ts)};
        const double ax = std::abs(sx * b.xscale), ay = std::abs(sy * b.yscale);
        // SDL flips inside the destination rectangle, so a mirrored sprite's origin is measured
        // from the opposite edge: width 64 with origin 10 gives 54 before scaling.
        const double px = (b.xscale >= 0 ? info->xorigin : info->width - info->xorigin) * ax;
        const double py = (b.yscale >= 0 ? info->yorigin : info->height - info->yorigin) * ay;
        const SDL_FRect dst{static_cast<float>(r.toPortX(b.x) - px), static_cast<float>(r.toPortY(b.y) - py),
                            static_cast<float>(info->width * ax), static_cast<float>(info->height * ay)};
        const SDL_FPoint centre{static_cast<float>(px), static_cast<float>(py)};
        const int flip = (b.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (b.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
        // Colour and alpha mods stay on the texture, so they are set for each sprite, or one would
        // inherit the tint of the last.
        SDL_SetTextureColorMod(tex, b.blend.r, b.blend.g, b.blend.b);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::clamp(b.alpha, 0.0, 1.0) * 255));
        // SDL turns clockwise for positive angles, hence the minus; the pivot is relative to the
        // rectangle's corner.
        SDL_RenderCopyExF(sdl, tex, &src, &dst, -b.angle, &centre, static_cast<SDL_RendererFlip>(flip));
        ++calls;
    }
    return std::chrono::duration<double, std::micro>(clock::now() - t0).count();
}

}  // namespace bench_support
