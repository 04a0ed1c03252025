/*
 * Places the pig's held item for each pose, swings it as a weapon and lets it turn flying items
 * back. FixProjectilePosition picks a table by the item's picture, finds the row for the pig's
 * frame, writes the result to the pig's p-fields and copies it to the item. The row also decides
 * damageEnemy; a swing places the weapon first and then forces that flag on. WeaponHitsProjectile
 * acts only while the flag is set, so the tables govern where a weapon can deflect as well as
 * where it is drawn.
 */
#include "game/fighter/weapons.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/math.h"
#include "game/base/Config.h"
#include "game/base/PowRipple.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/fighter/Item.h"
#include "game/fighter/Player.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/items.h"
#include "game/fighter/strikes.h"
#include "game/progress/progress.h"

namespace game {

namespace {

constexpr int kSwingFrames = 8;

// Rows: frames lo..hi, flipping, dx, dy, angle, own angle, + pig's rotation, scale, depth, live, clears hit.
constexpr PoseRow kAxeRows[] = {
    {10, 10, false, 40, -48, 0, true, false, 1, -9, false, false},
    {3, 3, false, 50, -20, 0, true, false, 1, -9, false, false},
    {29, 29, false, 32, 24, 5, false, false, 1, -11, false, false},
    {19, 19, false, 32, 32, 5, false, false, 1, -11, false, false},
    {18, 18, false, 24, -48, 150, false, false, 1, -11, false, false},
    {12, 12, false, 12, 48, 190, false, false, 1, -11, false, false},
    {13, 13, false, -6, 8, 40, false, true, 1, -11, false, false},
    {16, 16, false, -6, 8, 40, false, true, 1, -11, false, false},
    {28, 28, false, -6, 8, 40, false, true, 1, -11, false, false},
    {34, 34, false, -12, 6, 45, false, true, 1, -11, true, false},
    {26, 26, false, 54, 40, 5, false, false, 1, -9, true, false},
    {24, 24, false, 36, 10, -5, false, false, 1, -9, true, false},
    {25, 25, false, 32, -42, 205, false, false, -1, -9, true, false},
    {17, 17, false, -48, 8, 110, false, false, 1, -11, false, false},
    {6, 6, false, 40, 16, 65, false, false, -1, -11, false, false},
    {7, 7, false, 40, 16, 65, false, false, -1, -11, false, false},
    {8, 8, false, 48, 0, 95, false, false, -1, -11, false, false},
    {9, 9, false, 48, 0, 95, false, false, -1, -11, false, false},
};

// Row order matters. While the pig flips, the flipping row takes every frame not matched by a row
// above it: frame 26 gets the flip placement, but frame 13 keeps its own. The two ranges at the
// end meet at 8, which belongs to the second.
constexpr PoseRow kBasketRows[] = {
    {3, 3, false, 60, -12, 5, false, false, 1, -9, false, true},
    {29, 29, false, 32, 24, 5, false, false, 1, -9, false, false},
    {19, 19, false, 64, 24, 30, false, false, 1, -11, false, false},
    {18, 18, false, 10, -64, 150, false, false, 1, -9, false, false},
    {12, 12, false, -16, 48, 100, false, false, 1, -11, false, false},
    {13, 13, false, 24, 0, 55, false, true, 1, -9, false, false},
    {16, 16, false, 24, 0, 55, false, true, 1, -9, false, false},
    {28, 28, false, 24, 0, 55, false, true, 1, -9, false, false},
    {34, 34, true, 0, 0, 55, false, true, 1, -9, true, false},
    {26, 26, false, 100, 48, 5, false, false, 1, -9, true, false},
    {24, 24, false, 58, 8, 5, false, false, 1, 1, true, false},
    {25, 25, false, 58, -42, 205, false, false, -1, 1, true, false},
    {17, 17, false, 60, -12, 5, false, false, 1, -11, false, true},
    {5, 5, false, 60, -12, 5, false, false, 1, -11, false, true},
    {6, 8, false, 40, 16, 65, false, false, -1, -9, false, false},
    {8, 10, false, 48, 0, 95, false, false, -1, -9, false, false},
};

// Frames without a row, such as 3, hide the item unless the pig is flipping.
constexpr PoseRow kChainsawRows[] = {
    {29, 29, false, 32, 24, 5, false, false, 1, -11, false, false},
    {19, 19, false, 48, 24, 10, false, false, 1, -11, false, false},
    {18, 18, false, 20, -48, 150, false, false, 1, -11, false, false},
    {12, 12, false, 36, 48, 10, false, false, -1, -11, false, false},
    {13, 13, false, 48, 0, -105, false, false, 1, -11, false, false},
    {16, 16, false, 48, 0, -105, false, false, 1, -11, false, false},
    {28, 28, false, 48, 0, -105, false, false, 1, -11, false, false},
    {34, 34, true, 12, 12, -125, false, true, 1, -11, true, false},
    {26, 26, false, 60, 40, 5, false, false, 1, -9, true, false},
    {24, 24, false, 36, 8, 5, false, false, 1, -9, true, false},
    {25, 25, false, 24, -36, 210, false, false, -1, -9, true, false},
    {17, 17, false, -50, 16, -20, false, false, 1, -11, false, true},
    {6, 8, false, 36, 16, 70, false, false, -1, -11, false, false},
    {8, 10, false, 36, 0, 100, false, false, -1, -11, false, false},
};

// Also used for melee items whose picture is in no list of PoseTableFor, so a change here moves
// those too.
constexpr PoseRow kPogoRows[] = {
    {29, 29, false, 32, 24, 5, false, false, 1, -11, false, false},
    {19, 19, false, 48, 24, 10, false, false, 1, -11, false, false},
    {18, 18, false, 10, -64, 150, false, false, 1, -11, false, false},
    {12, 12, false, -16, 48, 190, false, false, 1, -11, false, false},
    {13, 13, false, 24, 0, 55, false, true, 1, -11, false, false},
    {16, 16, false, 24, 0, 55, false, true, 1, -11, false, false},
    {28, 28, false, 24, 0, 55, false, true, 1, -11, false, false},
    {34, 34, true, 0, 0, 55, false, true, 1, -11, true, false},
    {26, 26, false, 100, 48, 5, false, false, 1, -11, true, false},
    {24, 24, false, 58, 8, 5, false, false, 1, -9, true, false},
    {25, 25, false, 58, -42, 205, false, false, -1, -9, true, false},
    {17, 17, false, -50, 0, 100, false, false, 1, -11, false, true},
    {6, 8, false, 40, 16, 65, false, false, -1, -11, false, false},
    {8, 10, false, 48, 0, 95, false, false, -1, -11, false, false},
};

template <std::size_t N>
const PoseRow* Find(const PoseRow (&rows)[N], double frame, bool flipping, bool wholeFrame) {
    // A row with hi equal to lo needs an exact match. Frame 13.5 finds row 13 when whole frames
    // are asked for, and otherwise none, while a range such as 6 to 8 also takes the fractions
    // between.
    const double f = wholeFrame ? std::floor(frame) : frame;
    for (const PoseRow& r : rows) {
        if (r.flipping && flipping) return &r;
        if (r.hi == r.lo ? f == r.lo : (f >= r.lo && f < r.hi)) return &r;
    }
    return nullptr;
}

}  // namespace

PoseTable PoseTableFor(engine::World& w, const Item& item, bool* quarterTurn) {
    // Written first, so that each early return below leaves the caller a defined answer; the
    // pointer may be null.
    if (quarterTurn) *quarterTurn = false;
    const int s = item.sprite;
    if (SpriteIsOneOf(w, s, {"sprite_chainsaw", "sprite_chainsaw_swingable", "sprite_weapon_pirate_sword",
                        "sprite_scimitar_handle", "sprite_weapon_telescope"}))
        return PoseTable::Chainsaw;
    if (SpriteIsOneOf(w, s, {"sprite_pogo"})) return PoseTable::Pogo;
    if (SpriteIsOneOf(w, s, {"sprite_rig_basket", "sprite_weapon_purse", "sprite_broken_skate1", "sprite_broken_skate2",
                        "sprite_hat_drops"}))
        return PoseTable::Basket;
    if (SpriteIsOneOf(w, s, {"sprite_weapon_fish", "sprite_rig_axe", "sprite_axe_new", "sprite_weapon_baton",
                        "sprite_weapon_stick", "sprite_bomb"}))
        return PoseTable::Axe;
    // These pictures are named so that the melee test below can't claim them: even as melee items
    // they take the basket table with the quarter turn.
    const bool turned = SpriteIsOneOf(w, s, {"sprite_chainsaw_handle", "sprite_axe_head", "sprite_chainsaw_blade",
                                        "sprite_axe_handle", "sprite_scimitar_blade", "sprite_rig_ball",
                                        "sprite_rig_pokeball"});
    if (!turned && item.type == "melee") return PoseTable::Pogo;
    // Pieces, balls and anything else sit as a basket does, a quarter turn further.
    if (quarterTurn) *quarterTurn = true;
    return PoseTable::Basket;
}

const PoseRow* PoseRowFor(PoseTable table, double frame, bool flipping) {
    switch (table) {
        // The axe table has no flipping row, so during a flip it still goes by the frame alone,
        // and a frame it doesn't list hides the item.
        case PoseTable::Axe: return Find(kAxeRows, frame, false, true);
        case PoseTable::Basket: return Find(kBasketRows, frame, flipping, false);
        case PoseTable::Chainsaw: return Find(kChainsawRows, frame, flipping, false);
        case PoseTable::Pogo: return Find(kPogoRows, frame, flipping, false);
    }
    return nullptr;
}

void SetProjectilePos(Player& self, double dx, double dy, double angle, int xscale, double depth, bool damaging) {
    // Only the pig's fields change here, apart from the item's damageEnemy; FixProjectilePosition
    // moves the item itself afterwards.
    self.px = self.x + dx;
    self.py = self.y + dy;
    self.pangle = angle;
    self.pxscale = xscale;
    self.pdepth = depth;
    if (auto* item = self.world().get<Item>(self.projectile)) item->damageEnemy = damaging;
}

void FixProjectilePosition(Player& self) {
    engine::World& w = self.world();
    auto* item = w.get<Item>(self.projectile);
    if (!item) return;
    bool quarterTurn = false;
    const PoseTable table = PoseTableFor(w, *item, &quarterTurn);
    const int dir = self.dir < 0 ? -1 : 1;
    // Every table starts at the pig, unturned, and shows the item.
    SetProjectilePos(self, 0, 0, 0, 1, -11, false);
    item->visible = true;
    const PoseRow* row = PoseRowFor(table, self.imageIndex, self.flip);
    if (!row) {
        // The hidden item still goes to the pig's own position, with damageEnemy off from the
        // reset above.
        item->visible = false;
    } else {
        // Facing mirrors the row's angle, but the pig's own rotation is added as it is. Basket row
        // 18 for a pig at (300, 200) facing left gives position (290, 136), angle -150 and scale
        // -1.
        const double angle = row->ownAngle ? item->imageAngle
                                           : row->angle * dir + (row->addRotation ? self.imageAngle : 0);
        const int xscale = row->ownAngle ? (item->imageXscale < 0 ? -1 : 1) : row->scale * dir;
        SetProjectilePos(self, row->dx * dir, row->dy, angle, xscale, row->depth, row->live);
        if (row->clearsHit) self.hit = false;
    }
    // The quarter turn comes only with the basket table, none of whose rows keeps the item's own
    // angle. With such a row the turn would be read back from the item and grow by 90 at every
    // call.
    if (quarterTurn) self.pangle += 90 * dir;
    item->x = self.px;
    item->y = self.py;
    item->imageXscale = self.pxscale;
    item->imageAngle = self.pangle;
    item->depth = self.pdepth;
}

void CreatePogoHitbox(Player& self) {
    engine::World& w = self.world();
    // Has to run first: it refreshes px and py for the trail and sets damageEnemy from the pose
    // row, which would undo the flag set below.
    FixProjectilePosition(self);
    auto* weapon = w.get<Item>(self.projectile);
    if (!weapon) return;
    weapon->damageEnemy = true;
    PogoStickTrail& trail = w.create<PogoStickTrail>(self.px, self.py);
    trail.projectile = weapon->handle();
    trail.idx = weapon->idx;
}

void PlayerSwingWeapon(Player& self, double vertDir) {
    engine::World& w = self.world();
    auto* weapon = w.get<Item>(self.projectile);
    // Both the item and hasProjectile are needed; without either, the pose and the counters stay
    // as they are.
    if (!weapon || !self.hasProjectile) return;
    const int v = vertDir < 0 ? kStrikeUp : vertDir > 0 ? kStrikeDown : kStrikeLevel;
    // Ducking wins over the direction, so an upward swing from a duck is still the low one. The
    // pose must be set before CreatePogoHitbox, which places the weapon by it.
    self.imageIndex = (self.duck || v == kStrikeDown) ? pose::kSwingLow : v == kStrikeUp ? pose::kSwingHigh
                                                                                        : pose::kSwingLevel;
    ++weapon->strikes;
    // Each swing is a blow of its own: a shield that took the last one takes this one too.
    weapon->strikeid = NextStrikeId(w);
    weapon->striketime = 0;
    weapon->vdir = v;
    PlaySoundAtGain(w, "sound_strike2", w.random().choose({0.07, 0.06}));
    PlaySoundAtGain(w, "snd_fu", 0.2);
    // PlayerDoStrike reads the same step, so its own strike sound stays silent for the six steps
    // after a swing.
    self.lastSoundStep = self.step;
    // The swing pose ends before a hit wolf forgets the swing, so one swing lands once.
    self.alarm[Player::kStanceAlarm] = kSwingFrames;
    CreatePogoHitbox(self);
}

void WeaponHitsProjectile(ProjectileAxe& self, ProjectileAxe& item) {
    engine::World& w = self.world();
    // The end of this method sets reflected and clears canBeReflected, so a weapon that overlaps
    // the item for several frames turns it once and wears by one use.
    if (!self.inHand || !self.damageEnemy || item.reflected || !item.canBeReflected) return;
    Player* owner = w.get<Player>(self.owner);
    if (!owner) return;
    const int facing = owner->dir < 0 ? -1 : 1;
    // Items behind the pig are turned too if within 96, or at any distance during a flip. With the
    // owner at 300 facing left, an item at 420 is 120 behind and is ignored, while one at 380 is
    // turned.
    const bool behind = (item.x - owner->x) * facing < 0;
    if (behind && std::abs(item.x - owner->x) > 96 && !owner->flip) return;
    PowRipple& ripple = w.create<PowRipple>(item.x, item.y);
    ripple.scale = 0.1;
    ripple.scaleMax = 0.9;
    ShowPow(item, item.x, item.y);
    if (item.isHead) {
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
    } else {
        // The sparks are optional: without the particle object the sound still plays and the item
        // is still turned.
        if (GameParticles* p = FindParticles(w)) {
            if (engine::ParticleType* t = p->manager.type(p->sparks)) t->setDirection(0, 360, 0, 0);
            p->manager.create(p->ps, item.x, item.y, p->sparks, 16);
        }
        PlaySoundAtGain(w, "snd_swords", 0.2);
    }
    // A turned-back item wears the weapon as a hit does.
    --self.uses;
    // The last use still turns the item back: uses goes from 1 to 0, the break is put off, and the
    // rest of the method runs.
    if (self.uses <= 0) ProjectileShouldBreak(self);
    RunStatIncrease(w, "stat_deflected");
    // The item now counts as the pig's own throw, under both owner and thrower.
    item.owner = item.thrower = owner->handle();
    // PlayerCanCatch refuses items marked `safe`, so outside WolfBall the pig can't catch what it
    // has just turned back, and such an item blocks other catches while it is within 96.
    item.safe = Cfg(w).choice.game != Mode::WolfBall;
    item.bounced = false;
    item.reflected = true;
    item.canBeReflected = false;
    item.passedPlayer = item.damageEnemy = true;
    // The old course is dropped: the item leaves level at speed 16 toward the owner's facing,
    // whichever side it came from.
    item.setDirection(facing == 1 ? 0 : 180);
    item.dir = facing;
    item.setSpeed(16);
    if (SpriteIsOneOf(w, self.sprite, {"sprite_pogo", "sprite_chainsaw", "sprite_chainsaw_swingable"})) {
        item.bounce = true;
        // Gives 45 when the item flies right and 135 when it flies left, the same slant mirrored;
        // dir must already hold the new facing.
        item.bounceDir = 90 - 45 * item.dir;
    }
}

}  // namespace game
