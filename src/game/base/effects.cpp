/*
 * Draws ground shadows and splatters, and raises the camera shake. Shadow casters are kept in the
 * world's GameParticles, one per family; each time Shadows draws, it asks the family's caster for
 * a spot per live instance. ShadowOf turns plain numbers about a thing into such a spot, or into
 * none. Decals ages its slots in the same pass that draws them, so their speed follows the number
 * of draws.
 */
#include "game/base/effects.h"

#include <algorithm>
#include <cmath>

#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/particles.h"

namespace game {

// --- shadow casters ---

bool ShadowCasterAdd(engine::World& w, engine::TypeRef family, ShadowCaster cast) {
    GameParticles* p = FindParticles(w);
    if (!p || !family || !cast) return false;
    // A family has at most one entry. Registering it again swaps the function in place, so the
    // drawing order stays as it was and no shadow is drawn twice.
    for (ShadowCasterEntry& e : p->shadowCasters) {
        if (e.family != family) continue;
        e.cast = std::move(cast);
        return true;
    }
    p->shadowCasters.push_back({family, std::move(cast)});
    return true;
}

namespace {

// Shadows shrink by `step` for every whole 10 pixels of height above the line.
double Lift(double height, double step) { return step * std::floor(std::max(0.0, height) / 10.0); }

}  // namespace

std::optional<ShadowSpot> ShadowOf(ShadowKind kind, const ShadowInput& in) {
    const double height = in.line - in.y;  // y grows downward
    const bool airborne = in.y <= in.line;
    switch (kind) {
        case ShadowKind::Fighter:
        case ShadowKind::NetworkFighter: {
            double s = kind == ShadowKind::Fighter ? 1.2 : 0.9;
            // At 95 pixels above the line nine whole steps count, so a Fighter has 1.2 - 0.27 =
            // 0.93.
            if (airborne || in.dead) s -= Lift(height, 0.03);
            // This test must come before the ducking size and the 0.2 minimum, as both would bring
            // back a shadow that height has already shrunk to nothing.
            if (s <= 0) return std::nullopt;
            if (in.ducking) s = 0.8;
            s = std::max(s, 0.2) * in.scale;
            // The feet shift a little with the pose.
            return ShadowSpot{in.x + in.dir * (in.frame % 6), in.ground + (in.scale - 1) * 32, s};
        }
        case ShadowKind::Ball:
            // The size follows in.height, not the distance to the line: 0 gives 0.7, 5 gives 0.35,
            // and from about 8.6 upward the minimum of 0.1 holds.
            return ShadowSpot{in.x, in.ground, std::max(0.1, 0.7 * (10 - in.height) * 0.1)};
        case ShadowKind::SpriteWolf:
        case ShadowKind::RatWolf: {
            if (!airborne) return std::nullopt;
            const double s = (kind == ShadowKind::SpriteWolf ? 1.0 : 0.8) - Lift(height, 0.03);
            if (s <= 0) return std::nullopt;
            return ShadowSpot{in.x, in.ground + 4, s};
        }
        case ShadowKind::RigWolf:
        case ShadowKind::Vehicle: {
            if (!airborne) return std::nullopt;
            // Unlike the wolves above, this shadow never vanishes with height: it reaches its
            // minimum of 0.3 about 250 pixels up, before scaling.
            const double s = std::max(0.3, 0.8 - Lift(height, 0.02)) * in.scale;
            const double y = kind == ShadowKind::RigWolf ? in.shadowPos : in.ground + 4;
            return ShadowSpot{in.x + in.dir * 6, y, s};
        }
        case ShadowKind::LampPost:
            return ShadowSpot{in.x + in.dir * 4, in.y + 10, 1};
        case ShadowKind::Axe:
            return ShadowSpot{in.x, in.ground, 0.3};
    }
    // Reached only by a kind value that no case names.
    return std::nullopt;
}

// --- Shadows ---

void Shadows::onCreate() {
    depth = 10;
    sprite = world().sprites().find("sprite_shadow");
}

void Shadows::onDraw() {
    engine::World& w = world();
    GameParticles* p = FindParticles(w);
    if (!p || sprite < 0) return;
    // A caster may register another one while drawing: walk a copy.
    const std::vector<ShadowCasterEntry> casters = p->shadowCasters;
    for (const ShadowCasterEntry& e : casters) {
        for (engine::Instance* i : w.all(e.family)) {
            if (!i->live()) continue;
            const std::optional<ShadowSpot> spot = e.cast(*i);
            // Written as !(scale > 0) so that a not-a-number scale is skipped too, which scale <=
            // 0 would let through.
            if (!spot || !(spot->scale > 0)) continue;
            w.renderer().drawSprite(sprite, 0, spot->x, spot->y, spot->scale, spot->scale);
        }
    }
}

// --- Decals ---

void Decals::onCreate() { depth = 98; }

void Decals::onDraw() {
    engine::World& w = world();
    const Config* cfg = FindConfig(w);
    const bool flowers = FamilySafe(w) || (cfg && cfg->choice.mode == Mode::WolfBall);
    const int art = w.sprites().find(flowers ? "sprite_flower_splatter" : "sprite_blood_splatter");
    for (Slot& s : slots) {
        // Drawing comes before the step below, so a slot shows its starting values once. It then
        // grows to full scale, waits out hold, and only after that fades; alpha 0.1 is no longer
        // drawn.
        if (s.alpha > 0.1) w.renderer().drawSprite(art, s.frame, s.x, s.y, s.scale, s.scale, 0, engine::kWhite, s.alpha);
        // Steps are kept on whole tenths, so nine of them are exactly nine.
        if (s.scale < 1)
            s.scale = std::min(1.0, std::round(s.scale * 10 + 1) / 10);
        else if (s.hold > 0)
            --s.hold;
        else if (s.alpha > 0)
            s.alpha = std::max(0.0, std::round(s.alpha * 10 - 1) / 10);
    }
}

void CameraShake(engine::World& w, double strength) {
    Camera* cam = FindCamera(w);
    const Config* cfg = FindConfig(w);
    if (!cam || !cfg || !cfg->rules.cfgShakeEnabled) return;
    // The stronger shake wins and the two never add up: a 3 arriving during an 8 leaves 8.
    cam->shake = std::max(cam->shake, strength);
}

}  // namespace game
