// The rig-built wolf's body: the limb engine's turns, its falls, landings, stuns, wall stops,
// edge turns and its removal with every part; and the type table's rig rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "enemy_fixture.h"
#include "game/base/directions.h"
#include "game/base/release.h"
#include "game/base/Platform.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/enemy_setup.h"
#include "game/fighter/health.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

// Spawns rig-built wolves in a simulated room, steps the game frame by frame and checks what the
// body and its parts do. A test gets a BodyCore, usually waits for firstLand to clear, then sets
// fields such as act, kb, stunTime or dead and watches the following steps. The hands, legs and
// head are separate instances reached from the body through RigHands, RigLegs and RigHead, so a
// check on one of them also checks the link. Tests that need a steady rig put a name no act
// answers to into act or actScript, since a running script would overwrite the values they set.
// Loops that spawn several rigs destroy each one before the next round.
class RigTest : public EnemyTest {
protected:
    // A rig far from the pig, past its first frame (dressed, walking pose taken).
    BodyCore& rig(const std::string& kind = "grannyWolf", double x = 200) {
        BodyCore& b = spawn<BodyCore>(kind, x);
        t->step(1);
        return b;
    }
    // Counts the live particles of the star type. It answers -1 when there is no particle system,
    // so a caller that starts its maximum at 0 reads that as no stars.
    int stars() {
        GameParticles* gp = FindParticles(w());
        engine::ParticleSystem* ps = gp ? gp->manager.system(gp->ps) : nullptr;
        if (!ps) return -1;
        int n = 0;
        for (const auto& p : ps->particles()) n += p.type == gp->stars;
        return n;
    }
    // One surviving part is enough for true, so it is the false answer that proves all four are
    // gone.
    bool partsExist(engine::Handle h, engine::Handle l, engine::Handle hd, engine::Handle tl) {
        return w().get(h) || w().get(l) || w().get(hd) || w().get(tl);
    }
};

}  // namespace

// The distance is measured along the chosen sense from the normalised current angle to the target
// exactly as passed. Sense 1 runs counterclockwise with rising angles, -1 clockwise, and 0 lets
// the function pick a way. The direction it settled on is left in dir1 or dir2.
TEST_F(RigTest, MoveHandToAngleMeasuresItsTurnWithTheTargetAsGiven) {
    struct Case {
        double from, target;
        int sense;
        double dist;
        int dirAfter;
    };
    // From 90 to 0 counterclockwise the difference of -90 wraps to 270. From -50 to 280 clockwise
    // the start becomes 310 first, which leaves 30. A target of -55 is not turned into 305, so
    // from 310 the way is 310 + 55 = 365 and not 5.
    const Case cases[] = {
        {0, 90, 1, 90, 1},       // counterclockwise, straight
        {90, 0, 1, 270, 1},      // counterclockwise the long way
        {90, 0, -1, 90, -1},     // clockwise: |0 - 90|
        {10, 350, -1, 20, -1},   // clockwise through 0
        {300, 20, 0, 80, 1},     // the short way is counterclockwise
        {20, 300, 0, 80, -1},    // the short way is clockwise
        {310, -55, 0, 365, -1},  // the unnormalised target: one full turn further
        {310, -55, -1, 365, -1},
        {-50, 280, -1, 30, -1},  // the current angle is normalised first (310)
        {720, 90, 1, 90, 1},
    };
    BodyCore& b = rig();
    BodyHands* h = RigHands(b);
    ASSERT_NE(h, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.target << " sense " << c.sense);
        // Both limbs run the same case, because each has its own angle, distance, direction and
        // speed fields and a mix-up between the pairs would show here.
        for (int limb : {1, 2}) {
            (limb == 1 ? h->angle1 : h->angle2) = c.from;
            MoveHandToAngle(*h, limb, c.target, 7, c.sense, 99);
            EXPECT_DOUBLE_EQ(limb == 1 ? h->dist1 : h->dist2, c.dist);
            EXPECT_EQ(limb == 1 ? h->dir1 : h->dir2, c.dirAfter);
            EXPECT_DOUBLE_EQ(limb == 1 ? h->spd1 : h->spd2, 7);
        }
    }
}

