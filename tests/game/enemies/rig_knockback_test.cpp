// How far a blow sends a rig-built wolf: the knockback row of each strike code, on a blow
// that leaves it standing and on the killing blow alike, and the push of a rider tempered
// by the vehicle it carries.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "enemy_fixture.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/Vehicle.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

class RigKnockbackTest : public EnemyTest {};

}  // namespace

TEST_F(RigKnockbackTest, EveryRowSendsTheRigOffWhetherTheBlowKillsOrNot) {
    struct Case {
        int idx;
        double liftMin, liftMax;  // vSpeed right after the blow (negative is up)
        double pushMin, pushMax;  // kbSpeed for the strike's `dir`
        std::optional<double> tilt;  // kbAngle; none: the row leaves the spin (0, or the kill's)
        int stun;                 // stun frames before the rig's kbMod
        bool flies;               // knockBack and hit set (the rocket and the held weapon only stun)
        bool hatOff;
        int dir = 1;
    };
    const Case cases[] = {
        {100, -8, -8, 4, 4, -10, 20, true, true},
        {10, -16, -16, 0.7, 0.7, -10, 30, true, true},
        {4, -9, -7, 2, 2, -10, 20, true, false},
        {16, -14, -14, 2, 2, -10, 20, true, false},
        {29, -6, -6, 6, 8, -8, 20, true, false},
        {29, -6, -6, -6, -4, 8, 20, true, false, -1},
        {27, -5, -5, 8, 8, 0, 20, true, false},
        {33, -5, -5, 8, 8, 0, 20, true, false},
        {5, -4, -4, 8, 8, 0, 10, true, false},
        {19, -4, -4, 8, 8, 0, 10, true, false},
        {13, -5, -5, 16, 16, 0, 40, true, true},
        {28, -5, -5, 16, 16, 0, 40, true, true},
        {34, -5, -5, -16, -16, 0, 40, true, true, -1},
        {200, -5, -4, 2, 3, std::nullopt, 40, false, false},
        {500, -5, -4, -3, -2, std::nullopt, 40, false, false, -1},
        {1, -2, -2, 2, 2, std::nullopt, 10, true, false},
    };
    for (const bool kills : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "code " << c.idx << " dir " << c.dir << (kills ? ", killing" : ""));
            BodyCore& b = spawn<BodyCore>("tophatWolf", pig->x + 80);
            t->step(20);
            b.hp = kills ? 1 : 6;
            const double y0 = b.y;
            const int hat = RigHead(b)->hat;
            ASSERT_GE(hat, 0);
            PlayerStrike& s = strikeAt(b, c.idx, c.dir);
            s.isExplosive = c.idx == 200;  // the rocket blows its kill apart
            ASSERT_TRUE(stepUntil([&] { return b.kb; }, 5, "the blow"));
            EXPECT_EQ(b.dead, kills);
            EXPECT_GE(b.vSpeed, c.liftMin - 1e-9);
            EXPECT_LE(b.vSpeed, c.liftMax + 1e-9);
            EXPECT_GE(b.kbSpeed, c.pushMin - 1e-9);
            EXPECT_LE(b.kbSpeed, c.pushMax + 1e-9);
            EXPECT_DOUBLE_EQ(b.hSpeed, b.kbSpeed);
            EXPECT_DOUBLE_EQ(b.kbAngle, c.tilt ? *c.tilt : kills ? -c.dir * 5 : 0);
            EXPECT_EQ(b.kbDir, c.dir);
            EXPECT_EQ(b.stunTime, static_cast<int>(std::ceil(c.stun * b.kbMod)));
            EXPECT_EQ(b.knockBack, c.flies);
            EXPECT_EQ(b.hit, c.flies);
            EXPECT_TRUE(b.stun);
            EXPECT_EQ(b.ignoreHits, c.idx == 100 ? 10 : 0);
            // A head knocked off takes its hat with it.
            const bool beheads = kills && (c.idx == 10 || c.idx == 13);
            EXPECT_EQ(b.beheaded, beheads);
            EXPECT_EQ(RigHead(b)->hat, c.hatOff && !beheads ? -1 : hat);
            EXPECT_LT(b.y, y0);  // lifted off its line
            EXPECT_EQ(b.hp, kills ? 0 : 5);
            EXPECT_EQ(RigHead(b)->frame(), kills ? 4 : 0);
            clearLoose();
            b.destroy();
            t->step(2);
        }
    }
}

TEST_F(RigKnockbackTest, ARidersPushIsTemperedByTheVehicleItCarriesNotByOneItLeaves) {
    struct Case {
        const char* what;
        const char* kind;
        bool bare;         // the vehicle taken away before the blow
        double factor;     // x moved per frame over hSpeed * the rig's own kbMod
        bool hookedAfter;  // still riding once the blow has landed
    };
    const Case cases[] = {
        // The shield takes the blow and passes its knockback on: the swat flies carrying it.
        {"swat behind its shield", "swatWolf", false, 0.5, true},
        {"swat without its shield", "swatWolf", true, 1, false},
        // A blow unhooks a swinging rider first: it flies free of the rope.
        {"pirate on its swing", "pirateSwing", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Instance* made = Spawn(w(), c.kind, pig->x + 200);
        ASSERT_NE(made, nullptr);
        const engine::Handle spawned = made->handle();
        // Set up with the vehicle's health taken; a swing brings its rider down into the room.
        t->step(made->is<Vehicle>() ? 100 : 3);
        BodyCore* rider = nullptr;
        if (auto* v = made->is<Vehicle>() ? static_cast<Vehicle*>(made) : nullptr) rider = w().get<BodyCore>(v->owner);
        else rider = static_cast<BodyCore*>(made);
        ASSERT_NE(rider, nullptr);
        ASSERT_TRUE(rider->hookedToVehicle);
        Vehicle* vehicle = w().get<Vehicle>(rider->vehicle);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_DOUBLE_EQ(vehicle->kbMod, 0.5);
        if (c.bare) {
            UnhookFromVehicle(*rider);
            vehicle->destroy();
            t->step(1);
        }
        rider->actScript = "none";
        // A level blow from the pig's side, at the rider.
        // The strike may be gone by the time the blow has landed: keep it by handle.
        const engine::Handle strike = strikeAt(*rider, 3, rider->x > pig->x ? 1 : -1).handle();
        ASSERT_TRUE(stepUntil([&] { return rider->kb && rider->hSpeed != 0; }, 5, "the blow"));
        EXPECT_EQ(rider->hookedToVehicle, c.hookedAfter);
        if (engine::Instance* s = w().get(strike)) s->destroy();
        const double x0 = rider->x, push = rider->hSpeed;
        t->step(1);
        ASSERT_TRUE(rider->kb) << "still in flight";
        EXPECT_NEAR(rider->x - x0, push * rider->kbMod * c.factor, 1e-9);
        clearLoose();
        if (Vehicle* v = w().get<Vehicle>(rider->vehicle)) v->destroy();  // the shield it still carries
        if (engine::Instance* swing = w().get(spawned); swing && swing != rider) swing->destroy();
        rider->destroy();
        t->step(2);
    }
}
