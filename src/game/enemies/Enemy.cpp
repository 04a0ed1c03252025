#include "game/enemies/Enemy.h"

#include "game/game.h"

namespace game {

void Enemy::onCreate() {
    Character::onCreate();
    gY = G(world()).groundPos;
}

void RigKnockback(Enemy& self, double h, double v) {
    self.kb = true;
    self.kbSpeed = self.hSpeed = h;
    self.kbDir = (h > 0) - (h < 0);
    self.vSpeed = v;
    if (self.y >= self.gY) self.y = self.gY;
    self.y += v;
}

}  // namespace game
