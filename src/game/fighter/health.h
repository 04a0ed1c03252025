#pragma once
// The fighter's health, the hits it takes, its death, the revive and the respawn.
#include "engine/core/instance.h"
#include "game/fighter/Player.h"

namespace game {

void SetHp(Player& fighter, int value);
// False when the new health is 0 or less.
bool ChangeHp(Player& fighter, int change);
// A hit on the fighter from `strike` (an enemy strike box, an item, a bomb, a rocket):
// one health whatever the strike's damage, then 25 frames of blinking invulnerability.
void PlayerTakesHit(Player& self, engine::Instance& strike);
void PlayerDies(Player& self);
// Whether the fight's end may offer the revive.
bool PlayerCanBeRevived(engine::World& w);
void PlayerRevive(Player& self);
// Puts a dead fighter back (volleyball).
void Respawn(Player& fighter, int health);

// Whether a rewarded video is ready to show (the ad network's cache).
bool PlayerRewardedVideoReady(engine::World& w);

}  // namespace game
