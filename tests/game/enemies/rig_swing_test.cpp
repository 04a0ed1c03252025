// A rig wolf's swing as the pig meets it: windup, the box partway into the attack (or the
// charge), its short life and the pig's loss for every weapon family; the bag of a granny or
// lady wolf landing on a pig that stands by; a swing begun in the air; the weapons without a
// box; a blow that cancels the swing.
#include <gtest/gtest.h>

#include <string>

#include "enemy_fixture.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/Vehicle.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/enemies/hits.h"
#include "game/fighter/ProjectileCustom.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

class RigSwingTest : public EnemyTest {
protected:
    BodyHands& handsOf(BodyCore& b) {
        BodyHands* h = RigHands(b);
        EXPECT_NE(h, nullptr);
        return *h;
    }
    int boxes() { return w().count<WeaponHitbox>(); }
};

}  // namespace

TEST_F(RigSwingTest, EachWeaponFamilySwingsOnItsOwnTiming) {
    struct Case {
        const char* kind;
        double from;    // px left of the pig where it comes in
        bool charge;    // its box comes in the charge act rather than the attack move
        int delay;      // frames from the start of the swing (or charge) to the box; -1 none
        int length;     // frames the attack move (or charge) lasts
        bool hurts;     // its box reaches a pig standing where the wolf stopped
    };
    // The basket's attack runs 320 -> -150 clockwise: 470 degrees, only because the target
    // stays unnormalised. The bag loops over the wolf's head, and its box comes as it
    // swings forward through the pig's height.
    // The kick ends before the ball's box is due: the kicked ball is the footballer's blow.
    // The chainsaw's box comes a frame into its charge, which starts some 450 px off.
    const Case cases[] = {
        {"grannyWolf", 300, false, 22, 34, true},
        {"ladyWolf", 300, false, 22, 34, true},
        {"policeWolf", 300, false, 15, 24, true},
        {"tophatWolf", 300, false, 20, 30, true},
        {"skaterWolf", 300, false, 15, 30, true},
        {"footballWolf", 600, false, -1, 5, false},
        {"chainsawWolf", 600, true, 1, 134, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        pig->hp = 10;
        pig->god = false;
        BodyCore& b = spawn<BodyCore>(c.kind, pig->x - c.from);
        t->step(2);
        // A skater fights with its hat once off its board.
        if (auto* board = w().get<Vehicle>(b.vehicle)) {
            UnhookFromVehicle(b);
            board->destroy();
        }
        BodyHands& h = handsOf(b);
        auto swinging = [&] { return c.charge ? b.act == "charge" : h.mid == "attack"; };
        ASSERT_TRUE(stepUntil(swinging, 600, "the swing"));
        auto* wp = w().get<RigWeapon>(h.weapon2);
        ASSERT_NE(wp, nullptr);
        int frame = 0, boxAt = -1, boxLife = 0;
        const int hpBefore = pig->hp;
        while (swinging() && frame < 200) {
            const bool due = wp->alarm[RigWeapon::kHitboxAlarm] == 1;
            t->step(1);
            ++frame;
            if (due) boxAt = frame;
            boxLife += boxes() > 0;
        }
        EXPECT_EQ(boxAt, c.delay);
        EXPECT_LE(boxLife, 2);
        EXPECT_NEAR(frame, c.length, 1);
        EXPECT_EQ(pig->hp < hpBefore, c.hurts) << "hurt by the box of the swing";
        EXPECT_EQ(b.act, "think");
        if (std::string(c.kind) == "footballWolf") {
            EXPECT_TRUE(stepUntil([&] { return pig->hp < hpBefore; }, 90, "the kicked ball hurting the pig"));
        }
        b.destroy();
        t->step(80);  // the pig's guard after a hit runs out
    }
}

TEST_F(RigSwingTest, AGrannyAndALadyWolfHurtAPigStandingBesideThem) {
    struct Case {
        const char* kind;
        int side;  // of the pig the wolf comes from
    };
    const Case cases[] = {{"grannyWolf", -1}, {"grannyWolf", 1}, {"ladyWolf", -1}, {"ladyWolf", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from side " << c.side);
        pig->hp = 10;
        pig->god = false;
        BodyCore& b = spawn<BodyCore>(c.kind, pig->x + c.side * 300);
        ASSERT_TRUE(stepUntil([&] { return b.act == "attack"; }, 300, "the wolf reaching the pig"));
        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            const int hp = pig->hp;
            t->step(1);
            hits += pig->hp < hp;
        }
        EXPECT_GE(hits, 3) << "swing after swing, the bag lands";
        EXPECT_FALSE(pig->dead);
        b.destroy();
        t->step(80);
    }
}

TEST_F(RigSwingTest, ASwingBegunInTheAirPlaysOnThroughTheLanding) {
    // A footballer dropped in within its 400 px reach winds up while it still falls.
    BodyCore& b = spawn<BodyCore>("footballWolf", pig->x - 300);
    BodyHands& h = handsOf(b);
    ASSERT_TRUE(stepUntil([&] { return h.mid == "windup"; }, 30, "the windup"));
    ASSERT_TRUE(b.firstLand) << "the swing starts before the wolf is down";
    ASSERT_TRUE(stepUntil([&] { return b.lastMove == "attack"; }, 150, "the end of the swing"));
    EXPECT_FALSE(b.firstLand);
    EXPECT_TRUE(stepUntil([&] { return w().count<ProjectileCustom>() == 1; }, 5, "the kick"));
}

TEST_F(RigSwingTest, TheTwoAxeDefaultAndAnEmptyHandMakeNoBox) {
    for (bool emptyHands : {false, true}) {
        SCOPED_TRACE(emptyHands);
        BodyCore& b = spawn<BodyCore>("someRig", pig->x - 300);
        t->step(2);
        BodyHands& h = handsOf(b);
        if (emptyHands) {
            for (engine::Handle hw : {h.weapon1, h.weapon2})
                if (auto* wp = w().get(hw)) wp->destroy();
        }
        int attacks = 0, seenBoxes = 0;
        std::string last = h.mid;
        for (int i = 0; i < 600 && attacks < 2; ++i) {
            t->step(1);
            if (h.mid == "attack" && last != "attack") ++attacks;
            last = h.mid;
            seenBoxes += boxes();
        }
        EXPECT_EQ(attacks, 2);
        EXPECT_EQ(seenBoxes, 0);
        b.destroy();
        t->step(1);
    }
}

TEST_F(RigSwingTest, ABlowDuringTheWindupCancelsTheSwing) {
    BodyCore& b = spawn<BodyCore>("policeWolf", pig->x - 300);
    BodyHands& h = handsOf(b);
    ASSERT_TRUE(stepUntil([&] { return h.mid == "windup"; }, 400, "the windup"));
    PlayerStrike& s = strikeAt(b, 1, 1);
    s.x = b.x;
    ASSERT_TRUE(stepUntil([&] { return b.kb; }, 5, "the blow"));
    EXPECT_EQ(h.mid, "");
    EXPECT_FALSE(h.target);
    EXPECT_EQ(b.act, "attack");  // until the landing's stun
    int seen = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            seen += boxes();
            return b.act == "stun";
        },
        120, "the landing's stun"));
    EXPECT_EQ(seen, 0);
}

