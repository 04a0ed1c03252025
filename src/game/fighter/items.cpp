#include "game/fighter/items.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/hits.h"
#include "game/fighter/Player.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/health.h"
#include "game/base/game.h"
#include "game/base/particles.h"

namespace game {

namespace {

struct StuckRow {
    const char* flying[2];
    const char* stuck;
    const char* popped;
};

constexpr StuckRow kStuckTable[] = {
    {{"sprite_weapon_pirate_sword", "sprite_scimitar_blade"}, "sprite_stuck_scimitar", "sprite_scimitar_blade"},
    {{"sprite_pogo", "sprite_pogo_blade"}, "sprite_stuck_pogo_blade", "sprite_pogo_blade"},
    {{"sprite_chainsaw", "sprite_chainsaw_blade"}, "sprite_stuck_chainsaw_blade", "sprite_chainsaw_blade"},
    {{"sprite_axe_new", nullptr}, "sprite_stuck_axe", "sprite_axe_new"},
};

std::string NameOf(engine::World& w, int sprite) {
    const engine::SpriteInfo* info = w.sprites().info(sprite);
    return info ? info->name : std::string();
}

}  // namespace

void ItemsInit(engine::World&) {}

int ProjectileStuckSprite(engine::World& w, int sprite) {
    const std::string name = NameOf(w, sprite);
    if (name.empty()) return -1;
    for (const StuckRow& row : kStuckTable)
        for (const char* f : row.flying)
            if (f && name == f) return w.sprites().find(row.stuck);
    return -1;
}

int ProjectileUnstuckSprite(engine::World& w, int sprite) {
    const std::string name = NameOf(w, sprite);
    if (name.empty()) return -1;
    for (const StuckRow& row : kStuckTable)
        if (name == row.stuck) return w.sprites().find(row.popped);
    return -1;
}

void StickProjectile(Enemy& self, const Item& item) {
    engine::World& w = self.world();
    const Player* pig = w.first<Player>();
    if (item.stuckSprite < 0 || !pig || pig->dead || FamilySafe(w)) return;
    self.stuckRad = 30;
    self.stuckAngle = engine::PointDirection(self.x, self.y, item.x, item.y);
    self.stuckXScale = item.imageXscale;
    self.stuckYScale = item.imageYscale;
    self.stuckProjectile = item.stuckSprite;
    const double wobble = w.random().random(10);
    self.stuckAngleFix = item.direction() == 180 ? -20 + wobble : 20 + wobble;
}

void ProjectileHitsEnemy(ProjectileAxe& self, Enemy& enemy) {
    const double d = self.direction();
    self.dir = (d > 90 && d < 270) ? -1 : 1;
    const bool straightUp = d == 90;
    if ((self.safe || self.catchable) && !enemy.dead && !straightUp) {
        self.safe = false;
        EnemyTakesHit(enemy, self);
        StickProjectile(enemy, self);
        if (self.bounce) {
            self.bounced = true;
            self.setDirection(90);
            self.setSpeed(10);
            self.catchable = false;
            self.ignorable = true;
        } else {
            self.destroy();
        }
        return;
    }
    auto* rat = enemy.is<EnemyWolfRat>() ? static_cast<EnemyWolfRat*>(&enemy) : nullptr;
    if (rat && (rat->hookedToPlayer || rat->thrown) && !self.bounced) {
        rat->hp -= 8;
        EnemyTakesHit(*rat, self);
        StickProjectile(*rat, self);
        self.destroy();
    }
}

void ProjectileTouchesEnemy(ProjectileAxe& self, Enemy& enemy) {
    if (self.inHand || !EnemyCanBeHitBy(enemy, self)) return;
    ProjectileHitsEnemy(self, enemy);
}

void PlayerTouchesItem(Player& self, ProjectileAxe& item) {
    if (item.ignorable || item.safe || item.catchable || item.inHand) return;
    if (item.thrower == self.handle()) return;
    if (item.targetTop && self.duck) return;
    PlayerTakesHit(self, item);
    item.destroy();
}

void DropHat(Enemy& self) {
    engine::World& w = self.world();
    // Rig wolves keep their hats on their heads; theirs fall with the rig.
    if (self.hat < 0) return;
    const double a = self.stuckAngle + self.imageAngle;
    const double hy = self.y - (self.stuckRad - 24) * std::sin(engine::DegToRad(a)) - 24;
    double hx = self.x;
    if (const Player* pig = w.first<Player>(); pig && std::abs(self.x - pig->x) < 144)
        hx = pig->x + 78 * (self.x < pig->x ? -1 : 1);
    ProjectileAxe& item = w.create<ProjectileAxe>(hx, hy);
    item.setDirection(90);
    item.setSpeed(11);
    item.inHand = false;
    item.throwable = true;
    item.bounce = true;
    item.catchable = true;
    if (self.hat <= 3) {
        item.sprite = w.sprites().find("sprite_hat_drops");
        item.imageIndex = self.hat;
    }
    self.hat = -1;
}

bool DropProjectile(Player& self, bool makeCatchable) {
    engine::World& w = self.world();
    auto* item = w.get<ProjectileAxe>(self.projectile);
    if (!self.hasProjectile || !item) return false;
    item->catchable = item->safe = makeCatchable;
    item->ignorable = item->forceIgnore = !makeCatchable;
    item->setDirection(90);
    item->setSpeed(10);
    item->imageAngle = 90;
    item->bounced = true;
    item->inHand = false;
    item->stuckSprite = ProjectileStuckSprite(w, item->sprite);
    self.stanceReset = 5;
    self.alarm[Player::kStanceAlarm] = 5;
    self.hasProjectile = false;
    self.projectile = engine::noone;
    return false;
}

}  // namespace game
