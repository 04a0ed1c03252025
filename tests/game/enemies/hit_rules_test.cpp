// The sprite wolf's hit rules: the gate and the repeat guards, the knockback rows by strike
// code, the kill with its statistics, beheading and gibs.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/enemies/EnemyHead.h"
#include "game/enemies/WolfParts.h"
#include "game/enemies/hits.h"
#include "game/fighter/ProjectileAxe.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

class HitTest : public EnemyTest {
protected:
    // A wolf 200 px right of the pig that holds still (a long wait) so only the hit moves it.
    EnemyWolf& standingWolf(int hp = 5) {
        auto& wolf = spawn("basicWolf", 1500);
        wolf.x = pig->x + 200;
        wolf.waiting = 1000;
        wolf.hp = hp;
        return wolf;
    }
};

}  // namespace

TEST_F(HitTest, KnockbackRowsByStrikeCode) {
    struct Row {
        int idx;
        double liftMin, liftMax, pushMin, pushMax, tilt;
        int frame;  // -1: the frame is the row's business only when it sets one
        bool knockBack;
    };
    // The strike lies right of the pig: side 1.
    const Row rows[] = {
        {100, 8, 8, 4, 4, -10, -1, true},     {10, 16, 16, 0.7, 0.7, -10, -1, true},
        {4, 8, 10, 4, 6, -10, -1, true},      {16, 14, 14, 4, 6, -10, -1, true},
        {29, 6, 8, 6, 8, -8, -1, true},       {27, 5, 7, 8, 12, 0, wolfFrame::kKicked, true},
        {33, 5, 7, 8, 12, 0, wolfFrame::kKicked, true}, {5, 4, 4, 8, 8, 0, wolfFrame::kKicked, true},
        {19, 4, 4, 8, 8, 0, wolfFrame::kKicked, true},  {13, 4, 6, 16, 18, 0, wolfFrame::kKicked, true},
        {28, 4, 6, 16, 18, 0, wolfFrame::kKicked, true}, {34, 4, 6, 16, 18, 0, wolfFrame::kKicked, true},
        {3, 0, 0, 0, 0, 0, wolfFrame::kLightHit, false}, {0, 0, 0, 0, 0, 0, wolfFrame::kLightHit, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.idx);
        EnemyWolf& wolf = standingWolf();
        const int combos = combo();
        const int axes = w().count<ProjectileAxe>();
        strikeAt(wolf, r.idx);
        t->step(1);
        EXPECT_EQ(wolf.hp, 4);
        EXPECT_EQ(combo(), combos + 1);
        EXPECT_EQ(wolf.knockBack, r.knockBack);
        EXPECT_TRUE(wolf.hit);
        EXPECT_TRUE(wolf.stun);
        if (r.knockBack) {
            EXPECT_GE(wolf.vSpeed, r.liftMin);
            EXPECT_LE(wolf.vSpeed, r.liftMax);
            EXPECT_GE(wolf.kbSpeed, r.pushMin);
            EXPECT_LE(wolf.kbSpeed, r.pushMax);
            EXPECT_DOUBLE_EQ(wolf.kbAngle, r.tilt);
            EXPECT_DOUBLE_EQ(wolf.imageSpeed, 0);
        } else {
            EXPECT_EQ(wolf.alarm[Enemy::kHitAlarm], 20);
            EXPECT_EQ(wolf.alarm[Enemy::kStunAlarm], 5);
        }
        if (r.frame >= 0) {
            EXPECT_EQ(wolf.frame(), r.frame);
        }
        // Air kicks knock a living wolf's axe out of its paws.
        const bool airKick = r.idx == 13 || r.idx == 28 || r.idx == 34;
        EXPECT_EQ(w().count<ProjectileAxe>() - axes, airKick ? 1 : 0);
        EXPECT_FALSE(wolf.canStrike);
        EXPECT_EQ(wolf.alarm[Enemy::kStrikeAlarm], 10);
        for (ProjectileAxe* a : w().all<ProjectileAxe>()) a->destroy();
        wolf.destroy();
    }
}

