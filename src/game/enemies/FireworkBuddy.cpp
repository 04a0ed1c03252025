/*
 * Places the rider on its rocket, then runs its fall once it is thrown. While hookTo is not -1 its
 * position is worked out afresh each frame from the rocket's previous position and heading. The
 * fall starts when the rocket's code sets knockBack or dead, and uses the vSpeed, kbSpeed and
 * kbAngle given with it. A live rider bounces once on the ground and dies there, then drops
 * through and is destroyed below the room.
 */
#include "game/enemies/FireworkBuddy.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/enemies/Firework.h"
#include "game/enemies/hits.h"

namespace game {

void FireworkBuddy::onCreate() {
    EnemyWolf::onCreate();
    imageIndex = wolfFrame::kRiding;
    imageSpeed = 0;
    ID = "rocketRider";
    hookTo = -1;
    depth = -101;
}

void BuddyLetGo(FireworkBuddy& self) {
    self.hookTo = -1;
    self.rocket = engine::noone;
}

void FireworkBuddy::onStep() {
    engine::World& w = world();
    ++step;
    if (hookTo != -1) {
        if (auto* r = w.get<Firework>(rocket)) {
            const double a = r->direction();
            const double s = std::sin(engine::DegToRad(a)), c = std::cos(engine::DegToRad(a));
            const double bob = 3 * std::sin(step * 0.5);
            if (r->attackMode) {
                // The two branches mirror each other so that the rider sits on top either way. At
                // heading 0 it is at x + 12, y - 48, and at heading 180 the cosine is -1, giving x
                // - 12, y - 48.
                if (r->dir == 1) {
                    x = r->xprevious - 48 * s + 12;
                    y = r->yprevious - 48 * c;
                    imageAngle = a - 80 - bob;
                    imageXscale = 1;
                } else {
                    x = r->xprevious + 48 * s - 12;
                    y = r->yprevious + 48 * c;
                    imageAngle = a + 260 + bob;
                    imageXscale = -1;
                }
            } else {
                x = r->xprevious + 48 * s;
                y = r->yprevious + 48 * c;
                imageAngle = a + 90;
            }
        } else {
            BuddyLetGo(*this);
        }
    }
    // The leaves flag makes this happen once, 64 px before the rider passes the room's bottom and
    // is destroyed.
    if (dead && !leaves && y > w.roomHeight() - 64) {
        leaves = true;
        DropLeaves(*this);
    }
    if (y > w.roomHeight()) {
        destroy();
        return;
    }
    if (!dead && !knockBack) return;
    attack = false;
    const int deadSheet = w.sprites().find("sprite_wolf_dead");
    const int safeFrame = FamilySafe(w) ? 1 : 0;
    // vSpeed counts upward here: a positive value lifts the rider, and gravity takes it below
    // zero.
    y -= vSpeed;
    x += kbSpeed;
    vSpeed -= grav * 0.5;
    imageAngle += kbAngle;
    if (knockBack) {
        sprite = deadSheet;
        imageIndex = safeFrame;
        // The bounce sets dead, so this test cannot pass again and the rider falls on through the
        // ground. Landing at vSpeed -10 sends it back up at 7, and a push of 8 drops to 5.6.
        if (y > gY + 24 && !dead) {
            LandingDust(*this, gY);
            PlaySoundAtGain(w, "snd_land", 0.2);
            engine::Random& r = w.random();
            AddBloodDecal(w, x - dir * static_cast<double>(r.irandom(48)),
                          G(w).ground - 24 + static_cast<double>(r.irandom(32)));
            y = gY + 24;
            knockBack = false;
            dead = true;
            kbSpeed *= 0.7;
            vSpeed = -0.7 * vSpeed;
        }
    } else if (beheaded) {
        sprite = bodySprite;
        imageIndex = wolfFrame::kHeadless;
    } else {
        sprite = deadSheet;
        imageIndex = safeFrame;
    }
}

void FireworkBuddy::onDestroy() { EnemyWasKilled(*this); }

}  // namespace game
