/*
 * Keeps a rider that has no motion of its own and swaps it for a falling rig when it is struck.
 * While it is hooked, the ball has to move and draw it, since onStep counts frames and onDraw
 * skips a hooked rider. WreckingWolfKnockedOff copies the rider's place, angle and push into a new
 * BodyCore, then destroys the rider, which also reports the kill through onDestroy.
 */
#include "game/enemies/EnemyWreckingWolf.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/enemy_setup.h"
#include "game/enemies/hits.h"
#include "game/progress/progress.h"

namespace game {

void EnemyWreckingWolf::onCreate() {
    EnemyWolf::onCreate();
    imageIndex = wolfFrame::kRiding;
    imageSpeed = 0;
    ID = "rocketRider";
    thrown = false;
    canDrop = false;
    depth = -101;
}

void EnemyWreckingWolf::onStep() {
    // The ball moves it; it has no motion of its own.
    ++step;
}

void EnemyWreckingWolf::onDestroy() { EnemyWasKilled(*this); }

void EnemyWreckingWolf::onDraw() {
    if (!hookedToVehicle) WolfDraw(*this);
}

void WreckingWolfKnockedOff(EnemyWreckingWolf& self) {
    engine::World& w = self.world();
    if (auto knocked = Game::Of(w).upward.wreckingKnocked; knocked && knocked(w) == 3) Achieve(w, "a_wrecking_ball");
    BodyCore& rig = w.create<BodyCore>(self.x, self.y - 24);
    rig.ID = "wreckingWolf";
    EnemySetup(rig);
    rig.imageAngle = self.imageAngle;
    // The rig faces against its push. With kbSpeed 7 it gets dir -1 and a spin of -8 degrees,
    // hSpeed stays 7, and the doubled 14 is clamped to 10.
    rig.dir = self.kbSpeed > 0 ? -1 : 1;
    rig.imageXscale = rig.dir;
    rig.vSpeed = self.vSpeed - 8;
    rig.kbSpeed = std::clamp(self.kbSpeed * 2, -10.0, 10.0);
    rig.hSpeed = self.kbSpeed;
    rig.knockBack = rig.kb = true;
    rig.stunTime = 30;
    rig.kbAngle = rig.dir * 8;
    rig.ignoreHits = 30;
    if (BodyHead* hd = RigHead(rig)) hd->y = rig.y;
    self.destroy();
}

}  // namespace game
