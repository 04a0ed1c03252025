/*
 * Rolls a barrel with a fisherman wolf inside back and forth across the view until it is broken or
 * left riderless. Creation spawns and hooks the rider; each step then keeps a hitbox in front,
 * turns at the view's edge and moves through VehicleRoll. Without its rider the barrel loses the
 * box and rolls on until it leaves the room. Drawing also positions the rider's head, so that it
 * turns with the barrel.
 */
#include "game/enemies/VehicleBarrel.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/base/Platform.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/WeaponHitbox.h"

namespace game {

void VehicleBarrel::onCreate() {
    Vehicle::onCreate();
    engine::World& w = world();
    sprite = w.sprites().find("sprite_vehicle_barrel");
    imageSpeed = 0;
    depth = -28;
    customDraw = drawsChar = knocksPlayer = absorbHits = true;
    // Punches from the front cost nothing, and as `maxHp` stays 1, a blow that does count breaks
    // the barrel.
    absorbFrontHits = false;
    hookLen = 42;
    hookAngle = -10;
    hSpeed = 6;
    groundY = G(w).groundPos + 48;
    dir = x > w.roomWidth() / 2.0 ? -1 : 1;
    // If no enemy comes back, the barrel simply starts riderless.
    if (engine::Instance* made = FightSpawn(w, "enemyFisherman", x); made && made->is<Enemy>())
        HookToVehicle(static_cast<Enemy&>(*made), *this);
    // Made after hooking, because the box copies its owner from the barrel.
    VehicleKeepHitbox(*this, x + 40 * dir, y, true);
    w.onCollision<VehicleBarrel, Platform>(&BarrelTouchesPlatform);
}

void BarrelTouchesPlatform(VehicleBarrel& self, Platform& deck) {
    engine::World& w = self.world();
    if (++self.platformTouches == 1) {
        self.vSpeed = -5;
        // Steps back to the last position, out of the deck, before turning.
        self.x = self.xprevious;
        self.dir = -self.dir;
        ShowPow(self, deck.right, self.y);
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.1);
        return;
    }
    if (auto* rider = w.get<BodyCore>(self.owner)) {
        UnhookFromVehicle(*rider);
        RigKnockback(*rider, 0, -5);
        RigIdle(*rider);
        // Replaces the stun of 60 that UnhookFromVehicle gave.
        rider->stunTime = 30;
    }
    self.destroy();
}

void VehicleBarrel::onStep() {
    engine::World& w = world();
    auto* rider = w.get<BodyCore>(owner);
    if (rider) {
        rider->act = "vehicle";
        VehicleKeepHitbox(*this, x + 40 * dir, y, true);
        if (auto* box = w.get<WeaponHitbox>(hitbox)) {
            box->kbForce = 8;
            box->kbPlayer = true;
        }
        if (VehiclePastViewEdge(*this)) {
            dir = -dir;
            vSpeed = -5;
            PlaySoundAtGain(w, ChoosePunchSound(w), 0.1);
        }
    } else {
        // A riderless barrel no longer strikes.
        if (engine::Instance* box = w.get(hitbox)) box->destroy();
        if (VehicleRolledAway(*this)) {
            // Must be set before destroy(), as onDestroy reads it to skip the noise and splinters.
            quiet = true;
            destroy();
            return;
        }
    }
    // Turns against the angle's sign, so a barrel heading right spins clockwise, a quarter turn in
    // 18 steps.
    imageAngle -= 5 * dir;
    VehicleRoll(*this);
}

void VehicleBarrel::onDestroy() {
    Vehicle::onDestroy();
    if (quiet) return;
    engine::World& w = world();
    PlaySoundAtGain(w, "snd_break", 0.1);
    if (GameParticles* p = FindParticles(w)) PartRange(w, p->ps, x, y, p->woodParts, 60, 120, 6, 32);
}

void VehicleBarrel::onDraw() {
    drawSelf();
    auto* rider = world().get<BodyCore>(owner);
    if (!rider) return;
    // The rider's head sticks out of the rim and rolls round with the barrel: its centre 48 px
    // out, so its neck (the head picture's origin, 25 px under the centre) is inside.
    if (BodyHead* hd = RigHead(*rider)) {
        // At angle 0 the neck is 23 px straight above the barrel's centre; at -90 it is 23 px to
        // the right.
        const double a = imageAngle + 90;
        hd->x = x + engine::LengthdirX(48 - 25, a);
        hd->y = y + engine::LengthdirY(48 - 25, a);
        rider->hangle = imageAngle;
    }
    RigDrawHead(*rider);
    RigDrawHat(*rider);
}

}  // namespace game
