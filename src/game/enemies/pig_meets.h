#pragma once
// Where the pig and its things meet the enemies: its strikes, the items it throws or kicks and
// the weapons it swings, hitting enemies and vehicles; the enemies' strikes, rockets and
// vehicles reaching the pig; a carried bomb hit by a thrown item. The fighter stands below
// the enemies and names none of them, so these collision routes are registered here, and what
// the fighter asks of the enemies at run time goes through the game's upward hooks.
namespace game {

class Enemy;
class EnemyStrike;
class EnemyWolf;
class Firework;
class Game;
class Player;
class PlayerStrike;
class PogoStick;
class PogoStickTrail;
class ProjectileAxe;
class ProjectileBomb;
class Vehicle;

// Registers the routes below and fills the enemies' upward hooks (the enemy type, the throw of
// a hooked enemy, the revive). The game's construction calls it once, before any instance.
void EnemyFightHooks(Game& g);

// A flying item touching an enemy, or a rig's head (which stands for its body): the hit
// gate, then ProjectileHitsEnemy.
void ProjectileTouchesEnemy(ProjectileAxe& self, Enemy& enemy);
// An item that passed the hit gate meets an enemy.
void ProjectileHitsEnemy(ProjectileAxe& self, Enemy& enemy);
// Run as the held weapon: one hit per swing on an enemy.
void WeaponHitsEnemy(ProjectileAxe& self, Enemy& enemy);
// A weapon item touching an enemy or a rig's head: the gate, then the held weapon's hit or,
// loose, the flying item's.
void PogoStickTouchesEnemy(PogoStick& self, Enemy& enemy);
// A live held weapon meeting a vehicle: one flying by itself is knocked away; a ridden one
// that shields its rider takes the blow.
void PogoStickTouchesVehicle(PogoStick& self, Vehicle& vehicle);
// A live swing's trail touching an enemy hits as its weapon does; a shield in the way takes
// it as the weapon's blow.
void TrailTouchesEnemy(PogoStickTrail& self, Enemy& enemy);
// A pig's strike touching a wolf: a rig through the gate, once per strike; a sprite wolf
// unless it is dead, latched on the pig, or was hit by the same strike code inside 10 frames.
void PlayerStrikeHitsWolf(PlayerStrike& strike, EnemyWolf& wolf);
// An enemy's strike reaches the pig.
void PlayerTouchesStrike(Player& self, EnemyStrike& strike);
// The pig's touches with a rocket and with a vehicle.
void PlayerTouchesRocket(Player& self, Firework& rocket);
void PlayerTouchesVehicle(Player& self, Vehicle& vehicle);
// A carried bomb touched by something the pig threw: it and its carrier go.
void BombTouchesItem(ProjectileBomb& self, ProjectileAxe& other);

}  // namespace game
