/*
 * In developer mode, lays out a grid of uncontrolled pigs, one per frame of the main strip, and
 * pins them there. onCreate records the place and frame of each pig in shown, and onEndStep writes
 * them back after physics has moved or animated the pig.
 */
#include "game/fighter/PlayerConfig.h"

#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/release.h"

namespace game {

void PlayerConfig::onCreate() {
    engine::World& w = world();
    visible = false;
    if (!IsDevMode(w)) return;
    const int strip = w.sprites().find("sprite_pig");
    const int frames = w.sprites().frameCount(strip);
    const Camera* cam = FindCamera(w);
    const double top = cam ? cam->vTop : w.view().y;
    const double width = cam ? cam->vWidth : w.view().w;
    constexpr double kFirst = 92, kGap = 184;
    double px = kFirst, py = top + kFirst;
    for (int f = 0; f < frames; ++f) {
        Player& p = w.create<Player>(px, py);
        p.controllable = false;
        p.hasProjectile = true;
        p.dir = 1;
        p.imageIndex = f;
        p.midAir = false;
        p.gY = py;
        shown.push_back({p.handle(), px, py, f});
        px += kGap;
        // With a width of 1280, pigs stand at 92, 276 and so on to 1012; the next, 1196, exceeds
        // 1096, so a new row starts.
        if (px > width - kGap) {
            px = kFirst;
            py += kGap;
        }
    }
}

void PlayerConfig::onEndStep() {
    for (const Shown& s : shown) {
        Player* p = world().get<Player>(s.pig);
        if (!p) continue;
        p->x = s.x;
        p->y = s.y;
        p->vSpeed = 0;
        p->imageIndex = s.frame;
    }
}

}  // namespace game
