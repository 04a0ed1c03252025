/*
 * Holds a shield to its owner's facing and tilt, and lets it fall spinning once no owner is left.
 * The fall ends in destruction below the view, while lost health ends in a burst. onDestroy tells
 * the two apart by hp and calls ShieldSplode only for the burst.
 */
#include "game/enemies/VehicleShield.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WolfParts.h"

namespace game {

void VehicleShield::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_vehicle_shield");
    imageSpeed = 0;
    absorbHits = passKb = uppercutUnhook = front = true;
    drag = false;
    kbMod = 0.5;
    maxHp = hp = 5;
    dropItemId = "shield";
    hookDirBase = 0;
    hookLen = 48;
    hookAngle = -10;
    groundY = G(w).groundPos + 48;
}

void VehicleShield::onStep() {
    engine::World& w = world();
    if (auto* rider = w.get<Enemy>(owner)) {
        dir = rider->dir;
        imageXscale = dir;
        imageAngle = rider->imageAngle;
        // Mirrors the hook for a left-facing rider: a base of 0 stays 0 facing right and becomes
        // 180 facing left.
        hookDir = dir == 1 ? hookDirBase : 180 - hookDirBase;
        return;
    }
    x += hSpeed * dir;
    imageAngle += 5;
    // The move comes before the gravity, so the first falling frame still uses the vSpeed it was
    // let go with.
    y += vSpeed;
    vSpeed += 0.55;
    const engine::View& v = w.view();
    if (y > v.y + v.h + 64) destroy();
}

void VehicleShield::onDestroy() {
    Vehicle::onDestroy();
    // A shield that fell out of view still has health and goes without pieces or puffs.
    if (hp > 0) return;
    ShieldSplode(*this);
    engine::World& w = world();
    if (GameParticles* p = FindParticles(w)) PartCircle(w, p->ps, x, y, p->puf, 8);
}

int ShieldCrackFrame(const Vehicle& self) {
    // The 1 added makes a level begin one hit early. With dmgPerLevel 2 and maxHp 5, hp 5 gives
    // floor(1/2) - 1 = -1, hp 4 gives 0 and hp 2 gives 1.
    const int damage = self.maxHp + 1 - self.hp;
    return static_cast<int>(std::floor(damage / self.dmgPerLevel)) - 1;
}

void ShieldSplode(VehicleShield& self) {
    engine::World& w = self.world();
    engine::Random& r = w.random();
    const int away = VehicleAwayFromPig(self);
    struct Piece {
        double vSpeed, grav, hSpeed;
        bool front;
    };
    // irandom includes its upper bound, so 2 + irandom(4) is 2 to 6. The list is evaluated in
    // order, which fixes the order of the random draws.
    const Piece pieces[] = {
        {-13, 0.6, 2 + static_cast<double>(r.irandom(4)), true},
        {-12, 0.6, 2 + static_cast<double>(r.irandom(4)), false},
        {-11, 0.61, 1 + static_cast<double>(r.irandom(4)), true},
        {-10, 0.63, 1 + static_cast<double>(r.irandom(6)), false},
    };
    const int spr = w.sprites().find("sprite_shield_parts");
    for (int i = 0; i < 4; ++i) {
        WolfParts& part = w.create<WolfParts>(self.x, self.y);
        // Replaces the wolf sheet that WolfParts::onCreate picks; pieces not marked front keep its
        // depth of -11.
        part.sprite = spr;
        part.imageIndex = i;
        part.vSpeed = pieces[i].vSpeed;
        part.grav = pieces[i].grav;
        part.hSpeed = away * pieces[i].hSpeed;
        if (pieces[i].front) part.depth = -999;
    }
}

}  // namespace game
