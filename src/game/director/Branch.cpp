/*
 * Runs a one-shot trap through the collision and draw events: a collision marks the branch hooked,
 * the late draw counts down while it hangs, and the normal draw then drops and spins it until it
 * leaves the room. Both the countdown and the fall therefore advance per drawn frame, not per
 * step. While forceDraw is set, onDraw draws the plain branch and neither of them moves on.
 */
#include "game/director/Branch.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/GameControl.h"
#include "game/base/Pow.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/director/fight.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyWolf.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"

namespace game {

namespace {

// Where the skewered wolf (or its head) hangs from the branch's place.
constexpr double kHookX = 108, kHookY = -18;
// Where it hangs from the falling branch, along the branch.
constexpr double kFallHook = 96;

// hookangle is added to the caller's angle, so the head, stored at -90, keeps that turn while the
// branch spins.
void DrawHooked(Branch& self, double x, double y, double angle) {
    if (self.hooksprite < 0) return;
    self.world().renderer().drawSprite(self.hooksprite, self.hookindex, x, y, 1, 1, angle + self.hookangle);
}

}  // namespace

void Branch::onCreate() {
    engine::Instance::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_branch");
    hooksprite = w.sprites().find("sprite_branch_wolf");
    depth = -99999;
    w.onCollision<Branch, EnemyWolf>(&BranchTouchesWolf);
}

void BranchTouchesWolf(Branch& self, EnemyWolf& wolf) {
    engine::World& w = self.world();
    // active goes false with the first catch, so later wolves pass. y grows downwards, so the last
    // test refuses a wolf level with the branch or above it.
    if (!self.active || !(wolf.knockBack || wolf.kb) || FamilySafe(w) || wolf.y <= self.y) return;
    self.active = false;
    self.hooked = true;
    self.oldwolf = wolf.handle();
    const double edge = w.boxOf(wolf).bounds().right;
    self.pow = ShowPow(self, edge, wolf.y).handle();
    if (GameParticles* p = FindParticles(w)) PartRange(w, p->ps, edge - 8, wolf.y, BloodParticles(w), -30, 45, 18);
    AddKill(w);
    RunStatIncrease(w, "stat_total_kills");
    RunStatIncrease(w, "stat_environment_kills");
    Achieve(w, "a_wolf_skewer");
    PlaySoundAtGain(w, "snd_break", 0.1);
    if (wolf.is<BodyCore>()) {
        // The body falls on without its head, which stays on the branch.
        wolf.dead = true;
        wolf.beheaded = true;
        if (BodyHead* head = RigHead(static_cast<BodyCore&>(wolf))) head->visible = false;
        self.hooksprite = w.sprites().find("sprite_heads");
        self.hookindex = 4;
        self.hookangle = -90;
    } else {
        wolf.destroy();
        self.hooksprite = w.sprites().find("sprite_branch_wolf");
        self.hookindex = 0;
        self.hookangle = 0;
    }
}

void Branch::onStep() {
    // A revive brings the fight back: the branch is drawn over the fighters again.
    if (forceDraw && GameStateIs(world(), GameState::Running)) forceDraw = false;
}

void Branch::onDraw() {
    engine::World& w = world();
    if (forceDraw) {
        if (!broken) w.renderer().drawSprite(sprite, 0, x, y);
        return;
    }
    if (!broken) return;
    y += fallSpeed;
    fallSpeed += 0.3;
    // The spin uses the speed already raised: the first falling frame moves 2 px and turns 2.3
    // degrees. The turn is capped at 8 a frame, the fall is not.
    imageAngle -= std::min(fallSpeed, 8.0);
    w.renderer().drawSprite(sprite, 0, x, y, 1, 1, imageAngle);
    DrawHooked(*this, x + engine::LengthdirX(kFallHook, imageAngle), y + engine::LengthdirY(kFallHook, imageAngle),
               imageAngle);
    if (y > w.roomHeight()) destroy();
}

void Branch::onDrawEnd() {
    engine::World& w = world();
    if (forceDraw || broken) return;
    w.renderer().drawSprite(sprite, 0, x, y);
    if (hooked) {
        DrawHooked(*this, x + kHookX, y + kHookY, 0);
        // With delay 60 the branch breaks on the 60th hooked draw, and onDraw takes over from the
        // next frame.
        if (--delay <= 0) {
            PlaySoundAtGain(w, "snd_break", 0.1);
            pow = ShowPow(*this, x + 48, y).handle();
            broken = true;
        }
    }
    // The marker may be gone by now, so its handle is looked up again on each draw.
    if (Pow* p = w.get<Pow>(pow); p && p->visible) p->onDraw();
}

}  // namespace game
