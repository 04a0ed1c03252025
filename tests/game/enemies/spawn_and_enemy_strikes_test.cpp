// Spawn's placement and types, and enemy strikes at the edges: owners and pigs that are
// gone, the strike's travel, the thrown rat's push, and the explosion's shake of the pig.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/Firework.h"
#include "game/enemies/PogoBox.h"
#include "game/enemies/VehicleBarrel.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/VehiclePirateSwing.h"
#include "game/enemies/VehicleWreckingBall.h"
#include "game/fighter/strikes.h"
#include "game/base/Boom.h"
#include "game/base/GameControl.h"

using namespace game;
using enemies_test::EnemyTest;

// The rows fit a spread of 32 px times the spawn count modulo 3, pushed outward from the room: 7
// gives 32, so -164 becomes -196; 8 gives 64 on the right side; 9 gives none. A barrel asked for
// at -128 is first mirrored to 128 px past the right edge and then spread the same way, so a count
// of 10 puts it at 160.
TEST_F(EnemyTest, SpawnSpreadsSuccessiveSpawnsAndMirrorsBarrels) {
    GameControl& gc = *FindGameControl(w());
    const double right = w().roomWidth() + 164;
    struct Row {
        const char* kind;
        int spawns;
        double x, want;
    };
    const Row rows[] = {
        {"basicWolf", 7, -164, -196},         {"basicWolf", 9, -164, -164},
        {"basicWolf", 8, right, right + 64},  {"pirateBarrel", 9, -128, w().roomWidth() + 128.0},
        {"pirateBarrel", 10, -128, w().roomWidth() + 160.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind + std::string(" at spawns ") + std::to_string(r.spawns));
        gc.spawns = r.spawns;
        FindSpawnControl(w())->spawns = r.spawns;  // the spread reads the director's count
        EXPECT_DOUBLE_EQ(SpawnPlace(w(), r.kind, r.x), r.want);
    }
    // The loop leaves both counts at 10, so they go back to 7 here: the wolf must land 32 px out,
    // and the spawn itself must move the control's count on to 8.
    gc.spawns = 7;
    FindSpawnControl(w())->spawns = 7;
    auto& wolf = spawn("charger", -164);
    EXPECT_DOUBLE_EQ(wolf.x, -196);
    EXPECT_EQ(gc.spawns, 8);
    // With the switch off the place comes back as it was given. Neither a count of 7 nor one of 8
    // would leave -164 alone while the spread is on.
    cfg().rules.spreadSpaws = false;
    EXPECT_DOUBLE_EQ(SpawnPlace(w(), "basicWolf", -164), -164);
    // The kinds and their types; vehicles come with their own types.
    EXPECT_EQ(SpawnTypeOf("humperWolf"), engine::TypeOf<EnemyWolfRat>());
    EXPECT_EQ(SpawnTypeOf("pogoWolf"), engine::TypeOf<EnemyWolfPogo>());
    EXPECT_EQ(SpawnTypeOf("rocketRider"), engine::TypeOf<Firework>());
    EXPECT_EQ(SpawnTypeOf("policeWolf"), engine::TypeOf<BodyCore>());
    EXPECT_EQ(SpawnTypeOf("parrot"), engine::TypeOf<VehicleParrot>());
    EXPECT_EQ(SpawnTypeOf("pirateBarrel"), engine::TypeOf<VehicleBarrel>());
    EXPECT_EQ(SpawnTypeOf("pirateSwing"), engine::TypeOf<VehiclePirateSwing>());
    EXPECT_EQ(SpawnTypeOf("wreckingBall"), engine::TypeOf<VehicleWreckingBall>());
    // An unknown kind gets the BodyCore type and not an empty one.
    EXPECT_EQ(SpawnTypeOf("noSuchKind"), engine::TypeOf<BodyCore>());
}

TEST_F(EnemyTest, AStrikeWhoseOwnerIsGoneOrFlyingCountsOnlyWhenTheOwnerIsNotInKnockback) {
    auto& owner = spawn("basicWolf", 1500);
    // The strike starts without an owner, and that reads as "not in knockback". The flag counts
    // only while the owner's handle still finds a living wolf, so the last check is false although
    // kb was true when the owner went.
    EnemyStrike& s = w().create<EnemyStrike>(0, 0);
    EXPECT_FALSE(EnemyStrikeOwnerInKnockback(s));
    s.owner = owner.handle();
    EXPECT_FALSE(EnemyStrikeOwnerInKnockback(s));
    owner.kb = true;
    EXPECT_TRUE(EnemyStrikeOwnerInKnockback(s));
    owner.destroy();
    EXPECT_FALSE(EnemyStrikeOwnerInKnockback(s));
}

TEST_F(EnemyTest, WithoutAPigWolvesGoToTheMiddleAndPogoWolvesComeDown) {
    auto& wolf = spawn("basicWolf", -164);
    auto& pogo = spawn<EnemyWolfPogo>("pogoWolf", 1500);
    auto& rat = spawn<EnemyWolfRat>("humperWolf", 1500);
    pig->destroy();
    t->step(1);
    // The pogo wolf is put 50 px above its line after the pig is gone. One frame must bring it all
    // the way down without moving it sideways.
    pogo.y = pogo.gY - 50;
    const double pogoX = pogo.x;
    t->step(1);
    EXPECT_DOUBLE_EQ(pogo.y, pogo.gY);
    EXPECT_DOUBLE_EQ(pogo.x, pogoX);
    const double middle = w().roomWidth() / 2.0;
    // The walker stops within its own attackDistance of the middle, not on the middle itself, so
    // the place where it stood is noted and compared 30 frames later.
    ASSERT_TRUE(stepUntil([&] { return std::abs(wolf.x - middle) <= wolf.attackDistance; }, 600,
                          "the wolf reaching the middle"));
    const double stood = wolf.x;
    t->step(30);
    EXPECT_DOUBLE_EQ(wolf.x, stood);
    EXPECT_FALSE(wolf.attack);
    EXPECT_FALSE(wolf.throwing);
    // PogoBox instances are taken off the count, since the pogo wolf has a box of its own; what is
    // left must be nothing.
    EXPECT_EQ(w().count<EnemyStrike>() - w().count<PogoBox>(), 0);
    ASSERT_TRUE(stepUntil([&] { return std::abs(rat.x - middle) <= 32 && rat.y >= rat.gY; }, 600,
                          "the rat sitting in the middle"));
}

TEST_F(EnemyTest, AFlipStrikeTravelsAlongItsStrikeDirection) {
    Player& p = *pig;
    p.y = groundPos() - 200;
    p.midAir = true;
    p.flip = true;
    p.dir = -1;
    p.imageAngle = 0;
    p.gapCheck = false;
    // Strikes left from before are removed so that the first one found below is the one
    // PlayerDoStrike makes.
    for (PlayerStrike* s : w().all<PlayerStrike>()) s->destroy();
    ASSERT_TRUE(PlayerDoStrike(p, 1, kStrikeUp));
    auto* s = w().first<PlayerStrike>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->idx, 34);
    // Facing right at -30 degrees from the pig's angle... and travelling at 0 degrees.
    EXPECT_DOUBLE_EQ(s->direction(), 0);
}

TEST_F(EnemyTest, AnExplosionShakesThePig) {
    pig->shake = 0;
    MakeBoom(w(), pig->x, pig->y, 1, 0);
    // The wait ends only on a reading of exactly 30, so it checks the amount of the shake as well
    // as its coming.
    ASSERT_TRUE(stepUntil([&] { return pig->shake == 30; }, 10, "the pig's shake"));
}
