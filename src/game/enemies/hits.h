#pragma once
// The hit handling of the enemies: the gate that decides whether a blow may hurt an enemy,
// the sprite wolves' and the rigs' hit rules with their damage and the knockback rows they
// share, the kill and its statistics, beheading, gibs, the per-kind kill count, and what a
// hit leaves on and off an enemy (a stuck item, a knocked-off hat, a dropped weapon).
#include "engine/core/instance.h"

namespace game {

class Attack;
class Enemy;

// Whether the strike may hurt the enemy (refusals in a fixed order; the first one wins).
bool EnemyCanBeHitBy(const Enemy& enemy, const Attack& strike);
// Run as the enemy hit. `strike` is a blow of any kind: a pig's strike, an item, a
// thrown rat (code 600), or an enemy strike that a clinging rat takes for the pig.
// A rig forwards to EnemyTakesCoreHit.
void EnemyTakesHit(Enemy& self, engine::Instance& strike);
// The rig's rule: the gated blow on a rig's core or head (damage, knockback, the kill).
void EnemyTakesCoreHit(Enemy& self, engine::Instance& strike, bool headHit = false);
// Knocks the enemy back by a held weapon's or a vehicle's blow (its swing's sense, power
// and length); false when the enemy is past caring (a dead one already knocked).
bool EnemyKnockback(Enemy& self, const Attack& strike);
// The pig's strike meets a rig's body or head: it lands once per strike, through the gate.
class BodyCore;
class PlayerStrike;
void PlayerStrikeHitsRig(PlayerStrike& strike, BodyCore& rig, bool head);
// Pops the enemy's head off toward 0, 90 or 180 degrees.
void EnemyPopHead(Enemy& self, double direction);
// Blows the enemy into gibs (nothing in family-safe mode).
void EnemyExplode(Enemy& self);
// Counts a kill of the enemy's kind.
void EnemyWasKilled(Enemy& self);
// Run as the enemy an item hit: it wears the item's stuck sprite (never in family-safe mode,
// nor without a living pig).
class Item;
void StickProjectile(Enemy& self, const Item& item);
// Knocks an enemy's hat off as an item.
void DropHat(Enemy& self);
// Run as a dead rig wolf: its second hand's weapon falls as a loose weapon item, toward
// the strike's side of the pig.
void DropWeapon(BodyCore& self, const engine::Instance& strike);

// What the hit rules read of a blow, whatever its type.
struct StrikeInfo {
    int idx = -1;
    int dir = 1;
    int dmg = 1;
    double x = 0, y = 0;
    bool isExplosive = false;
    int sprite = -1, frame = 0;
    engine::Handle lastOwner;  // an item's last holder
    bool isHead = false, isFirework = false;
};
StrikeInfo StrikeInfoOf(const engine::Instance& strike);

}  // namespace game
