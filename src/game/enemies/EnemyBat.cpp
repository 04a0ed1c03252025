/*
 * Sets its height each step from a 64 px sine around ystart, and drifts sideways using only the
 * horizontal part of a 3 px move toward the pig.
 */
#include "game/enemies/EnemyBat.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/fighter/Player.h"

namespace game {

void EnemyBat::onStep() {
    ++step;
    y = ystart + 64 * std::sin(static_cast<double>(step) / 10);
    const Player* p = EnemyPig(*this);
    if (!p || engine::PointDistance(x, y, p->x, p->y) <= 32) return;
    const double a = engine::PointDirection(x, y, p->x, p->y);
    x += engine::LengthdirX(3, a);
}

}  // namespace game