// Follows the 365 degree case of the table above through real frames, to show that the extra full
// turn is really travelled and not cut short at the first pass over the target angle.
TEST_F(RigTest, ATargetedTurnOf365DegreesRunsItsWholeDistanceBeforeTheMoveEnds) {
    BodyCore& b = rig();
    BodyHands* h = RigHands(b);
    ASSERT_NE(h, nullptr);
    // The landing has to be over before act is overwritten, because a landing can set act itself,
    // as the pending stun below does.
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
    b.act = "idle-test";  // no act script answers it, so nothing restarts the hands
    // With cycle off and target on, the hands make one aimed move. Its end clears target, empties
    // mid and leaves the name of the move in the body's lastMove.
    h->cycle = false;
    h->target = true;
    h->mid = "probe";
    h->angle2 = 310;
    MoveHandToAngle(*h, 2, -55, 5, 0);
    // Limb 1 gets 5 degrees at 5 a frame and is there after one frame, while limb 2 needs 73. The
    // move may end only when the slower limb has arrived, so the frame count below is limb 2's.
    h->spd1 = 5;
    h->dist1 = 5;
    int frames = 0;
    // The cap of 200 frames makes a move that never ends fail the count instead of hanging the
    // test.
    while (h->target && frames < 200) {
        t->step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 73);  // 365 / 5
    EXPECT_EQ(b.lastMove, "probe");
    EXPECT_EQ(h->mid, "");
    // 310 - 365 = -55, which normalises to 305.
    EXPECT_NEAR(NormalizedAngle(h->angle2), 305, 1e-9);
}

TEST_F(RigTest, ARigMadeAboveTheGroundFallsLandsAndWalks) {
    BodyCore& b = spawn<BodyCore>("policeWolf", 200);
    // Room y grows downward, so subtracting 100 lifts the rig above gY, the height its feet are to
    // land on.
    b.y = b.gY - 100;
    const double y0 = b.y;
    t->step(3);
    // 0 + 0.4 + 0.8: the first frame's fall is still 0.
    EXPECT_NEAR(b.y, y0 + 1.2, 1e-9);
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
    // The landing puts the rig exactly on gY and does not leave it a fraction of a fall step
    // below, hence the exact comparison.
    EXPECT_DOUBLE_EQ(b.y, b.gY);
    EXPECT_DOUBLE_EQ(b.gY, groundPos() + 32);
    EXPECT_DOUBLE_EQ(b.vSpeed, 0);
    const double x0 = b.x;
    t->step(30);
    EXPECT_EQ(b.act, "move");
    // Thirty frames at walkSpeed, with 1 px of slack. It is a lower bound only, so a small bonus
    // on the speed cannot break it.
    EXPECT_GT(b.x, x0 + 30 * b.walkSpeed - 1);  // walking right at its speed
    EXPECT_EQ(b.dir, 1);
    // The limbs swing while it walks.
    BodyLegs* l = RigLegs(b);
    ASSERT_NE(l, nullptr);
    const double a1 = l->realAngle1;
    t->step(5);
    EXPECT_NE(l->realAngle1, a1);
    // The parts follow the body: head 24 px up it, legs 12 px down it.
    BodyHead* hd = RigHead(b);
    ASSERT_NE(hd, nullptr);
    // The parts turn with the lean of the body, so their offsets in x and y change while it walks.
    // The straight distance to the body's centre does not, and that is what is compared.
    EXPECT_NEAR(std::hypot(hd->x - b.x, hd->y - b.y), 24, 1e-6);
    EXPECT_NEAR(std::hypot(l->x1 - b.x, l->pivotY - b.y), 12, 1e-6);
}

TEST_F(RigTest, AFirstLandingWithAPendingStunStandsStunnedWithoutStars) {
    // Spawned directly and not through rig(), so that the stun is already pending before the rig
    // has run a single frame.
    BodyCore& b = spawn<BodyCore>("grannyWolf", 200);
    b.stunTime = 30;
    ASSERT_TRUE(stepUntil([&] { return b.act == "stun"; }, 60, "the stun at landing"));
    const int before = stars();
    int frames = 0;
    while (b.act == "stun" && frames < 100) {
        t->step(1);
        ++frames;
    }
    // The stun lasts as many frames as stunTime says, give or take the one on which the loop
    // starts or stops counting.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(stars(), before);
    EXPECT_NE(b.act, "stun");
}

