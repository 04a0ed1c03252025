/*
 * Emits one puff per alarm, then moves, adjusts the particle count and rearms until the set number
 * is made. Without a particle holder the row still walks and ends.
 */
#include "game/base/DustLine.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/particles.h"

namespace game {

void DustLine::onCreate() {
    visible = false;
    if (const GameParticles* p = FindParticles(world())) system = p->ps;
    alarm[kPuffAlarm] = 1;
}

void DustLine::onAlarm(int index) {
    if (index != kPuffAlarm) return;
    if (GameParticles* p = FindParticles(world())) {
        // The direction belongs to the particle type, not this row, so it is set again before each
        // puff.
        if (engine::ParticleType* t = p->manager.type(p->dust)) t->setDirection(minAngle, maxAngle, 0, 0);
        p->manager.create(system, x, y, p->dust, partCount);
    }
    x += engine::LengthdirX(dist, direction());
    y += engine::LengthdirY(dist, direction()) + yChange;
    partCount += partChange;
    if (++puffs >= times) {
        destroy();
        return;
    }
    // A delay of 0 would never fire again and leave the row standing for good.
    alarm[kPuffAlarm] = std::max(1, delay);
}

}  // namespace game
