/*
 * Gives a new enemy its ground line and death depth, starts knockbacks, finds the pig an enemy
 * goes by, and switches all wolves between fighting and dancing. The dance and the revive mirror
 * each other through the act, the dance flag and the sprite, so a change to one usually needs its
 * counterpart in the other.
 */
#include "game/enemies/Enemy.h"

#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Camera.h"

namespace game {

void Enemy::onCreate() {
    Character::onCreate();
    engine::World& w = world();
    hp = 1;
    gY = G(w).groundPos;
    // Dead bodies fall behind the living fighters (in front of the ship's railing).
    const Camera* cam = FindCamera(w);
    // Worked out once from the depth at creation; a later change of depth does not carry over.
    deadDepth = depth + (cam ? cam->enemyDeathDepthFix : -1);
}

void RigKnockback(Enemy& self, double h, double v) {
    self.kb = true;
    self.kbSpeed = self.hSpeed = h;
    // The sign of h: -4 gives -1, and 0 gives no direction at all.
    self.kbDir = (h > 0) - (h < 0);
    self.vSpeed = v;
    if (self.y >= self.gY) self.y = self.gY;
    self.y += v;
}

Player* EnemyPig(Enemy& self) {
    engine::World& w = self.world();
    if (Player* p = w.get<Player>(self.pig)) return p;
    auto* p = static_cast<Player*>(w.nearest(self.x, self.y, engine::TypeOf<Player>()));
    // A failed search stores noone, so the next call searches again.
    self.pig = p ? p->handle() : engine::noone;
    return p;
}

void EnemiesRevive(engine::World& w) {
    for (BodyCore* core : w.all<BodyCore>()) RigIdle(*core);
    const int jumpy = w.sprites().find("sprite_wolf_jumpy"), basic = w.sprites().find("sprite_w_basic");
    for (Enemy* e : w.all<Enemy>()) e->dance = false;
    // Only live wolves still showing the dance sprite are changed, and only if both sprites were
    // found.
    for (EnemyWolf* wolf : w.all<EnemyWolf>())
        if (!wolf->dead && jumpy >= 0 && wolf->sprite == jumpy && basic >= 0) wolf->sprite = basic;
}

void EnemyVictoryDance(engine::World& w) {
    for (BodyCore* core : w.all<BodyCore>()) core->act = "dance";
    for (EnemyWolf* wolf : w.all<EnemyWolf>()) {
        DropHat(*wolf);
        if (wolf->depth == -30) wolf->depth = -11;
        wolf->stuckProjectile = -1;
        // The match is exact because rigs are EnemyWolf too; they dance through their act instead.
        const bool plain = wolf->isExactly(engine::TypeOf<EnemyWolf>());
        const auto* pogo = wolf->isExactly(engine::TypeOf<EnemyWolfPogo>()) ? static_cast<EnemyWolfPogo*>(wolf) : nullptr;
        // Dead wolves and those skipped here have already lost their hat and stuck projectile
        // above.
        if (wolf->dead || !(plain || (pogo && !pogo->onStick))) continue;
        wolf->dance = true;
        wolf->sprite = w.sprites().find("sprite_wolf_jumpy");
        wolf->imageSpeed = 0.1;
        wolf->x -= wolf->dir * (6 + static_cast<double>(w.random().irandom(12)));
    }
}

}  // namespace game