// The two values lie on either side of the limit: 12 is above ten and sparkles, while 10 itself
// does not.
TEST_F(RigTest, KnockbackLandingsShowStarsOnlyForStunsAboveTen) {
    for (int stun : {12, 10}) {
        SCOPED_TRACE(stun);
        BodyCore& b = rig("policeWolf", 300);
        ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
        // Clears what the previous round left behind, since its stars could still be alive and
        // would be counted for the stun of 10.
        ParticlesClear(w());
        b.stunTime = stun;
        // The arguments are the push along x and the vertical speed; a negative vertical speed
        // goes up, so the rig leaves the ground and has a landing to be stunned by.
        RigKnockback(b, 3, -4);
        ASSERT_TRUE(stepUntil([&] { return b.act == "stun"; }, 120, "the knockback landing"));
        EXPECT_FALSE(b.kb);
        // On landing, stunTime moves into wait, which then counts the stun down. The body leans 5
        // degrees against its facing meanwhile.
        EXPECT_EQ(b.wait, stun);
        EXPECT_DOUBLE_EQ(b.imageAngle, -5 * b.dir);
        int maxStars = 0;
        // Stars fade, so the highest count seen during the stun is kept and not the count at its
        // end. A stun of 12 with one star every third frame gives about four, and the check asks
        // for three.
        ASSERT_TRUE(stepUntil(
            [&] {
                maxStars = std::max(maxStars, stars());
                return b.act != "stun";
            },
            60, "the end of the stun"));
        if (stun > 10)
            EXPECT_GE(maxStars, 3);  // one every third frame
        else
            EXPECT_EQ(maxStars, 0);
        b.destroy();
    }
}

// Starts 60 px from the right wall and is knocked toward it, so it meets the wall while still in
// the air.
TEST_F(RigTest, AKnockedRigStopsAtTheWallWithOnePunch) {
    BodyCore& b = rig("policeWolf", w().roomWidth() - 60);
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
    const int punches = played("snd_punch");
    RigKnockback(b, 10, -8);
    ASSERT_TRUE(stepUntil([&] { return b.hSpeed == 0; }, 30, "the wall stop"));
    // The wall ends only the sideways motion. The knockback itself stays on until the rig is back
    // on the ground.
    EXPECT_TRUE(b.kb);
    EXPECT_DOUBLE_EQ(b.kbAngle, 0.1);
    EXPECT_LE(b.x, w().roomWidth() - 32 + 10);
    const double xStop = b.x;
    ASSERT_TRUE(stepUntil([&] { return !b.kb; }, 120, "the landing after the wall"));
    EXPECT_DOUBLE_EQ(b.x, xStop);  // straight down
    // Sounds are counted as a difference from before the knock. A wall check that fired again on
    // each frame of the fall would play more than one.
    EXPECT_EQ(played("snd_punch") - punches, 1);
}

// A walking rig is kept in the room, while a retreating one must be able to leave it, so the act
// alone decides what happens at the edge.
TEST_F(RigTest, AWalkingRigTurnsAtTheRoomEdgeUnlessRetreating) {
    for (bool retreat : {false, true}) {
        SCOPED_TRACE(retreat);
        BodyCore& b = rig("policeWolf", 400);
        ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
        b.actScript = "none";  // hold its own course
        b.act = retreat ? "retreat" : "move";
        b.dir = 1;
        b.hSpeed = 5;
        // Two pixels short of the edge at 5 a frame: one step carries the rig to 3 px outside,
        // which is where the retreating one is expected to be.
        b.x = w().roomWidth() - 2;
        t->step(1);
        if (retreat) {
            EXPECT_EQ(b.dir, 1);
            EXPECT_GT(b.x, w().roomWidth());
        } else {
            EXPECT_EQ(b.dir, -1);
            EXPECT_DOUBLE_EQ(b.imageAngle, 5);
            EXPECT_EQ(b.act, "move");
        }
        b.destroy();
    }
}