TEST_F(HitTest, TheKillCountsOnceAndBeheadsOnlyWhenHeadsMayComeOff) {
    struct Row {
        const char* what;
        int idx;
        bool familySafe, explosive;
        bool beheaded;
        double liftAfterKill;
        int heads, gibs;
    };
    const Row rows[] = {
        {"air kick", 13, false, false, true, 6, 1, 0},
        {"uppercut", 10, false, false, true, 6, 1, 0},
        {"air kick, family-safe", 13, true, false, false, 12, 0, 0},
        {"plain blow", 3, false, false, false, 12, 0, 0},
        {"explosive blow", 3, false, true, false, 20, 1, 6},
        {"explosive blow, family-safe", 3, true, true, false, 20, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FamilySafeSet(w(), r.familySafe);
        EnemyWolf& wolf = standingWolf(1);
        const int kills = G(w()).kills;
        const double total = stat("stat_total_kills");
        const int combos = combo();
        PlayerStrike& s = strikeAt(wolf, r.idx);
        s.isExplosive = r.explosive;
        pig->strikeDir = 1;
        t->step(1);
        EXPECT_TRUE(wolf.dead);
        EXPECT_EQ(wolf.hp, 0);
        EXPECT_EQ(wolf.beheaded, r.beheaded);
        EXPECT_DOUBLE_EQ(wolf.vSpeed, r.liftAfterKill);
        EXPECT_EQ(w().count<EnemyHead>(), r.heads);
        EXPECT_EQ(w().count<WolfParts>(), r.gibs);
        EXPECT_EQ(wolf.visible, !r.explosive);
        if (r.beheaded) {
            auto* head = w().first<EnemyHead>();
            EXPECT_DOUBLE_EQ(head->direction(), r.idx == 10 ? 90 : 0);
            EXPECT_TRUE(head->kickable);
        }
        // Exactly once per kill, however often the body is struck afterwards.
        EXPECT_EQ(G(w()).kills, kills + 1);
        EXPECT_EQ(stat("stat_total_kills"), total + 1);
        EXPECT_EQ(combo(), combos + 1);
        EnemyTakesHit(wolf, strikeAt(wolf, 3));
        EXPECT_EQ(G(w()).kills, kills + 1);
        EXPECT_EQ(stat("stat_total_kills"), total + 1);
        EXPECT_EQ(combo(), combos + 1);
        for (EnemyHead* h : w().all<EnemyHead>()) h->destroy();
        for (WolfParts* p : w().all<WolfParts>()) p->destroy();
        for (PlayerStrike* p : w().all<PlayerStrike>()) p->destroy();
        wolf.destroy();
    }
}

TEST_F(HitTest, ADeadWolfSpinsAwayAndIsRemovedBelowTheRoom) {
    EnemyWolf& wolf = standingWolf(1);
    const engine::Handle h = wolf.handle();
    strikeAt(wolf, 3);
    t->step(1);
    ASSERT_TRUE(wolf.dead);
    EXPECT_DOUBLE_EQ(wolf.deadRotAngle, -8);  // hit from the pig's right
    t->step(1);
    EXPECT_EQ(wolf.sprite, w().sprites().find("sprite_wolf_dead"));
    EXPECT_DOUBLE_EQ(wolf.depth, wolf.deadDepth);
    ASSERT_TRUE(stepUntil([&] { return !w().exists(h); }, 300, "the dead wolf's removal"));
}

TEST_F(HitTest, TheRepeatGuardsRefuseTheSameCodeInsideTenFramesAndBouncedItems) {
    EnemyWolf& wolf = standingWolf();
    strikeAt(wolf, 3);
    t->step(1);
    ASSERT_EQ(wolf.hp, 4);
    EXPECT_EQ(wolf.lastHitIndex, 3);
    // The same code again within 10 frames does nothing, and the strike stays.
    PlayerStrike& again = strikeAt(wolf, 3);
    t->step(1);
    EXPECT_EQ(wolf.hp, 4);
    EXPECT_TRUE(w().exists(again.handle()));
    again.destroy();
    // Another code hits at once.
    strikeAt(wolf, 2);
    t->step(1);
    EXPECT_EQ(wolf.hp, 3);
    // Ten frames after the last hit the guard is cleared to "no last hit".
    t->step(10);
    EXPECT_EQ(wolf.lastHitIndex, kNoHitIndex);
    strikeAt(wolf, 2);
    t->step(1);
    EXPECT_EQ(wolf.hp, 2);

    // The gate: bounced blows, a repeat of the last strike id, and wolves ignoring hits.
    ProjectileAxe& axe = w().create<ProjectileAxe>(0, 0);
    EXPECT_TRUE(EnemyCanBeHitBy(wolf, axe));
    axe.bounced = true;
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, axe));
    axe.bounced = false;
    wolf.lastHitId = HitKey::Strike(axe.strikeid);
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, axe));
    wolf.lastHitId = HitKey::Of(axe.handle());  // an instance never equals a strike id
    EXPECT_TRUE(EnemyCanBeHitBy(wolf, axe));
    wolf.ignoreHits = 1;
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, axe));
    axe.destroy();
}

TEST_F(HitTest, ACatchableCleaverHurtsAWolfAndSticksInIt) {
    EnemyWolf& wolf = standingWolf();
    // Far enough that the cleaver knows its stuck picture (2 frames after it is made).
    ProjectileAxe& axe = w().create<ProjectileAxe>(wolf.x - 120, wolf.y);
    axe.catchable = true;
    axe.setDirection(0);
    axe.setSpeed(10);
    const engine::Handle axeHandle = axe.handle();
    ASSERT_TRUE(stepUntil([&] { return wolf.hp < 5; }, 20, "the cleaver's hit"));
    EXPECT_EQ(wolf.hp, 3);  // a cleaver's 2
    EXPECT_FALSE(w().exists(axeHandle));
    EXPECT_EQ(wolf.stuckProjectile, w().sprites().find("sprite_stuck_axe"));
    // The next blow pops it out again, as a cleaver going straight up.
    wolf.knockBack = false;
    strikeAt(wolf, 3);
    t->step(1);
    EXPECT_EQ(wolf.stuckProjectile, -1);
    auto* popped = w().first<ProjectileAxe>();
    ASSERT_NE(popped, nullptr);
    EXPECT_DOUBLE_EQ(popped->direction(), 90);
    EXPECT_EQ(popped->sprite, w().sprites().find("sprite_axe_new"));
}
