#include "game/fighter/ProjectileCustom.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/fighter/Player.h"
#include "game/progress/progress.h"

namespace game {

void ProjectileCustom::onCreate() {
    ProjectileAxe::onCreate();
    depth = -101;
    kickable = kickkill = bounce = true;
    dmg = 2;
    setSpeed(6);
    idx = 100;
    sprite = world().sprites().find("sprite_rig_ball");
    alarm[kStuckAlarm] = -1;
}

void ProjectileCustom::onStep() {
    if (inHand) return;
    // A ball with no way left to go (the deck knocked it straight up) is spent: it pops up
    // and falls away out of the room as a knocked-up item does, hurting nobody. Left to its
    // own arc it would bounce on the deck for good.
    if (!bounced && hspeed() == 0) bounced = true;
    if (bounced) {
        ProjectileFly(*this);
        return;
    }
    engine::World& w = world();
    if (ignoreFor > 0) --ignoreFor;
    if (delayIgnorable > 0 && --delayIgnorable == 0) ignorable = false;
    imageAngle -= speed() * dir;
    indAngle = imageAngle;
    motionAdd(270, 0.09);
    if (hspeed() != 0) dir = hspeed() > 0 ? 1 : -1;
    const auto* pig = static_cast<Player*>(w.nearest(x, y, engine::TypeOf<Player>()));
    if (pig && std::abs(x - pig->x) < 128 && (x - pig->x) * dir > (dir == 1 ? 16 : 26)) {
        // Past the pig it drops faster and may be caught.
        motionAdd(270, 0.11);
        catchable = true;
        if (!passedPlayer) {
            passedPlayer = true;
            RunStatIncrease(w, "stat_projectiles_dodged");
        }
    }
    const double d = direction();
    if (y > G(w).groundPos + 32 && d > 180 && d < 360) {
        setDirection(-d);
        setSpeed(speed() * 0.8);
    }
    if (forceIgnore) ignorable = true;
    tooFar = !pig || std::abs(x - pig->x) > 164;
    if (x < -64 || x > w.roomWidth() + 64 || y > w.roomHeight()) destroy();
}

}  // namespace game
