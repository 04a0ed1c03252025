// The shadows under the wolves and the items in flight, as Shadows asks their casters.
#include <optional>
#include <vector>

#include "enemy_fixture.h"
#include "game/base/shadow_caster.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/fighter/ProjectileAxe.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

// What every registered family that `inst` belongs to says of its shadow.
std::vector<std::optional<ShadowSpot>> SpotsOf(engine::World& w, engine::Instance& inst) {
    std::vector<std::optional<ShadowSpot>> out;
    // An instance may belong to more than one registered family, so the answers are collected in a
    // list. An entry that answers nullopt still adds an element: "a caster that shows nothing"
    // stays distinct from "no caster at all".
    for (const ShadowCasterEntry& e : FindParticles(w)->shadowCasters)
        if (inst.isA(e.family)) out.push_back(e.cast(inst));
    return out;
}

void ExpectSpot(engine::World& w, engine::Instance& inst, std::optional<ShadowSpot> want) {
    const auto spots = SpotsOf(w, inst);
    // Both asserts leave this helper at once, which keeps spots[0] and the reads through the
    // optionals below from touching something that isn't there.
    ASSERT_EQ(spots.size(), 1u) << "one caster for " << inst.typeName();
    ASSERT_EQ(spots[0].has_value(), want.has_value());
    if (!want) return;
    EXPECT_NEAR(spots[0]->x, want->x, 1e-9);
    EXPECT_NEAR(spots[0]->y, want->y, 1e-9);
    EXPECT_NEAR(spots[0]->scale, want->scale, 1e-9);
}

}  // namespace

TEST_F(EnemyTest, WolvesRigsAndItemsInFlightCastShadows) {
    const double ground = G(w()).ground;
    {
        SCOPED_TRACE("a sprite wolf on its line, and 50 px up");
        EnemyWolf& wolf = spawn("basicWolf", 300);
        ExpectSpot(w(), wolf, ShadowSpot{wolf.x, ground + 4, 1});
        wolf.y = groundPos() - 50;
        // Height shrinks the shadow but does not lift it: 50 px up costs 0.15 of the scale, or
        // 0.003 a pixel, while y stays at ground + 4.
        ExpectSpot(w(), wolf, ShadowSpot{wolf.x, ground + 4, 1 - 0.15});
        wolf.visible = false;  // an exploded body
        ExpectSpot(w(), wolf, std::nullopt);
    }
    {
        SCOPED_TRACE("a rat wolf casts a smaller one");
        auto& rat = spawn<EnemyWolfRat>("humperWolf", 400);
        rat.y = groundPos();
        ExpectSpot(w(), rat, ShadowSpot{rat.x, ground + 4, 0.8});
        rat.y = groundPos() + 10;  // below the line: none
        ExpectSpot(w(), rat, std::nullopt);
    }
    {
        SCOPED_TRACE("a rig wolf's follows its own line and size");
        auto& rig = spawn<BodyCore>("ladyWolf", 900);
        // shadowPos is waited for because the expected spot is built from the rig's own fields,
        // which are read after the wait.
        ASSERT_TRUE(stepUntil([&] { return rig.shadowPos > 0; }, 5, "the rig set up"));
        rig.y = rig.gY;
        ExpectSpot(w(), rig, ShadowSpot{rig.x + rig.dir * 6, rig.shadowPos, 0.8 * rig.size});
    }
    {
        SCOPED_TRACE("a thrown axe, and one in a hand");
        auto& axe = w().create<ProjectileAxe>(500, 200);
        // The axe's shadow lies on the ground line itself, without the wolves' 4 px.
        ExpectSpot(w(), axe, ShadowSpot{500, ground, 0.3});
        axe.inHand = true;
        ExpectSpot(w(), axe, std::nullopt);
    }
}
