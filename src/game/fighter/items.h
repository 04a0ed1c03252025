#pragma once
// Items: the start-item table, and the operations of loose items between the pig and the
// enemies (sticking, popping out, dropping hats and held items).
#include "engine/core/world.h"

namespace game {

class Enemy;
class Item;
class Player;
class ProjectileAxe;

// Builds the item table (once, at the splash room's start).
void ItemsInit(engine::World& w);

// The stuck-sprite table (flying sprite -> the sprite a wolf wears) and its inverse (stuck
// sprite -> the flying sprite that pops out); -1 when the table has none.
int ProjectileStuckSprite(engine::World& w, int sprite);
int ProjectileUnstuckSprite(engine::World& w, int sprite);
// Run as the enemy an item hit: it wears the item's stuck sprite (never in family-safe mode,
// nor without a living pig).
void StickProjectile(Enemy& self, const Item& item);
// A flying item touching an enemy: the hit gate, then ProjectileHitsEnemy.
void ProjectileTouchesEnemy(ProjectileAxe& self, Enemy& enemy);
// An item that passed the hit gate meets an enemy.
void ProjectileHitsEnemy(ProjectileAxe& self, Enemy& enemy);
// The pig's touch with a flying item: a hit while the item is dangerous to it.
void PlayerTouchesItem(Player& self, ProjectileAxe& item);
// Knocks an enemy's hat off as an item (hats 0 to 3 of a sprite wolf).
void DropHat(Enemy& self);
// Lets the pig's held item go; false when it holds none.
bool DropProjectile(Player& self, bool makeCatchable);

}  // namespace game