TEST_F(RigTest, ADeadRigFallsBelowTheViewAndGoesWithEveryPart) {
    BodyCore& b = rig("grannyWolf", 300);
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
    // The handles are copied while the rig lives. Once it is removed the reference b may no longer
    // be used, but a handle can still be looked up and then gives null.
    const engine::Handle self = b.handle(), h = b.hands, l = b.legs, hd = b.head, tl = b.tail;
    BodyHands* hands = RigHands(b);
    ASSERT_NE(hands, nullptr);
    // Guards the later check on the weapon: had the hand been empty from the start, finding no
    // weapon at the end would prove nothing.
    ASSERT_TRUE(w().get(hands->weapon2));
    const engine::Handle held = hands->weapon2;
    ASSERT_TRUE(partsExist(h, l, hd, tl));
    b.dead = true;
    // An upward start, so the rig first rises and then falls the whole way down past the view
    // before it is removed.
    b.vSpeed = -6;
    b.kbAngle = 5;
    bool leaves = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            // leaves can be read only while the rig exists, so it is copied on each step and the
            // last value before the removal is the one tested.
            if (auto* alive = w().get<BodyCore>(self)) leaves = alive->leaves;
            return !w().get(self);
        },
        300, "the dead rig's removal"));
    EXPECT_FALSE(partsExist(h, l, hd, tl));
    EXPECT_FALSE(w().get(held)) << "the weapon it still held outlived it";
    EXPECT_TRUE(leaves);
}

TEST_F(RigTest, ARigWhosePigIsGoneStillFallsAndLeaves) {
    BodyCore& b = spawn<BodyCore>("grannyWolf", 300);
    b.y -= 50;
    // From here on nothing may touch pig. The rig's own step has to cope with a player that can no
    // longer be found, both in its fall and in its death.
    pig->destroy();
    t->step(1);
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the landing without a pig"));
    b.dead = true;
    const engine::Handle self = b.handle();
    ASSERT_TRUE(stepUntil([&] { return !w().get(self); }, 300, "the removal without a pig"));
}

