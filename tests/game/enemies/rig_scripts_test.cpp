// The weapon wolves' own act scripts, each from a fight room with its pig: the chainsaw's
// charges, the footballer's kicks and re-arming, the wrecking rider's hammer and the
// skater's hat; and the seasonal hat of the type table.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/enemies/Vehicle.h"
#include "game/base/Platform.h"
#include "game/base/release.h"
#include "game/director/levels.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/WeaponHitbox.h"
#include "game/fighter/ProjectileCustom.h"

using namespace game;
using enemies_test::EnemyTest;

namespace {

// Steps a live room frame by frame and watches rigs through their public state: each test spawns a
// wolf at an offset from the pig, waits with stepUntil for an act, a weapon or a projectile, then
// checks what the script left behind. The act string is the main thread, since a script hands
// control from one act to the next and the tests catch it at those changes. Most loops destroy
// their wolf and step once before the next case, so that counts taken over the whole room start
// afresh. The pig is in god mode unless a test switches it off.
class RigScriptTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        pig->god = true;  // the scripts run on without the pig going down
    }
    // Follows the hands' weapon2 handle to the weapon and then to its sprite's name. A break
    // anywhere on the way gives an empty string, which the tests below read as an empty front
    // hand.
    std::string frontWeapon(BodyCore& b) {
        BodyHands* h = RigHands(b);
        auto* wp = h ? w().get<RigWeapon>(h->weapon2) : nullptr;
        const engine::SpriteInfo* info = wp ? w().sprites().info(wp->sprite) : nullptr;
        return info ? info->name : "";
    }
};

}  // namespace

// Two rounds of the same charge, then a different third approach. Coming from the left, the wolf
// charges right in the first round and back to the left in the second, so the checks inside the
// loop have to hold for both directions.
TEST_F(RigScriptTest, TheChainsawShakesChargesPastThePigTwiceThenSwingsItsSaw) {
    BodyCore& b = spawn<BodyCore>("chainsawWolf", pig->x - 700);
    for (int charge = 1; charge <= 2; ++charge) {
        SCOPED_TRACE(charge);
        ASSERT_TRUE(stepUntil([&] { return b.act == "ready"; }, 600, "the stop before the charge"));
        EXPECT_LT(std::abs(pig->x - b.x), 450);
        auto* saw = w().get<RigWeapon>(RigHands(b)->weapon2);
        ASSERT_NE(saw, nullptr);
        // The cap of 60 ends the loop if the script sticks in "ready", and the count then fails
        // against 30. The shake is checked only while the act is still "ready" after the step,
        // because the step that ends the wait has already moved on to "charge".
        int readyFrames = 0;
        while (b.act == "ready" && readyFrames < 60) {
            t->step(1);
            ++readyFrames;
            if (b.act == "ready") { EXPECT_GT(saw->shake, 0); }
        }
        EXPECT_EQ(readyFrames, 30);
        EXPECT_EQ(b.act, "charge");
        EXPECT_EQ(b.attackCount, charge);
        // One box, made a frame into the charge, living two frames.
        int boxFrames = 0;
        // Kept from before the run because the wolf turns afterwards. It signs the distance below:
        // with dir -1 and the wolf 500 px left of the pig, -500 * -1 gives 500, so past the pig
        // counts as positive either way.
        const int dir = b.dir;
        ASSERT_TRUE(stepUntil(
            [&] {
                // Tallied inside the predicate, since the box is gone long before the charge ends
                // and a count taken afterwards would miss it.
                boxFrames += w().count<WeaponHitbox>();
                return b.act == "think";
            },
            400, "the end of the charge"));
        EXPECT_GE(boxFrames, 1);
        EXPECT_LE(boxFrames, 2);
        EXPECT_GT((b.x - pig->x) * dir, 480) << "it stopped before running past the pig";
        EXPECT_EQ(b.wait, 30);
        // It slows through its thought, then turns back.
        const double before = b.hSpeed;
        // Five frames fall well inside the wait of 30, so the speed is read while the wolf is
        // still in its thought. The 40 frames allowed next cover the rest of that wait.
        t->step(5);
        EXPECT_LT(b.hSpeed, before);
        ASSERT_TRUE(stepUntil([&] { return b.act == "move"; }, 40, "the turn back"));
        EXPECT_EQ(b.dir, -dir);
    }
    // The act is "ready2" here, not "ready": with two charges counted, the script takes another
    // branch, which changes the weapon and the walking speed before it gives up control.
    ASSERT_TRUE(stepUntil([&] { return b.act == "ready2"; }, 600, "the third approach"));
    EXPECT_EQ(frontWeapon(b), "sprite_chainsaw_swingable");
    EXPECT_DOUBLE_EQ(b.walkSpeed, 4);
    ASSERT_TRUE(stepUntil([&] { return b.actScript == "GrannyWolfMove"; }, 40, "the hand-over to the swinger's script"));
    EXPECT_EQ(b.act, "move");
}

