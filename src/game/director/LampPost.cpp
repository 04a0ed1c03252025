/*
 * Holds one knocked-back wolf at a time and kills it after a short burn. The collision hooks the
 * wolf and restarts hookedTimer, the end step counts the burn and releases the body, and the draw
 * adds the jitter and sparks. owner links the three: as long as it resolves to a wolf the post
 * burns, and LetGo clears it. basex and basey keep the resting place, since the draw rewrites x.
 */
#include "game/director/LampPost.h"

#include <cmath>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/effects.h"
#include "game/base/particles.h"
#include "game/base/shadow_caster.h"
#include "game/base/sound.h"
#include "game/director/fight.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/hits.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"

namespace game {

namespace {

constexpr int kBurnFrames = 30;  // held longer than this, the wolf is done

std::optional<ShadowSpot> LampShadow(engine::Instance& inst) {
    const auto& post = static_cast<const LampPost&>(inst);
    ShadowInput in;
    in.x = post.basex;
    in.y = post.basey;
    in.dir = post.dir;
    return ShadowOf(ShadowKind::LampPost, in);
}

// The burn's grey goes with the wolf when the post lets go.
void LetGo(LampPost& self, BodyCore* wolf) {
    self.owner = engine::noone;
    if (!wolf) return;
    UnhookFromVehicle(*wolf);
    wolf->imageBlend = engine::kWhite;
}

}  // namespace

void LampPost::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_lamp_post");
    depth = 90;
    imageSpeed = 0;
    hookDirBase = 60;
    hookDir = 80;
    hookLen = 330;
    customDraw = true;  // its own draw below; the wolf it holds draws no second post
    ownShadow = true;
    basex = x;
    basey = y;
    w.onCollision<LampPost, BodyCore>(&LampPostTouchesWolf);
    ShadowCasterAdd<LampPost>(w, LampShadow);
}

void LampPostHead(const LampPost& self, double& x, double& y) {
    x = self.x + engine::LengthdirX(self.hookLen, self.imageAngle + self.hookDir);
    y = self.y + engine::LengthdirY(self.hookLen, self.imageAngle + self.hookDir);
}

void LampPostTouchesWolf(LampPost& self, BodyCore& wolf) {
    engine::World& w = self.world();
    // An owner that still exists blocks a second catch, so another wolf can't restart hookedTimer
    // during a burn.
    if (!(wolf.kb || wolf.knockBack) || wolf.dead || w.exists(self.owner) || FamilySafe(w)) return;
    PlaySoundAtGain(w, "snd_electric", 0.1);
    HookToVehicle(wolf, self);
    wolf.depth = self.depth - 1;
    self.hookedTimer = 0;
    // Set before the loop because the loop visits this post too; with three posts the achievement
    // comes when the third has caught its first wolf.
    self.wasLit = true;
    bool all = true;
    for (const LampPost* p : w.all<LampPost>()) all = all && p->wasLit;
    if (all) Achieve(w, "a_light_up");
}

void LampPost::onEndStep() {
    engine::World& w = world();
    ++step;
    BodyCore* wolf = w.get<BodyCore>(owner);
    // The held wolf may be gone (a room clear, a bomb): the post lets go rather than hold nothing.
    if (!wolf) {
        if (owner != engine::noone) LetGo(*this, nullptr);
        return;
    }
    if (step % 5 == 0) hookAngle = w.random().random(360);
    // The wolf's own step hangs it from the lamp (Vehicle's carrying).
    wolf->imageBlend = engine::Color{0x40, 0x40, 0x40};
    // Counts from 0 at the catch, so 30 end steps pass and the 31st kills.
    if (++hookedTimer > kBurnFrames) {
        AddKill(w);
        RunStatIncrease(w, "stat_total_kills");
        EnemyWasKilled(*wolf);
        wolf->vSpeed = -4;
        wolf->hSpeed = 0;
        wolf->knockBack = true;
        wolf->kbAngle = 5 * wolf->dir;
        wolf->dead = true;
        if (BodyHead* head = RigHead(*wolf)) head->imageIndex = 4;
        // Comes last, as it has to put the white blend back over the grey set earlier in this same
        // step.
        LetGo(*this, wolf);
    }
}

void LampPost::onDraw() {
    engine::World& w = world();
    engine::Random& r = w.random();
    x = basex;
    imageAngle = 0;
    // shake is put back to 10 on each draw with a held wolf, so the jitter reaches up to 9 px
    // during the burn, then fades out over ten draws after the release.
    if (shake > 0) {
        --shake;
        x = basex + r.random(shake);
        imageAngle = dir * r.random(shake / 2);
    }
    drawSelf();
    BodyCore* wolf = w.get<BodyCore>(owner);
    if (!wolf) return;
    shake = 10;
    double hx = 0, hy = 0;
    // Taken after the jitter has set x and imageAngle, so the sparks follow the tilted lamp.
    LampPostHead(*this, hx, hy);
    hx += r.randomRange(-16, 16);
    hy += r.randomRange(-16, 16);
    if (GameParticles* p = FindParticles(w)) p->manager.create(p->ps, hx, hy, p->sparks, 2);
    const double s = std::abs(imageXscale) * r.randomRange(1, 1.5);
    w.renderer().drawSprite(w.sprites().find("sprite_lamp_spark_bg"), 0, hx, hy, s, s, wolf->imageAngle);
}

}  // namespace game