// Spawns one rig per row and compares its script, numbers, frames, weapons and vehicle with the
// table. A change to how a kind is dressed has to be made in its row here as well.
TEST_F(RigTest, TheRigRowsDressEachKind) {
    struct Row {
        const char* kind;
        const char* script;
        int hp;
        double walkSpeed, moveSpeed;  // before the hand-over's bonus
        double runSpeed;
        double hSpeed;  // -1: the row leaves it to the acts
        double kbMod;
        bool dropsHat;
        double depth;
        int hat, hair, shirt, pants, legs, hands, headDepth;
        bool hatWiggle;
        const char* weapon2;  // in the front hand; "a|b": either
        const char* weapon1;  // in the back hand
        bool handedOver;
        const char* vehicle;  // hooked to one of that type at the start
    };
    // handedOver is separate from holding something: grannyWolf has a basket and someRig two axes,
    // yet both rows say false, get no speed bonus and keep hasWeapon off.
    const Row rows[] = {
        {"grannyWolf", "GrannyWolfMove", 4, 4, 4, 5, -1, 1, true, -25, 3, -1, 2, 1, 2, 3, 1, true, "sprite_rig_basket", "",
         false, ""},
        {"policeWolf", "GrannyWolfMove", 6, 5, 5, 5, -1, 0.9, true, -25, 7, -1, 5, 3, 4, 4, 1, true,
         "sprite_weapon_baton", "", true, ""},
        {"swatWolf", "GrannyWolfMove", 6, 5, 5, 5, -1, 1, true, -26, 7, -1, 5, 3, 4, 4, 1, true, "sprite_weapon_baton",
         "", true, "VehicleShield"},
        {"enemyFisherman", "GrannyWolfMove", 3, 6, 5, 5, -1, 1, false, -25, 14, -1, 10, 7, 0, 0, -1, false,
         "sprite_weapon_fish", "", true, ""},
        {"swingingPirate", "GrannyWolfMove", 3, 6, 5, 5, -1, 1, false, -25, 14, -1, 10, 7, 0, 0, -1, false,
         "sprite_weapon_pirate_sword", "", true, ""},
        {"pirateSword", "GrannyWolfMove", 3, 6, 5, 5, -1, 1, false, -25, 14, -1, 10, 7, 0, 0, -1, false,
         "sprite_weapon_pirate_sword|sprite_rig_axe", "", true, ""},
        {"pirateCaptain", "GrannyWolfMove", 3, 5, 5, 5, -1, 0.9, true, -25, 13, 2, -1, 8, 6, 0, -1, true,
         "sprite_weapon_telescope", "", true, ""},
        {"ladyWolf", "GrannyWolfMove", 3, 5, 5, 5, -1, 1, true, -25, 9, 1, 7, 5, 5, 6, 1, true, "sprite_weapon_purse", "",
         true, ""},
        {"tophatWolf", "GrannyWolfMove", 6, 4, 5, 5, -1, 0.9, true, -25, 8, -1, 6, 4, 3, 5, 1, true,
         "sprite_weapon_stick", "", true, ""},
        {"woodCutter", "GrannyWolfMove", 6, 5, 5, 5, -1, 0.9, true, -25, -1, 0, 4, 0, 1, 0, 1, true, "sprite_rig_axe", "",
         true, ""},
        {"skaterWolf", "SkaterMove", 3, 5.5, 5, 8, -1, 1, false, -27, 10, -1, -1, 0, 1, 0, 1, true, "", "", false,
         "VehicleSkateboard"},
        {"chainsawWolf", "ChainsawWolfMove", 3, 3, 6, 7, -1, 1, true, -25, 0, -1, 0, 0, 1, 1, 1, true, "sprite_chainsaw",
         "", false, ""},
        {"footballWolf", "FootballerMove", 1, 3, 3, 5, 3, 1, true, -28, -1, -1, -1, 0, 0, 0, 1, true, "sprite_rig_ball",
         "", true, ""},
        {"pokeWolf", "FootballerMove", 1, 2, 2, 5, 2, 1, true, -28, 11, -1, 9, 7, 0, 1, 1, true, "sprite_rig_pokeball",
         "", true, ""},
        {"wreckingWolf", "WrennaMove", 3, 5, 5, 5, -1, 1, false, -26, 12, -1, 8, 6, 0, 0, 1, true, "", "", false, ""},
        {"someRig", "GrannyWolfMove", 3, 3, 5, 5, -1, 1, true, -25, -1, -1, -1, -1, 0, 0, 1, true, "sprite_axe_rig",
         "sprite_axe_rig", false, ""},
    };
    // The hat column is compared only outside Christmas; the other columns hold at any time.
    const bool winter = IsChristmas(w());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        BodyCore& b = spawn<BodyCore>(r.kind, 1500);
        // Read between the spawn and the first step, because the acts set hSpeed once the rig
        // runs.
        const double hSpeed = b.hSpeed;  // as dressed, before the acts move it
        t->step(1);
        EXPECT_EQ(b.actScript, r.script);
        EXPECT_EQ(b.hp, r.hp);
        // The hand-over's bonus, one of four, comes on both the walking and the moving speed.
        const double bonus = b.walkSpeed - r.walkSpeed;
        if (r.handedOver)
            EXPECT_TRUE(std::abs(bonus - 0.1) < 1e-9 || std::abs(bonus + 0.1) < 1e-9 ||
                        std::abs(bonus - 0.2) < 1e-9 || std::abs(bonus - 0.3) < 1e-9)
                << bonus;
        else
            EXPECT_DOUBLE_EQ(bonus, 0);
        EXPECT_NEAR(b.moveSpeed, r.moveSpeed + bonus, 1e-9);
        EXPECT_DOUBLE_EQ(b.runSpeed, r.runSpeed);
        if (r.hSpeed >= 0) { EXPECT_DOUBLE_EQ(hSpeed, r.hSpeed); }
        EXPECT_DOUBLE_EQ(b.kbMod, r.kbMod);
        EXPECT_EQ(b.dropsHat, r.dropsHat);
        // This holds for swatWolf as well: what sets that kind apart is the VehicleShield it is
        // hooked to, not this field.
        EXPECT_EQ(b.shield, 0);
        EXPECT_EQ(b.hasWeapon, r.handedOver);
        EXPECT_DOUBLE_EQ(b.depth, r.depth);
        BodyHead* hd = RigHead(b);
        BodyLegs* l = RigLegs(b);
        BodyHands* h = RigHands(b);
        ASSERT_TRUE(hd && l && h);
        if (!winter) { EXPECT_EQ(hd->hat, r.hat); }
        EXPECT_EQ(hd->hair, r.hair);
        EXPECT_EQ(hd->hatWiggle, r.hatWiggle);
        EXPECT_EQ(b.shirt, r.shirt);
        EXPECT_EQ(b.pants, r.pants);
        EXPECT_EQ(l->frame(), r.legs);
        EXPECT_EQ(h->frame(), r.hands);
        EXPECT_EQ(b.headDepth, r.headDepth);
        // Turns a weapon handle into the name of its sprite. An empty hand gives an empty string,
        // which matches the empty entries in the table.
        auto name = [&](engine::Handle hw) -> std::string {
            auto* wp = w().get<RigWeapon>(hw);
            return wp && w().sprites().info(wp->sprite) ? w().sprites().info(wp->sprite)->name : "";
        };
        const std::string either = r.weapon2, front = name(h->weapon2);
        // A bar in the column separates two allowed names, used by pirateSword, which gets one or
        // the other.
        const auto bar = either.find('|');
        if (bar == std::string::npos) { EXPECT_EQ(front, either); }
        else { EXPECT_TRUE(front == either.substr(0, bar) || front == either.substr(bar + 1)) << front; }
        EXPECT_EQ(name(h->weapon1), r.weapon1);
        engine::Instance* v = w().get(b.vehicle);
        EXPECT_EQ(b.hookedToVehicle, *r.vehicle != 0);
        EXPECT_EQ(v ? v->typeName() : std::string(), r.vehicle);
        // The vehicle is an instance of its own, so it is removed separately to keep it out of the
        // next row.
        if (v) v->destroy();
        b.destroy();
    }
}