// The wolf is put 300 px right of the pig while still facing right, and gets a single step to
// react. Waiting for the landing as well as the walk keeps the drop into the room out of that
// one-frame check.
TEST_F(RigScriptTest, AChainsawWolfWithThePigBehindItGetsReadyAtOnce) {
    BodyCore& b = spawn<BodyCore>("chainsawWolf", pig->x - 900);
    ASSERT_TRUE(stepUntil([&] { return b.act == "move" && !b.firstLand; }, 120, "the walk"));
    b.x = pig->x + 300;  // the pig behind it
    b.dir = 1;
    t->step(1);
    EXPECT_EQ(b.act, "ready");
}

// Each round runs kick, hop, landing stun, retreat and re-arming. The wolf comes from the left, so
// it retreats with dir -1 and re-arms beyond the left edge of the view. The first re-arming brings
// another ball, the second a baton and the swinger's script.
TEST_F(RigScriptTest, TheFootballerKicksRetreatsComesBackWithANewBallAndLaterABaton) {
    BodyCore& b = spawn<BodyCore>("footballWolf", pig->x - 700);
    int kicks = 0;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(stepUntil([&] { return w().count<ProjectileCustom>() > 0; }, 900, "the kick"));
        ++kicks;
        // Kicked from within the ball's range, on screen, never from where it re-armed.
        EXPECT_LT(std::abs(pig->x - b.x), 400);
        EXPECT_GT(b.x, w().view().x);
        EXPECT_EQ(b.attackCount, kicks);
        EXPECT_FALSE(b.hasWeapon);
        EXPECT_EQ(b.lastMove, "none");
        EXPECT_TRUE(b.kb);
        EXPECT_LT(b.vSpeed, 0);  // the hop
        auto* ball = w().first<ProjectileCustom>();
        EXPECT_EQ(ball->owner, b.handle());
        EXPECT_TRUE(ball->enemyThrow);
        EXPECT_FALSE(ball->catchable);
        ASSERT_TRUE(stepUntil([&] { return b.act == "stun"; }, 60, "the landing from the hop"));
        EXPECT_EQ(b.wait, 10);
        ASSERT_TRUE(stepUntil([&] { return b.act == "retreat"; }, 40, "the retreat"));
        // The retreat act needs a frame of its own to turn the wolf round before its direction is
        // read.
        t->step(1);
        EXPECT_EQ(b.dir, -1);
        ASSERT_TRUE(stepUntil([&] { return b.hasWeapon; }, 400, "the re-arming off screen"));
        EXPECT_LT(b.x, w().view().x - 32);
        EXPECT_GE(b.wait, 59);  // it waits there before it comes back
        // Old balls must go: the next round waits for a count above zero, which a leftover would
        // meet at once, and the check for no ball just below would fail.
        for (ProjectileCustom* p : w().all<ProjectileCustom>()) p->destroy();
        if (round == 1) {
            EXPECT_EQ(frontWeapon(b), "sprite_rig_ball");
            t->step(2);
            EXPECT_EQ(b.attackCount, kicks) << "its new ball was kicked at once";
            EXPECT_EQ(w().count<ProjectileCustom>(), 0);
        }
    }
    EXPECT_EQ(frontWeapon(b), "sprite_weapon_baton");
    EXPECT_EQ(b.actScript, "GrannyWolfMove");
    EXPECT_DOUBLE_EQ(b.walkSpeed, 4);
}

