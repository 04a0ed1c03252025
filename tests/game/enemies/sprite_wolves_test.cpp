// The sprite wolves as the fight sees them: the type table's sprite rows, the walker's road
// frame by frame, the charger, the pogo wolf and the rat.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/PogoBox.h"
#include "game/enemies/enemy_setup.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/health.h"
#include "game/fighter/strikes.h"

using namespace game;
using enemies_test::EnemyTest;

TEST_F(EnemyTest, TheTypeTableDressesEachSpriteKind) {
    struct Row {
        const char* kind;
        engine::TypeRef type;
        int hp;
        double hSpeed, hSpeedRun;
        double depth;
        bool walking, running, canThrow;
    };
    const Row rows[] = {
        {"basicWolf", engine::TypeOf<EnemyWolf>(), 5, 3, 7, -11, true, false, true},
        {"axeThrower", engine::TypeOf<EnemyWolf>(), 5, 3, 7, -41, true, false, true},
        {"charger", engine::TypeOf<EnemyWolf>(), 5, 3, 7, -11, false, true, false},
        {"pogoWolf", engine::TypeOf<EnemyWolfPogo>(), 5, 3, 7, -11, false, true, false},
        {"humperWolf", engine::TypeOf<EnemyWolfRat>(), 2, 10, 7, -11, true, false, true},
        {"somethingNew", engine::TypeOf<BodyCore>(), 3, 5, 7, -25, true, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        auto& e = spawn(r.kind, 1500);
        EXPECT_TRUE(e.isExactly(r.type)) << e.typeName();
        EXPECT_EQ(e.ID, r.kind);
        EXPECT_TRUE(e.setup);  // dressed in the frame it was made
        EXPECT_EQ(e.hp, r.hp);
        EXPECT_DOUBLE_EQ(e.hSpeed, r.hSpeed);
        EXPECT_DOUBLE_EQ(e.hSpeedRun, r.hSpeedRun);
        EXPECT_DOUBLE_EQ(e.depth, r.depth);
        EXPECT_EQ(e.walking, r.walking);
        EXPECT_EQ(e.running, r.running);
        EXPECT_EQ(e.canThrow, r.canThrow);
        EXPECT_EQ(e.lastHitIndex, kNoHitIndex);
        EXPECT_EQ(e.stuckProjectile, -1);
        EXPECT_DOUBLE_EQ(e.deadDepth, -1);  // the forest's death depth
        e.destroy();
    }
    // Every kind of a row of its own is known; a made-up one gets the last row.
    EXPECT_TRUE(EnemyKindKnown("policeWolf"));
    EXPECT_FALSE(EnemyKindKnown("somethingNew"));
    EXPECT_EQ(&EnemyKindRowOf("somethingNew"), &EnemyKindRowOf("anotherOne"));
}

TEST_F(EnemyTest, TheWalkersRoadFrameByFrame) {
    auto& wolf = spawn("axeThrower");
    const engine::Handle h = wolf.handle();
    EXPECT_DOUBLE_EQ(wolf.y, groundPos() - 6);

    // Walks in at 3 px a frame on the walk frames.
    t->step(3);
    const double x0 = wolf.x;
    t->step(10);
    EXPECT_DOUBLE_EQ(wolf.x - x0, 30);
    EXPECT_TRUE(wolf.walking);
    EXPECT_LT(wolf.imageIndex, 4);

    // Throws at 344 px.
    ASSERT_TRUE(stepUntil([&] { return wolf.throwing; }, 400, "the throw"));
    EXPECT_LE(wolf.distToPlayer, 344);
    EXPECT_GT(wolf.distToPlayer, 341);
    EXPECT_EQ(wolf.frame(), wolfFrame::kThrow);
    t->step(1);
    auto* axe = w().get<ProjectileAxe>(wolf.ax);
    ASSERT_NE(axe, nullptr);
    EXPECT_TRUE(axe->enemyThrow);
    EXPECT_DOUBLE_EQ(axe->speed(), 7);
    EXPECT_DOUBLE_EQ(axe->direction(), 0);
    EXPECT_EQ(wolf.frame(), wolfFrame::kStrike);

    // Holds while the axe flies: no steps, no strike boxes; the axe hurts the standing pig.
    const double held = wolf.x;
    const int hp = pig->hp;
    ASSERT_TRUE(stepUntil([&] { return !w().exists(wolf.ax); }, 120, "the axe reaching the pig"));
    EXPECT_EQ(pig->hp, hp - 1);
    EXPECT_FALSE(pig->canBeDamaged);
    EXPECT_TRUE(pig->flash);
    EXPECT_DOUBLE_EQ(wolf.x, held);
    EXPECT_EQ(w().count<EnemyStrike>(), 0);

    // Runs in at 7 px a frame once alarm 0 finds the axe gone.
    ASSERT_TRUE(stepUntil([&] { return wolf.running; }, 60, "the run"));
    t->step(2);
    const double r0 = wolf.x;
    t->step(1);
    EXPECT_DOUBLE_EQ(wolf.x - r0, 7);

    // Strikes at 96 px, a box once the strike frame passes 13, on its rhythm.
    ASSERT_TRUE(stepUntil([&] { return wolf.attack; }, 120, "the strike pose"));
    EXPECT_LE(wolf.distToPlayer, 96);
    EXPECT_GT(wolf.distToPlayer, 89);
    const double stand = wolf.x;
    ASSERT_TRUE(stepUntil([&] { return pig->hp < hp - 1; }, 60, "the first strike's hit"));
    EXPECT_FALSE(wolf.canStrike);
    EXPECT_EQ(wolf.alarm[Enemy::kStrikeAlarm], 10);
    const std::int64_t first = w().frame();
    // 10 frames of rest, then 20 frames from frame 12 to past 13 at 0.05 a frame.
    ASSERT_TRUE(stepUntil([&] { return pig->hp < hp - 2; }, 80, "the second strike's hit"));
    EXPECT_EQ(w().frame() - first, 10 + 20);
    EXPECT_DOUBLE_EQ(wolf.x, stand);

    // The pig steps away past it: the wolf turns and keeps striking in place, its boxes
    // 54 px ahead of it.
    pig->x -= 300;
    ASSERT_TRUE(stepUntil([&] { return w().count<EnemyStrike>() > 0; }, 80, "a strike at the air"));
    auto* box = w().first<EnemyStrike>();
    EXPECT_EQ(wolf.dir, -1);
    EXPECT_DOUBLE_EQ(box->x, wolf.x - 54);
    EXPECT_GE(box->y, wolf.y);
    EXPECT_LT(box->y, wolf.y + 24);
    EXPECT_DOUBLE_EQ(wolf.x, stand);
    t->step(2);
    EXPECT_EQ(w().count<EnemyStrike>(), 0);  // a box lives 2 frames
    EXPECT_TRUE(w().exists(h));
}

TEST_F(EnemyTest, AChargerNeverThrows) {
    auto& wolf = spawn("charger", 1500);
    ASSERT_TRUE(stepUntil([&] { return wolf.attack; }, 300, "the charger's strike"));
    EXPECT_FALSE(wolf.throwing);
    EXPECT_FALSE(w().exists(engine::TypeOf<ProjectileAxe>()));
    EXPECT_LE(wolf.distToPlayer, 96);
}

TEST_F(EnemyTest, APogoBoxMissesADuckingPigAndHitsAStandingOne) {
    auto& pogo = spawn<EnemyWolfPogo>("pogoWolf", 1500);
    EXPECT_DOUBLE_EQ(pogo.x, pig->x + 632);
    EXPECT_EQ(pogo.dir, -1);
    ASSERT_TRUE(w().exists(pogo.dmgBox));
    const int hp = pig->hp;
    pig->duck = true;
    // It bounces past the ducking pig without a scratch and keeps its box.
    ASSERT_TRUE(stepUntil([&] { return pogo.x < pig->x - 150; }, 400, "the pogo wolf passing the pig"));
    EXPECT_EQ(pig->hp, hp);
    EXPECT_TRUE(w().exists(pogo.dmgBox));
    // It comes back from the left, and a standing pig is hit once; the box goes with the hit.
    pig->duck = false;
    ASSERT_TRUE(stepUntil([&] { return pig->hp < hp; }, 900, "the box hitting the standing pig"));
    EXPECT_FALSE(w().exists(pogo.dmgBox));
}

TEST_F(EnemyTest, AHitKnocksThePogoWolfOffItsStickAndTheStickFalls) {
    auto& pogo = spawn<EnemyWolfPogo>("pogoWolf", 1500);
    pogo.x = pig->x + 200;
    const engine::Handle box = pogo.dmgBox;
    strikeAt(pogo, 3);
    t->step(1);
    EXPECT_FALSE(pogo.onStick);
    EXPECT_TRUE(pogo.knockBack);
    EXPECT_FALSE(w().exists(box));
    EXPECT_EQ(pogo.sprite, w().sprites().find("sprite_w_basic"));
    EXPECT_TRUE(pogo.canDrop);
    auto* stick = w().first<PogoStick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_DOUBLE_EQ(stick->direction(), 90);
    // Off its stick it lands on the wolves' line and fights as a runner.
    ASSERT_TRUE(stepUntil([&] { return !pogo.knockBack; }, 200, "the landing"));
    EXPECT_DOUBLE_EQ(pogo.y, pogo.baseGroundPos);
    ASSERT_TRUE(stepUntil([&] { return pogo.attack; }, 300, "the runner's strike"));
}

TEST_F(EnemyTest, WhenThePigDiesLivePlainWolvesDanceAndHatsFall) {
    auto& walker = spawn("basicWolf", 1500);
    walker.x = pig->x + 300;
    walker.hat = 2;
    auto& dead = spawn("charger", -164);
    dead.dead = true;
    auto& pogo = spawn<EnemyWolfPogo>("pogoWolf", 1500);
    t->step(1);
    const int hats = w().count<ProjectileAxe>();
    const double x = walker.x;
    pig->hp = 1;
    PlayerTakesHit(*pig, walker);
    ASSERT_TRUE(pig->dead);
    EXPECT_TRUE(walker.dance);
    EXPECT_EQ(walker.sprite, w().sprites().find("sprite_wolf_jumpy"));
    EXPECT_GE(walker.x, x + 6);  // steps back against its facing (-1)
    EXPECT_LE(walker.x, x + 18);
    EXPECT_EQ(walker.hat, -1);
    EXPECT_EQ(w().count<ProjectileAxe>(), hats + 1);
    EXPECT_FALSE(dead.dance);
    EXPECT_FALSE(pogo.dance);  // still on its stick
    t->step(5);
    EXPECT_TRUE(walker.dance);
}