TEST_F(RigSwingTest, AWeaponBoxIsItsStrikeMaskAtHalfSize) {
    const engine::SpriteInfo* strike = w().sprites().info(w().sprites().find("sprite_enemy_strike"));
    ASSERT_NE(strike, nullptr);
    const double half = (strike->mask.right - strike->mask.left) / 4.0;  // half of the half-size box
    struct Case {
        double gap;  // from the box's centre to the pig's mask edge
        bool hurts;
    };
    // Just inside the half-size box's reach, and inside the full size's but not the half's.
    const Case cases[] = {{half - 4, true}, {half * 2 - 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        pig->god = false;
        pig->hp = 10;
        const engine::SpriteInfo* body = w().sprites().info(pig->mask >= 0 ? pig->mask : pig->sprite);
        ASSERT_NE(body, nullptr);
        const double left = pig->imageXscale >= 0 ? pig->x + body->mask.left - body->xorigin
                                                  : pig->x - (body->mask.right - body->xorigin);
        const engine::Handle box = w().create<WeaponHitbox>(left - c.gap, pig->y).handle();
        t->step(1);
        EXPECT_EQ(pig->hp < 10, c.hurts);
        if (engine::Instance* left_over = w().get(box)) left_over->destroy();
        t->step(90);  // the pig's guard after a hit runs out
    }
}
