// The fighter's touches with a rocket and with a vehicle.
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "fighter_fixture.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Firework.h"
#include "game/enemies/Vehicle.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

class TouchTest : public FighterTest {
protected:
    // A 60 x 60 box with its origin in the middle, for rockets and vehicles.
    int box() {
        engine::SpriteInfo info;
        info.name = "test_box";
        info.width = info.height = 60;
        info.xorigin = info.yorigin = 30;
        return w().sprites().addSolid(info, engine::kWhite);
    }
    // Plays of a sound so far (every sound when the name is empty).
    int played(const std::string& name = "") {
        return testing_support::PlayCount(w(), name);
    }
};

}  // namespace

TEST_F(TouchTest, ARocketHitsOnceThrowsThePigUpAndKnocksItsRiderOff) {
    Player& p = *pig;
    auto& rocket = w().create<Firework>(p.x, p.y);
    // A rocket comes in from beyond the view: this one is put on the pig.
    rocket.x = p.x;
    rocket.y = p.y;
    rocket.sprite = box();
    rocket.setDirection(180);  // travelling left
    auto& rider = w().create<Enemy>(p.x, p.y - 50);  // above the rocket
    rider.hookTo = 0;
    rocket.buddy = rider.handle();
    const int hp = p.hp;
    t->step(1);
    EXPECT_EQ(p.hp, hp - 1);
    EXPECT_TRUE(p.knockBack);
    EXPECT_TRUE(rocket.hadCollision);
    EXPECT_TRUE(rocket.destruct);
    EXPECT_EQ(played("snd_explode"), 1);
    EXPECT_TRUE(rider.knockBack);
    EXPECT_DOUBLE_EQ(rider.vSpeed, 12);
    EXPECT_DOUBLE_EQ(rider.kbSpeed, -8);
    EXPECT_DOUBLE_EQ(rider.kbAngle, 10);
    EXPECT_EQ(rider.hookTo, -1);
    // A rocket that has collided never hurts again, even when the pig could be hurt.
    p.canBeDamaged = true;
    rocket.x = p.x;
    rocket.y = p.y;
    t->step(1);
    EXPECT_EQ(p.hp, hp - 1);
}

TEST_F(TouchTest, LandingOnAVehicleBouncesOrBreaksItInASlam) {
    struct Case {
        const char* what;
        bool slam;
        double vSpeed;  // the pig's, up positive
        bool above;
        bool bounced, broken;
    };
    for (const Case& c : {Case{"falling onto it", false, -5, true, true, false},
                          Case{"slamming onto it", true, -10, true, false, true},
                          Case{"rising past it", false, 5, true, false, false},
                          Case{"coming from below", false, -5, false, false, false}}) {
        SCOPED_TRACE(c.what);
        Player& p = *pig;
        p.x = 640;
        p.y = ground() - 100;
        p.midAir = true;
        p.slam = c.slam;
        p.vSpeed = c.vSpeed;
        p.dir = 1;
        auto& vehicle = w().create<Vehicle>(p.x, c.above ? p.y + 20 : p.y - 20);
        vehicle.sprite = box();
        vehicle.knocksPlayer = true;
        auto& rider = w().create<Enemy>(vehicle.x, vehicle.y);
        vehicle.owner = rider.handle();
        const engine::Handle vh = vehicle.handle();
        const int breaks = played("snd_break"), sounds = played();
        t->step(1);
        EXPECT_EQ(!w().exists(vh), c.broken);
        EXPECT_EQ(played("snd_break") - breaks, c.broken ? 1 : 0);
        // A touch always ends with a punch sound; no touch, no sound.
        EXPECT_EQ(played() > sounds, c.bounced || c.broken);
        if (c.bounced) {
            EXPECT_GT(p.vSpeed, 0);
        }
        if (c.broken) {
            EXPECT_EQ(rider.stunTime, 35);
            EXPECT_EQ(rider.dir, -1);
            EXPECT_TRUE(rider.kb);
            EXPECT_DOUBLE_EQ(rider.kbSpeed, 7);
        } else {
            EXPECT_EQ(rider.stunTime, 0);
        }
        w().destroy(vh);
        rider.destroy();
        p.slam = false;
        t->step(1);
    }
}
