/*
 * Shows the button's state and carries out its rule when clicked: either a wolf arrives from the
 * button's side, or the other half scores and the rally ends.
 */
#include "game/online/BallButton.h"

#include "game/base/debug_log.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/director/SpawnControl.h"
#include "game/director/spawn.h"
#include "game/fighter/Player.h"
#include "game/online/BallMode.h"

namespace game {

void BallButton::onCreate() {
    sprite = world().sprites().find("sprite_ball_button");
    imageSpeed = 0;
    depth = 98;
}

void BallButton::onStep() { imageIndex = on ? 1 : 0; }

void BallButton::onAlarm(int index) {
    if (index == kOffAlarm) on = false;
}

void BallButtonClicked(BallButton& self) {
    engine::World& w = self.world();
    Log(w, "BallButtonClicked())");
    BallMode* m = FindBallMode(w);
    if (!m) return;
    if (m->buttons == 1) {
        SpawnControl* director = w.first<SpawnControl>();
        const double x = Side(w, self.x);
        // An even draw picks a runner or a rider; this branch leaves score, balls and countdown
        // alone.
        if (w.random().irandom(1) == 0) {
            if (director) SpawnRunner(*director, x);
        } else {
            Spawn(w, "rocketRider", x);
        }
        return;
    }
    BallScoreAdd(*m, PlayerById(w, PlayerOtherIndex(self.ID)));
    // BallScoreAdd sets `gameOver` on the winning point, and then no respawn may be scheduled.
    if (!m->gameOver) {
        CameraShake(w, 20);
        m->respawn = m->spawnTime;
    }
    BallCleanUp(w);
}

}  // namespace game