// If both weapons are equally likely and the picks independent, sixteen rigs would all hold the
// same one about once in 32768 runs, so seeing both is a dependable check.
TEST_F(RigTest, ThePirateSwordsmanHoldsOneOfItsTwoWeapons) {
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        BodyCore& b = spawn<BodyCore>("pirateSword", 1500);
        t->step(1);
        BodyHands* h = RigHands(b);
        ASSERT_NE(h, nullptr);
        auto* wp = w().get<RigWeapon>(h->weapon2);
        ASSERT_NE(wp, nullptr);
        seen.insert(w().sprites().info(wp->sprite)->name);
        b.destroy();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"sprite_weapon_pirate_sword", "sprite_rig_axe"}));
}

TEST_F(RigTest, ThePigsReviveSendsEveryRigIdleAndEndsTheDance) {
    BodyCore& b = rig("policeWolf", 300);
    EnemyWolf& wolf = spawn("basicWolf", 1000);
    t->step(20);
    pig->dead = true;
    EnemyVictoryDance(w());
    // No step runs between these calls and their checks: the dance and the revive change the rigs
    // and the sprite wolves at once.
    EXPECT_EQ(b.act, "dance");
    ASSERT_TRUE(wolf.dance);
    PlayerRevive(*pig);
    EXPECT_EQ(b.act, "idle");
    EXPECT_FALSE(wolf.dance);
    EXPECT_EQ(wolf.sprite, w().sprites().find("sprite_w_basic"));
    EXPECT_FALSE(pig->dead);
    t->step(2);
    EXPECT_EQ(b.act, "move");  // idle -> think -> move
}