// Here the ball is destroyed directly, so the retreat has to come from the missing weapon and not
// from a kick. The attack count staying at 0 shows that re-arming alone is not counted as an
// attack.
TEST_F(RigScriptTest, AFootballerThatLosesItsBallWithoutKickingRetreatsAndReArms) {
    BodyCore& b = spawn<BodyCore>("pokeWolf", pig->x - 700);
    ASSERT_TRUE(stepUntil([&] { return b.act == "move" && !b.firstLand; }, 120, "the walk"));
    w().get<RigWeapon>(RigHands(b)->weapon2)->destroy();
    ASSERT_TRUE(stepUntil([&] { return b.act == "retreat"; }, 5, "the retreat"));
    ASSERT_TRUE(stepUntil([&] { return b.hasWeapon && frontWeapon(b) == "sprite_rig_pokeball"; }, 400, "a new pokeball"));
    EXPECT_EQ(b.attackCount, 0);
}

TEST_F(RigScriptTest, TheBallHurtsThePigUntilItHasPassedHim) {
    struct Case {
        double fromX;  // relative to the pig
        int direction;
        bool hurts;
    };
    // Direction 0 flies right and 180 left, so the first two balls close in on the pig and the
    // third starts 40 px beyond him and flies away. At 9 px a frame, 150 px takes about 17 frames,
    // inside the 30 allowed.
    const Case cases[] = {{-150, 0, true}, {150, 180, true}, {40, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromX);
        pig->god = false;
        pig->hp = 10;
        pig->canBeDamaged = true;
        ProjectileCustom& ball = w().create<ProjectileCustom>(pig->x + c.fromX, pig->y);
        ball.enemyThrow = true;
        ball.setDirection(c.direction);
        ball.setSpeed(9);
        // The ball may be gone after any step, so the loop asks for it by handle and does not
        // touch the reference again.
        const engine::Handle h = ball.handle();
        for (int i = 0; i < 30 && w().get(h); ++i) t->step(1);
        EXPECT_EQ(pig->hp < 10, c.hurts);
        if (auto* left = w().get(h)) left->destroy();
        t->step(90);  // the pig's guard after a hit runs out
    }
}

