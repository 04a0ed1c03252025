// The rig's hit road beyond its knockback rows: the held-weapon knockback, one landing per
// strike through body and head, a thrown axe meeting the rig through its head, the kill with
// its beheading, gibs and statistics.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyHead.h"
#include "game/enemies/WolfParts.h"
#include "game/enemies/hits.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/items.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

// Hits rig-built wolves with held weapons, plain blows, thrown axes and explosive strikes, and
// checks the knockback, the hit points and what a kill leaves behind. Some tests call
// EnemyKnockback directly and read the result at once; the others place a strike or an axe on the
// rig and let a step find the collision through the body or the head. Both parts feed one hp on
// the body. Kills are then read from dead, beheaded, the loose heads and gibs in the room and the
// statistics, so loose objects are cleared between rows.
class RigHitTest : public EnemyTest {
protected:
    // A police wolf standing 200 px right of the pig, its act script stopped.
    BodyCore& standingRig(int hp = 6) {
        BodyCore& b = spawn<BodyCore>("policeWolf", 1500);
        b.x = pig->x + 200;
        t->step(1);
        // With the script and the speed stopped, the rig stays where it was put, and later changes
        // to its position or speed come from the blow. The hit points are set last so that they
        // replace the kind's own.
        b.actScript = "none";
        b.hSpeed = 0;
        EXPECT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the rig's landing"));
        b.hp = hp;
        return b;
    }
};

}  // namespace