// Draws the same pose three times, with the head behind, the head over and no head, and compares
// the pixels. The headless shot tells which of the two others shows the torso at a given point.
TEST_F(RigTest, TheHeadDrawsBehindOrOverTheTorsoFrontByHeadDepth) {
    BodyCore& b = rig("policeWolf", 300);
    ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 60, "the first landing"));
    b.actScript = "none";
    b.hSpeed = 0;
    t->step(30);  // the lean settles
    BodyHead* hd = RigHead(b);
    BodyLegs* l = RigLegs(b);
    BodyHands* h = RigHands(b);
    ASSERT_TRUE(hd && l && h);
    // Stops the limbs from swinging; otherwise pixels would differ between shots for reasons other
    // than headDepth.
    l->move = h->move = false;
    engine::Renderer& r = w().renderer();
    const engine::View& v = w().view();
    // The neck: between the head's pivot and the body's centre, where the two overlap.
    auto shot = [&](int headDepth, bool beheaded) {
        b.headDepth = headDepth;
        b.beheaded = beheaded;
        hd->step = 100;  // the same bob in every shot
        t->step(1);
        std::vector<engine::Rgba> px;
        // Samples every second pixel around the head's origin, 13 rows of 17 points, or 221 in
        // all. Room positions become screen pixels by subtracting the view's corner and
        // multiplying by its scale.
        for (int dy = -14; dy <= 10; dy += 2)
            for (int dx = -16; dx <= 16; dx += 2)
                px.push_back(r.readPixel(static_cast<int>((hd->x + dx - v.x) * v.scaleX()),
                                         static_cast<int>((hd->y + dy - v.y) * v.scaleY())));
        return px;
    };
    const auto behind = shot(1, false), over = shot(-1, false), none = shot(1, true);
    int differ = 0, behindShowsTorso = 0, overShowsHead = 0;
    for (size_t i = 0; i < behind.size(); ++i) {
        if (behind[i] == over[i]) continue;
        ++differ;
        // A point equal to the headless shot shows torso, and one that differs from it shows head.
        // Only points where the two depths disagree are counted.
        behindShowsTorso += behind[i] == none[i];  // the torso front hides the head there
        overShowsHead += !(over[i] == none[i]);
    }
    EXPECT_GT(differ, 5) << "the head's depth changed nothing at the neck";
    EXPECT_EQ(overShowsHead, differ);
    EXPECT_GT(behindShowsTorso, differ / 2);
}

TEST_F(RigTest, ARigWalksUpOntoTheShipsDeckHopsOffItsEndAndTurnsAwayFromItsSide) {
    Platform& deck = w().create<Platform>(-32, 290);
    deck.imageXscale = 2;  // as the ship lays it, two across
    t->step(1);
    // The deck's walking height is its own height less 32 above the ground line. A deck 96 px
    // high, for example, would carry the rig 64 px up.
    const double onDeck = groundPos() + 32 - (deck.height - 32), onGround = groundPos() + 32;
    // From the deck's left half, walking right toward the pig.
    BodyCore& b = spawn<BodyCore>("policeWolf", 1500);
    b.x = 40;
    b.y = onGround;
    b.dir = 1;
    ASSERT_TRUE(stepUntil([&] { return b.onPlatform && b.y == onDeck; }, 30, "the step up onto the deck"));
    ASSERT_TRUE(stepUntil([&] { return !b.onPlatform; }, 200, "the end of the deck"));
    // The deck ends for a walker at its right side less the padding, not at the full width of the
    // platform.
    EXPECT_GT(b.x, deck.right - deck.paddingRight);
    EXPECT_LT(b.vSpeed, 0) << "it walked off without a hop";
    // Height alone is not enough here; the vertical speed must be zero too, so that the rig has
    // come to rest.
    ASSERT_TRUE(stepUntil([&] { return b.y == onGround && b.vSpeed == 0; }, 200, "the landing on the ground"));
    b.destroy();
    // At the deck's side on the ground, facing it: it turns away and stays down.
    BodyCore& side = spawn<BodyCore>("policeWolf", 1500);
    t->step(2);
    side.x = deck.right - 30;
    side.y = onGround;
    side.dir = -1;
    // With the script stopped, the turn can come only from the deck's side and not from an act
    // that looks for the pig.
    side.actScript = "none";
    t->step(1);
    EXPECT_EQ(side.dir, 1);
    EXPECT_FALSE(side.onPlatform);
    EXPECT_DOUBLE_EQ(side.y, onGround);
}