TEST_F(RigScriptTest, TheWreckingRiderPicksUpAHammerAndTheSkaterSwingsItsHat) {
    struct Case {
        const char* kind;
        const char* weapon;
        int hatAfter;
    };
    // The hat column tells the two apart: the skater's head ends up bare (-1) because its hat is
    // now the weapon, while the wrecking rider has hat 12 on.
    const Case cases[] = {{"wreckingWolf", "sprite_weapon_hammer", 12}, {"skaterWolf", "sprite_skater_hat", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BodyCore& b = spawn<BodyCore>(c.kind, pig->x - 400);
        // The skater comes on its board; on foot it takes up its hat.
        if (b.hookedToVehicle) UnhookFromVehicle(b);
        EXPECT_EQ(frontWeapon(b), "");
        ASSERT_TRUE(stepUntil([&] { return frontWeapon(b) == c.weapon; }, 120, "the weapon taken up"));
        EXPECT_EQ(RigHead(b)->hat, c.hatAfter);
        // The box may meet the pig the frame it is made: the armed box is what shows.
        ASSERT_TRUE(stepUntil(
            [&] {
                // Looked up afresh on each poll, so a weapon that has gone reads as null and the
                // wait simply goes on.
                auto* wp = w().get<RigWeapon>(RigHands(b)->weapon2);
                return wp && wp->alarm[RigWeapon::kHitboxAlarm] > 0;
            },
            400, "a swing's box armed"));
        EXPECT_LT(std::abs(pig->x - b.x), 112);
        b.destroy();
        t->step(1);
    }
}

TEST_F(RigScriptTest, InWinterAboutHalfTheRigsWearTheBobbleHatAndNeverOtherwise) {
    // Winter comes first, so the event setting is left at "none" when the test ends.
    for (bool winter : {true, false}) {
        SCOPED_TRACE(winter);
        cfg().edition.event = winter ? "winter" : "none";
        int bobbles = 0;
        const int rigs = 60;
        for (int i = 0; i < rigs; ++i) {
            BodyCore& b = spawn<BodyCore>(i % 2 ? "policeWolf" : "grannyWolf", 1500);
            t->step(1);
            bobbles += RigHead(b)->hat == 15;
            b.destroy();
        }
        if (winter) {
            // The bounds are wide because the hat is drawn by chance. With 60 rigs the count must
            // lie strictly between 15 and 45; an even chance averages 30 with a deviation of about
            // 4, so a false failure is very rare.
            EXPECT_GT(bobbles, rigs / 4);
            EXPECT_LT(bobbles, rigs * 3 / 4);
        } else {
            EXPECT_EQ(bobbles, 0);
        }
    }
}

TEST_F(RigScriptTest, EveryScriptLeavesTheIdleThatThePigsReviveSendsItTo) {
    for (const char* kind : {"grannyWolf", "chainsawWolf", "footballWolf", "wreckingWolf", "skaterWolf"}) {
        SCOPED_TRACE(kind);
        BodyCore& b = spawn<BodyCore>(kind, pig->x - 500);
        t->step(5);  // dressed (the skater rides its board from the start)
        RigIdle(b);
        // "think" is ruled out along with "idle", so a rig that leaves its idle only to stay stuck
        // in thought still fails.
        ASSERT_TRUE(stepUntil([&] { return b.act != "idle" && b.act != "think"; }, 40, "the way out of idle"));
        b.destroy();
        t->step(1);
    }
}

// A granny is given another kind's ID while its actScript still names the granny's script.
// RigTypeMove is called directly, without a step, so the result comes from that one call. Both
// kinds end in "move", which leaves the weapon to show which script ran.
TEST_F(RigScriptTest, TheKindKeyPicksTheActScriptWhateverTheRigWasGiven) {
    struct Case {
        const char* kind;
        const char* weaponAfter;  // the wrecking rider takes up its hammer when it thinks
        const char* actAfter;     // both then walk at the pig
    };
    const Case cases[] = {{"wreckingWolf", "sprite_weapon_hammer", "move"}, {"policeWolf", "", "move"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BodyCore& b = spawn<BodyCore>("grannyWolf", pig->x - 500);
        t->step(2);
        b.ID = c.kind;
        b.actScript = "GrannyWolfMove";
        // The granny's own weapon is taken away first, so whatever the hand holds afterwards was
        // taken up by the call below.
        if (BodyHands* h = RigHands(b))
            if (auto* wp = w().get<RigWeapon>(h->weapon2)) wp->destroy();
        b.hasWeapon = false;
        SwitchToAct(b, "think");
        RigTypeMove(b);
        EXPECT_EQ(frontWeapon(b), c.weaponAfter);
        EXPECT_EQ(b.act, c.actAfter);
        b.destroy();
        t->step(1);
    }
}

TEST_F(RigScriptTest, TheRollPoseRocksTheLimbsAndAPartsImpulseMovesItsBody) {
    BodyCore& b = spawn<BodyCore>("grannyWolf", pig->x - 500);
    t->step(2);
    RigRoll(b);
    EXPECT_FALSE(b.walking);
    EXPECT_FALSE(b.running);
    EXPECT_EQ(RigTail(b)->targetAngle, 30);
    BodyLegs& legs = *RigLegs(b);
    EXPECT_EQ(legs.angle1, -10);
    EXPECT_EQ(legs.angle2, -20);
    EXPECT_EQ(legs.spd1, 2);
    EXPECT_EQ(legs.setDist1, 20);
    EXPECT_EQ(legs.dist1, 10);
    BodyHands& hands = *RigHands(b);
    EXPECT_EQ(hands.angle2, 5);
    EXPECT_EQ(hands.spd2, 1);
    EXPECT_EQ(hands.setDist2, 10);
    // The limb engine turns them at the pose's speeds.
    t->step(1);
    // One frame turns the leg from -10 by spd1, which is 2, and the hand from 5 by spd2, which is
    // 1. The absolute value leaves open which way each goes first.
    EXPECT_DOUBLE_EQ(std::abs(legs.angle1 + 10), 2);
    EXPECT_DOUBLE_EQ(std::abs(hands.angle2 - 5), 1);

    const double y = b.y;
    // The impulse is given to the head, yet the body takes it: its vertical speed becomes -7 and
    // it rises 7 px at once, before any frame is stepped.
    CoreJumpImpulse(*RigHead(b), -7);
    EXPECT_EQ(b.vSpeed, -7);
    EXPECT_EQ(b.y, y - 7);
}

// Twelve runs, three kinds from four places, each put straight into the act that carries it away
// from the pig. An act that never ends means the wolf is caught on the deck.
TEST_F(RigScriptTest, EveryWalkAwayFromThePigLeavesTheShipsDeckBehind) {
    LevelPropsPlace(w(), Level::PirateShip);
    t->step(1);
    const Platform& deck = *w().first<Platform>();
    pig->x = deck.right + 120;  // the chainsaw's charge runs on while within 480 px of him
    const double onGround = groundPos() + 32, onDeck = onGround - (deck.height - 32);
    struct Place {
        const char* name;
        double x, y;
    };
    // The pig stands right of the deck, so every one of them walks away from him to the left.
    const Place places[] = {{"right of its side", deck.right + 24, onGround},
                            {"under its right half", deck.center + 60, onGround},
                            {"under its left half", deck.left + 80, onGround},
                            {"on top of it", deck.center - 20, onDeck}};
    struct Kind {
        const char* kind;
        const char* away;  // the act that walks it away from the pig
    };
    const Kind kinds[] = {{"footballWolf", "retreat"}, {"pokeWolf", "retreat"}, {"chainsawWolf", "charge"}};
    for (const Kind& k : kinds) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(k.kind) + " " + p.name);
            BodyCore& b = spawn<BodyCore>(k.kind, 1500);
            ASSERT_TRUE(stepUntil([&] { return !b.firstLand; }, 120, "the first landing"));
            b.x = p.x;
            b.y = p.y;
            b.dir = -1;
            b.hSpeed = b.runSpeed;
            // One attack on the count is what a chainsaw wolf has during its first charge and a
            // footballer after its first kick, so the script is resumed midway and not at its last
            // round.
            b.attackCount = 1;
            // A retreat belongs to a footballer without its ball, so both the weapon and the flag
            // are cleared. The chainsaw wolf keeps its saw for the charge.
            if (std::string_view(k.away) == "retreat") {
                w().get<RigWeapon>(RigHands(b)->weapon2)->destroy();
                b.hasWeapon = false;
            }
            SwitchToAct(b, k.away);
            // Expected, not asserted, so that a stuck wolf still reaches the next check, which
            // prints where it stands, and is still destroyed before the next place.
            EXPECT_TRUE(stepUntil([&] { return b.act != k.away; }, 900, std::string("the end of its ") + k.away));
            EXPECT_GT(std::abs(b.x - p.x), 64) << "it is still at " << b.x << " in " << b.act << " dir " << b.dir << " kb " << b.kb;
            b.destroy();
            // A ball kicked in this run would otherwise fly on into the next one.
            for (ProjectileCustom* shot : w().all<ProjectileCustom>()) shot->destroy();
            t->step(1);
        }
    }
}
