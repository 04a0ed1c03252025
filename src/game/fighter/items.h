#pragma once
// Items: the start-item table, and the pig's operations on loose items (catching, kicking,
// throwing, held items and weapons, the stuck-sprite table, and breaking a worn-out weapon).
// What items do to enemies (hits, sticking, dropped hats and weapons) is the enemies' own.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace game {

class Item;
class MenuItem;
class Player;
class PlayerStrike;
class ProjectileAxe;

// One start item of the item choice.
struct ItemRecord {
    std::string id, title, type, access;
    int image = -1;   // its menu picture, -1 for none
    int index = 0;    // the frame of its menu picture
    engine::TypeRef object = nullptr;  // ItemMelee for "melee", ItemThrowable otherwise
};

// Whether the sprite is one of the named pictures.
bool SpriteIsOneOf(engine::World& w, int sprite, std::initializer_list<const char*> names);

// Builds the item table (once, at the splash room's start).
void ItemsInit(engine::World& w);
// Appends a record to the table and returns it.
const ItemRecord& ItemCreate(engine::World& w, const std::string& id, const std::string& title, const std::string& type,
                             const std::string& access, int image, int index);
// The record of that id, or null.
const ItemRecord* ItemGetById(engine::World& w, const std::string& id);
const std::vector<ItemRecord>& Items(engine::World& w);
// One image option per record of the table on the menu item being built (id, title, the id
// as its value, the frame of `item_select_buttons`).
void ItemsCreateMenuOptions(MenuItem& item);
// Run as the pig: puts the start item in its hand ("none" empties it); false for no record.
bool PlayerEquipItem(Player& self, const ItemRecord* record);
// Run as the pig: a held item of `type` (the pogo stick by default), owned and thrown by it.
Item& PlayerEquipOld(Player& self, engine::TypeRef type = nullptr);

// The stuck-sprite table (flying sprite -> the sprite a wolf wears) and its inverse (stuck
// sprite -> the flying sprite that pops out); -1 when the table has none.
int ProjectileStuckSprite(engine::World& w, int sprite);
int ProjectileUnstuckSprite(engine::World& w, int sprite);
// The pig's touch with a flying item: a hit while the item is dangerous to it (a ball is
// pushed back and pops up instead of vanishing).
void PlayerTouchesItem(Player& self, ProjectileAxe& item);
// A pig's strike meeting an item: a kick, an uppercut or a catch; false when nothing happens.
// Without a player the first pig stands in.
bool PlayerHitsProjectile(Player* player, PlayerStrike& strike, Item& item);
// The strike's collision with an item.
void PlayerStrikeTouchesItem(PlayerStrike& strike, Item& item);
// Run as the pig before any plain strike: throws the held item, or swings a held weapon
// toward vertDir (queued behind the turn when the pig turns: `queueStrike` false); false
// when it holds nothing.
bool StrikeWithProjectile(Player& self, bool queueStrike = false, int vertDir = 0);
// Fits a caught item for the hand.
void ProjectileSetup(Item& item);
// A held item whose holder let go without throwing it: it drops where it is.
void ItemFallFromHand(Item& item);
// Lets the pig's held item go; false, also when it holds none.
bool DropProjectile(Player& self, bool makeCatchable);
// Run as a held weapon: its break comes two frames later.
void ProjectileShouldBreak(Item& self);
// Run as the worn-out held weapon: the head flies off and the handle stays in the hand;
// true when it broke into pieces.
bool ProjectileBreak(Item& self);

}  // namespace game