// The vertical sense of the swing picks the base lift and push, the two powers scale them, and a
// long swing weakens them down to a floor. The random part of the push is why kbSpeed is checked
// as a range.
TEST_F(RigHitTest, AHeldWeaponsKnockbackLiftsAndPushesBySwing) {
    struct Case {
        const char* what;
        int vdir;
        double powerv, powerh, stun;
        int striketime;
        bool dead;
        double vSpeed;         // set before the y -= 5
        double pushLow;        // kbSpeed lies in [pushLow, pushLow + 2] for dir 1
        int stunTime;
        double kbAngle;        // 0: unchanged from the 0 it starts at
    };
    // An upward swing lifts 3 per unit of powerv, so 2 gives -6. A striketime of 6 leaves 0.6 of
    // that, -3.6, and 40 stops at the floor of 0.3, -1.8. The push follows with 3, 1.8 and 0.9.
    const Case cases[] = {
        {"level", 0, 1, 1, 1, 0, false, -3, 7, 5, 0},
        {"downward", 1, 1, 1, 2, 0, false, -3, 5, 30, 0},
        {"upward, strong", -1, 4, 1, 1, 0, false, -12, 3, 5, -7},
        {"upward, long swing", -1, 2, 1, 1, 6, false, -3.6, 1.8, 5, 0},
        {"upward, very long swing floors", -1, 2, 1, 1, 40, false, -1.8, 0.9, 5, 0},
        {"level, long swing floors", 0, 1, 2, 1, 40, false, -3, 1.4, 5, 0},
        {"level on the dead", 0, 1, 1, 1, 0, true, -3, 6, 5, 0},
        {"upward on the dead", -1, 2, 1, 1, 0, true, -6.6, 2, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyCore& b = standingRig();
        b.dead = c.dead;
        b.kbAngle = 0;
        // Made far outside the fight so that it cannot collide with the rig; only the direct call
        // below applies it, and exactly once.
        PlayerStrike& s = w().create<PlayerStrike>(-500, -500);
        s.dir = 1;
        s.vdir = c.vdir;
        s.powerv = c.powerv;
        s.powerh = c.powerh;
        s.stun = c.stun;
        s.striketime = c.striketime;
        const double y0 = b.y;
        ASSERT_TRUE(EnemyKnockback(b, s));
        EXPECT_NEAR(b.vSpeed, c.vSpeed, 1e-9);
        // The rig is raised 5 px at once, in addition to the speed it gets.
        EXPECT_DOUBLE_EQ(b.y, y0 - 5);
        EXPECT_GE(b.kbSpeed, c.pushLow - 1e-9);
        EXPECT_LE(b.kbSpeed, c.pushLow + 2 + 1e-9);
        EXPECT_DOUBLE_EQ(b.hSpeed, b.kbSpeed);
        EXPECT_EQ(b.kbDir, 1);
        EXPECT_EQ(b.stunTime, c.stunTime);
        EXPECT_DOUBLE_EQ(b.kbAngle, c.kbAngle);
        EXPECT_TRUE(b.kb && b.hit && b.stun);
        EXPECT_EQ(b.ignorable, c.dead);
        // A dead rig knocked once is left alone after.
        if (c.dead) { EXPECT_FALSE(EnemyKnockback(b, s)); }
        s.destroy();
        b.destroy();
        t->step(1);
    }
}

// Rigs count upward speed as negative, sprite wolves as positive. The same upward swing with
// powerv 2 that means -6 for a rig is therefore 6 here, while the sideways sign still follows the
// strike's dir.
TEST_F(RigHitTest, ASpriteWolfTakesTheSameKnockbackLiftInItsOwnSense) {
    EnemyWolf& wolf = spawn("basicWolf", 1500);
    wolf.x = pig->x + 200;
    PlayerStrike& s = w().create<PlayerStrike>(-500, -500);
    s.dir = -1;
    s.vdir = -1;
    s.powerv = 2;
    ASSERT_TRUE(EnemyKnockback(wolf, s));
    EXPECT_DOUBLE_EQ(wolf.vSpeed, 6);  // up, as a sprite wolf counts it
    EXPECT_EQ(wolf.kbDir, -1);
    EXPECT_LT(wolf.kbSpeed, 0);
}

TEST_F(RigHitTest, AStrikeLandsOnceThroughBodyAndHeadAndTheHeadAloneIsEnough) {
    BodyCore& b = standingRig();
    BodyHead* head = RigHead(b);
    ASSERT_NE(head, nullptr);
    // One strike with hits to spare over both body and head.
    PlayerStrike& both = strikeAt(b, 1);
    // With three hits allowed, the strike's own limit cannot be what stops a second loss. The rig
    // has to remember that this strike has already landed, whether it came through the body or the
    // head.
    both.maxHits = 3;
    both.y = (b.y + head->y) / 2;
    // Both overlaps are required first, or a single lost point would prove nothing about the pair.
    ASSERT_TRUE(w().placeMeeting(both, both.x, both.y, engine::TypeOf<BodyCore>()));
    ASSERT_TRUE(w().placeMeeting(both, both.x, both.y, engine::TypeOf<BodyHead>()));
    t->step(3);
    // Six less one, after three steps of lasting overlap.
    EXPECT_EQ(b.hp, 5);
    // The strike still has hits to spare, so it is removed before the rig is free to be hit again.
    both.destroy();
    ASSERT_TRUE(stepUntil([&] { return b.act == "stun"; }, 120, "the landing"));
    ASSERT_TRUE(stepUntil([&] { return b.act != "stun"; }, 120, "the end of the stun"));
    // A strike that meets only the head still hits.
    PlayerStrike& top = strikeAt(b, 1);
    top.imageXscale = top.imageYscale = 0.25;  // a small box over the skull
    top.x = head->x;
    top.y = head->y - 40;
    // Shows that the small box misses the body, so the point lost below can have come only through
    // the head.
    ASSERT_FALSE(w().placeMeeting(top, top.x, top.y, engine::TypeOf<BodyCore>()));
    ASSERT_TRUE(w().placeMeeting(top, top.x, top.y, engine::TypeOf<BodyHead>()));
    t->step(1);
    EXPECT_EQ(b.hp, 4);
}

TEST_F(RigHitTest, AThrownAxeMeetsTheRigThroughItsHeadAsThroughItsBody) {
    struct Case {
        const char* what;
        double above;  // of the axe over the head's origin; 0 leaves it where the pig throws
        bool skullOnly, hits;
    };
    // The spinning axe reaches up to 68 px from its origin: 100 px over the head it meets
    // the skull and never the body below it; 200 px over, nothing.
    const Case cases[] = {
        {"from the pig's hand", 0, false, true},
        {"through the skull, over the body", 100, true, true},
        {"over the head", 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyCore& b = standingRig();
        b.x = pig->x + 160;
        t->step(1);
        BodyHead* head = RigHead(b);
        ASSERT_NE(head, nullptr);
        // The pig throws a cleaver it holds.
        auto& held = w().create<ProjectileAxe>(pig->x, pig->y);
        held.sprite = w().sprites().find("sprite_axe_new");
        held.owner = held.thrower = pig->handle();
        held.inHand = true;
        ProjectileSetup(held);
        pig->hasProjectile = true;
        pig->projectile = held.handle();
        pig->dir = pig->strikeDir = 1;
        ASSERT_TRUE(StrikeWithProjectile(*pig));
        ProjectileAxe* axe = nullptr;
        // The throw reports just whether it worked, so the flying axe is searched for: the pig's
        // own and no longer in the hand.
        for (ProjectileAxe* a : w().all<ProjectileAxe>())
            if (a->thrower == pig->handle() && !a->inHand) axe = a;
        ASSERT_NE(axe, nullptr);
        if (c.above > 0) axe->y = head->y - c.above;
        const engine::Handle ah = axe->handle();
        const int hp = b.hp;
        bool metHead = false;
        // Ends when the axe is gone, when it is 100 px past the rig, or after 60 steps, so a miss
        // finishes as surely as a hit.
        for (int i = 0; i < 60 && w().exists(ah) && axe->x < b.x + 100; ++i) {
            // Checked again before each step, because a single touch of the body on the way would
            // let the hit count without the skull.
            if (c.skullOnly) {
                ASSERT_FALSE(w().placeMeeting(*axe, axe->x, axe->y, engine::TypeOf<BodyCore>()));
            }
            metHead = metHead || w().placeMeeting(*axe, axe->x, axe->y, engine::TypeOf<BodyHead>());
            t->step(1);
        }
        EXPECT_EQ(b.hp < hp, c.hits);
        EXPECT_EQ(w().exists(ah), !c.hits) << "a cleaver that hits sticks in and goes";
        if (c.hits) {
            EXPECT_EQ(b.stuckProjectile, w().sprites().find("sprite_stuck_axe"));
        } else {
            EXPECT_FALSE(metHead);
        }
        b.destroy();
        clearLoose();
        t->step(2);
    }
}

// With one hit point left, any blow kills, and the strike code, the explosive flag and the
// family-safe setting decide what the death looks like. Family-safe suppresses the loose head and
// the gibs but not the kill or its count.
TEST_F(RigHitTest, TheKillBeheadsOrBlowsUpARigWithItsHatAndCountsByStrikeCode) {
    struct Row {
        const char* what;
        int idx;
        bool familySafe, explosive;
        bool beheaded;
        int heads, gibs;
        const char* stat;  // the kill's own statistic, "" none
    };
    const Row rows[] = {
        {"air kick", 13, false, false, true, 1, 0, ""},
        {"uppercut", 10, false, false, true, 1, 0, ""},
        {"air kick, family-safe", 13, true, false, false, 0, 0, ""},
        {"plain blow", 3, false, false, false, 0, 0, ""},
        {"held weapon", 500, false, false, false, 0, 0, "stat_weapon_kills"},
        {"flying item", 100, false, false, false, 0, 0, "stat_projectile_kills"},
        {"explosive blow", 3, false, true, false, 1, 6, ""},
        {"explosive blow, family-safe", 3, true, true, false, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FamilySafeSet(w(), r.familySafe);
        BodyCore& b = standingRig(1);
        // Read before the kill, to compare with the hat on the head that flies off.
        const int hat = RigHead(b)->hat;
        const double before = *r.stat ? stat(r.stat) : 0;
        const double total = stat("stat_total_kills");
        PlayerStrike& s = strikeAt(b, r.idx);
        s.isExplosive = r.explosive;
        pig->strikeDir = 1;
        t->step(1);
        EXPECT_TRUE(b.dead);
        EXPECT_EQ(b.beheaded, r.beheaded);
        EXPECT_LT(b.vSpeed, 0) << "a dead rig leaves upward";
        EXPECT_EQ(w().count<EnemyHead>(), r.heads);
        EXPECT_EQ(w().count<WolfParts>(), r.gibs);
        // An explosive kill hides the body even in family-safe mode, where no gibs take its place.
        EXPECT_EQ(b.visible, !r.explosive);
        if (auto* flying = w().first<EnemyHead>()) { EXPECT_EQ(flying->hat, hat); }
        // Directions are in degrees counterclockwise from the right: the uppercut, code 10, sends
        // the head straight up at 90, and the air kick sends it along strikeDir, here 0.
        if (r.beheaded) { EXPECT_DOUBLE_EQ(w().first<EnemyHead>()->direction(), r.idx == 10 ? 90 : 0); }
        if (*r.stat) { EXPECT_EQ(stat(r.stat), before + 1); }
        // The total grows by one in each row, also where a kill has a statistic of its own.
        EXPECT_EQ(stat("stat_total_kills"), total + 1);
        EXPECT_EQ(RigHead(b)->frame(), r.familySafe ? 0 : 4);
        clearLoose();
        b.destroy();
        t->step(1);
    }
}

TEST_F(RigHitTest, KillsOfTheCountedKindsGrowTheirOwnStatistic) {
    struct Row {
        const char* kind;
        const char* stat;
    };
    const Row rows[] = {{"chainsawWolf", "stat_killed_chainsaw_wolves"}, {"grannyWolf", "stat_killed_granny_wolves"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        BodyCore& b = spawn<BodyCore>(r.kind, 1500);
        b.x = pig->x + 200;
        t->step(1);
        b.hp = 1;
        // Statistics carry over from one kill to the next, so the check compares with the value
        // just before the blow and not with a fixed number.
        const double before = stat(r.stat);
        strikeAt(b, 1);
        t->step(1);
        EXPECT_TRUE(b.dead);
        EXPECT_EQ(stat(r.stat), before + 1);
        clearLoose();
        b.destroy();
        t->step(1);
    }
}
