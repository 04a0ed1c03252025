#pragma once
// Held weapons: where the pig's held item sits for each pose (four tables chosen by the
// item's picture), the swing, and a live weapon turning flying items back. Its hits on
// enemies are the enemies' (enemies/pig_meets.h).
#include "engine/core/world.h"

namespace game {

class Item;
class Player;
class ProjectileAxe;

// The four pose tables.
enum class PoseTable { Axe, Basket, Chainsaw, Pogo };

// One row of a pose table: the frames it takes, where the item goes from the pig (dx is
// mirrored by the facing), its turn, scale and depth, and whether it is a live weapon there.
struct PoseRow {
    double lo, hi;          // hi == lo: exactly that frame (the axe table: that whole frame)
    bool flipping;          // also taken while the pig flips
    double dx, dy, angle;
    bool ownAngle;          // keeps the item's own angle and scale
    bool addRotation;       // the pig's own rotation is added
    int scale;              // 1: the facing, -1: against it
    double depth;
    bool live;
    bool clearsHit;         // the pig's `hit` becomes false
};

// The table for a held item's picture, and the extra quarter turn some pictures take.
PoseTable PoseTableFor(engine::World& w, const Item& item, bool* quarterTurn = nullptr);
// The row of a table for the pig's frame now; null when the item is hidden on it.
const PoseRow* PoseRowFor(PoseTable table, double frame, bool flipping);

// Run as the pig: where the held item goes (px, py, pangle, pxscale, pdepth), and whether it
// is live there.
void SetProjectilePos(Player& self, double dx, double dy, double angle, int xscale, double depth, bool damaging);
// Run as the pig: places the held item by the pose table of its picture.
void FixProjectilePosition(Player& self);
// Run as the pig at a swing: the weapon goes live and leaves a trail.
void CreatePogoHitbox(Player& self);
// The swing of a held weapon toward vertDir (-1 up, 0 level, 1 down).
void PlayerSwingWeapon(Player& self, double vertDir);
// Run as the held weapon: turns a flying item back.
void WeaponHitsProjectile(ProjectileAxe& self, ProjectileAxe& item);

}  // namespace game
