// Vehicles and their riders: the riot shield's health and cracks, the barrel's front and
// back, the skateboard's ride and loss, the parrot's passes, the pendulums, hooking and
// unhooking, and a vehicle knocking down another wolf.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/core/math.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyWreckingWolf.h"
#include "game/enemies/VehicleBarrel.h"
#include "game/enemies/VehicleParrot.h"
#include "game/enemies/VehiclePirateSwing.h"
#include "game/enemies/VehicleShield.h"
#include "game/enemies/VehicleSkateboard.h"
#include "game/enemies/VehicleWreckingBall.h"
#include "game/enemies/WolfParts.h"
#include "game/enemies/hits.h"
#include "game/base/Platform.h"
#include "game/director/fight_links.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileBomb.h"

#include <set>

using namespace game;
using enemies_test::EnemyTest;

namespace {

// Shared ground for the vehicle tests: a swat wolf that holds still, and a count of loose parts by
// their picture.
class VehicleTest : public EnemyTest {
protected:
    // A swat wolf 200 px right of the pig, standing still behind its shield.
    BodyCore& swat() {
        auto& wolf = spawn<BodyCore>("swatWolf", 1500);
        wolf.x = pig->x + 200;
        // With no act script running the wolf keeps its place, so the blows a test aims at it land
        // where expected.
        wolf.actScript = "none";
        t->step(2);  // the shield takes its health a frame after it is made
        return wolf;
    }
    // Parts are told apart by sprite alone, so the count covers the whole world and not one wolf's
    // parts.
    int count(const char* sprite) {
        int n = 0;
        for (WolfParts* p : w().all<WolfParts>()) n += p->sprite == w().sprites().find(sprite);
        return n;
    }
};

}  // namespace

// Follows one shield from 5 hp to its end. Each plain blow costs it 1 and the wolf nothing; the
// crack picture is -1 while whole, 0 at 4 and 3 hp, 1 at 2 hp and 2 at 1 hp. The fifth blow
// removes the shield, leaves four parts and frees the wolf, whose own hp begins to fall only with
// the sixth.
TEST_F(VehicleTest, TheShieldTakesTheSwatWolfsBlowsCracksByHealthAndBreaksApart) {
    BodyCore& wolf = swat();
    auto* shield = w().get<VehicleShield>(wolf.vehicle);
    ASSERT_NE(shield, nullptr) << "the swat wolf starts behind its shield";
    EXPECT_TRUE(wolf.hookedToVehicle);
    EXPECT_EQ(shield->owner, wolf.handle());
    EXPECT_EQ(shield->hp, 5);
    const int wolfHp = wolf.hp;
    // hp after the blow, and the crack picture it shows.
    const struct {
        int hp, crack;
    } rows[] = {{4, 0}, {3, 0}, {2, 1}, {1, 2}};
    EXPECT_EQ(ShieldCrackFrame(*shield), -1);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hp);
        strikeAt(wolf, 3);
        t->step(1);
        ASSERT_TRUE(w().exists(shield->handle()));
        EXPECT_EQ(shield->hp, r.hp);
        EXPECT_EQ(ShieldCrackFrame(*shield), r.crack);
        EXPECT_EQ(wolf.hp, wolfHp) << "the shield takes the blow, not the wolf";
        t->step(12);
    }
    // The handle is taken before the last blow, because it can still be asked about once the
    // shield is gone.
    const engine::Handle h = shield->handle();
    strikeAt(wolf, 3);
    t->step(1);
    EXPECT_FALSE(w().exists(h)) << "the fifth blow breaks it";
    EXPECT_FALSE(wolf.hookedToVehicle);
    EXPECT_EQ(count("sprite_shield_parts"), 4);
    EXPECT_EQ(wolf.hp, wolfHp);
    // Bare now, the wolf takes the next blow itself.
    t->step(12);
    strikeAt(wolf, 3);
    t->step(1);
    EXPECT_EQ(wolf.hp, wolfHp - 1);
}

TEST_F(VehicleTest, AnUppercutTearsTheShieldOffWholeAndAHeldWeaponCostsItTwo) {
    BodyCore& wolf = swat();
    auto* shield = w().get<VehicleShield>(wolf.vehicle);
    ASSERT_NE(shield, nullptr);
    // A held melee weapon, live in a swing.
    PogoStick& held = w().create<PogoStick>(wolf.x, wolf.y);
    held.inHand = held.damageEnemy = true;
    // The hit is handed straight to the vehicle with no frame in between. True means that the blow
    // was used up, not that it cost health: the first call takes the shield from 5 to 3, and the
    // second, with the same weapon, also returns true but leaves it at 3.
    EXPECT_TRUE(VehicleAbsorbsHit(wolf, held));
    EXPECT_EQ(shield->hp, 3);
    EXPECT_EQ(held.timeToBreak, 2) << "it breaks on the shield";
    EXPECT_TRUE(VehicleAbsorbsHit(wolf, held)) << "the same blow again is swallowed";
    EXPECT_EQ(shield->hp, 3);
    // The weapon has to go before the uppercut: the shield torn off becomes a PogoStick too, and
    // the search below takes the first one it finds.
    held.destroy();

    const engine::Handle h = shield->handle();
    // Three hp are left, so it is the kind of blow and not the damage so far that takes the shield
    // off. It leaves no parts, only one item that can't be caught.
    strikeAt(wolf, 10);
    t->step(1);
    EXPECT_FALSE(w().exists(h));
    EXPECT_FALSE(wolf.hookedToVehicle);
    EXPECT_EQ(count("sprite_shield_parts"), 0) << "torn off whole, not broken";
    PogoStick* drop = w().first<PogoStick>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->ID, "shield");
    EXPECT_EQ(drop->sprite, w().sprites().find("sprite_vehicle_shield"));
    EXPECT_FALSE(drop->catchable);
}

// The blows are aimed at the rider, and the barrel decides by comparing the strike's heading with
// its own. Rolling left (-1), it meets a strike heading right (1) with its front and swallows it;
// one heading left (-1) comes from behind and breaks it.
TEST_F(VehicleTest, ABarrelSwallowsBlowsFromTheFrontAndBreaksOnOneFromBehind) {
    auto& barrel = spawn<VehicleBarrel>("pirateBarrel", -400);
    EXPECT_GT(barrel.x, w().roomWidth()) << "barrels always come in from the right";
    EXPECT_EQ(barrel.dir, -1);
    auto* rider = w().get<BodyCore>(barrel.owner);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->ID, "enemyFisherman");
    t->step(2);
    // The barrel is moved, not the rider. The frame that follows lets the rider catch up before
    // its hp is noted and it is struck.
    barrel.x = pig->x + 300;
    t->step(1);
    EXPECT_EQ(rider->act, "vehicle");
    const int hp = rider->hp;
    // The barrel rolls left: a strike heading right meets its front.
    strikeAt(*rider, 3, 1);
    t->step(1);
    EXPECT_TRUE(w().exists(barrel.handle()));
    EXPECT_EQ(rider->hp, hp);
    EXPECT_TRUE(rider->hookedToVehicle);
    t->step(12);
    const engine::Handle h = barrel.handle();
    strikeAt(*rider, 3, -1);
    t->step(1);
    EXPECT_FALSE(w().exists(h));
    EXPECT_FALSE(rider->hookedToVehicle);
    // A blow from behind stuns for 60 frames, twice what the rider gets when the barrel breaks on
    // the deck.
    EXPECT_EQ(rider->stunTime, 60);
    EXPECT_TRUE(rider->kb) << "thrown out of the broken barrel";
    EXPECT_EQ(played("snd_break"), 1);
}

TEST_F(VehicleTest, TheSkateboardCarriesItsWolfUntilAHitAndIsThenKickedUpAsAnItem) {
    auto& skater = spawn<BodyCore>("skaterWolf", 1500);
    auto* board = w().get<VehicleSkateboard>(skater.vehicle);
    ASSERT_NE(board, nullptr) << "the skater starts on its board";
    pig->x = 40;  // out of the board's way: its boxes would end on him
    // Wolf and board are placed together, as the ride is measured from the board's x. Ten frames
    // at 6 px take it from 1040 to 980.
    skater.x = board->x = 1040;
    const double x0 = board->x;
    t->step(10);
    EXPECT_NEAR(board->x, x0 - 60, 1e-9) << "6 px a frame";
    // Carried from where the board stood as the frame began.
    EXPECT_NEAR(skater.x, board->xprevious + engine::LengthdirX(42, board->imageAngle + 90), 1e-6);
    EXPECT_EQ(skater.dir, board->dir);
    // Its box comes again and again, 64 px ahead of it.
    stepUntil([&] { return w().get(board->hitbox) != nullptr; }, 70, "the ridden board's next box");
    // The box may have been placed a frame before it is looked at, and the board moves 6 px in
    // that time; the tolerance of 6.5 covers it.
    if (engine::Instance* box = w().get(board->hitbox)) { EXPECT_NEAR(box->x, board->x + 64 * board->dir, 6.5); }

    strikeAt(skater, 3);
    t->step(1);
    EXPECT_FALSE(skater.hookedToVehicle);
    EXPECT_TRUE(board->knockable);
    EXPECT_EQ(board->owner, engine::noone);
    // The blow clears the owner in its own frame, but the hitbox is checked one frame later, when
    // the board has run once without a rider.
    t->step(1);
    EXPECT_EQ(w().get(board->hitbox), nullptr) << "a riderless board hurts nobody";

    const engine::Handle h = board->handle();
    // A strike made right on the loose board replaces it with a catchable item. The item remembers
    // the skater as its last owner even though the board's own owner is already noone.
    PlayerStrike& kick = w().create<PlayerStrike>(board->x, board->y);
    kick.player = pig->handle();
    t->step(1);
    EXPECT_FALSE(w().exists(h));
    PogoStick* item = w().first<PogoStick>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sprite, w().sprites().find("sprite_vehicle_skateboard"));
    EXPECT_TRUE(item->catchable);
    EXPECT_EQ(item->lastOwner, skater.handle());
    EXPECT_EQ(played("snd_skateboard"), 2) << "one as the skater came in, one for the kick";
}

// Three passes mean two turns: each change of dir counts as one, and each pass brings a new bomb.
// After the first turn the parrot must no longer count as an enemy, so a single frame that says
// otherwise spoils the flag for good.
TEST_F(VehicleTest, AParrotMakesAtMostThreePassesWithABombEachAndCountsAsAnEnemyOnlyOnItsFirst) {
    auto& parrot = spawn<VehicleParrot>("parrot", -164);
    const engine::Handle h = parrot.handle();
    EXPECT_EQ(parrot.bombsTaken, 1);
    EXPECT_TRUE(parrot.countAsEnemy);
    pig->canBeDamaged = false;  // its bombs fall on him: he stands through them
    std::set<std::uint64_t> bombs;
    int turns = 0, lastDir = parrot.dir;
    bool countedAfterTurn = false;
    // The frame limit ends the loop even if the parrot stays; the check after it then reports
    // that.
    for (int i = 0; i < 4000 && w().exists(h); ++i) {
        t->step(1);
        // Set again after each frame, so that the pig stays unhurt even if the step turned his
        // damage back on.
        pig->canBeDamaged = false;
        // The parrot may have gone during this step, and its fields are not to be read after that.
        if (!w().exists(h)) break;
        if (parrot.dir != lastDir) ++turns, lastDir = parrot.dir;
        countedAfterTurn |= turns > 0 && parrot.countAsEnemy;
        // The set keeps ids, so a bomb carried for many frames counts once.
        if (w().get(parrot.bomb)) bombs.insert(parrot.bomb.id);
        EXPECT_LE(parrot.bombsTaken, 3);
    }
    EXPECT_FALSE(w().exists(h)) << "the parrot never left";
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(bombs.size(), 3u);
    EXPECT_FALSE(countedAfterTurn);
}

TEST_F(VehicleTest, APunchedParrotLetsGoOfItsBomb) {
    auto& parrot = spawn<VehicleParrot>("parrot", -164);
    parrot.x = pig->x - 300;
    t->step(2);
    auto* bomb = w().get<ProjectileBomb>(parrot.bomb);
    ASSERT_NE(bomb, nullptr) << "it flies in with a bomb";
    EXPECT_EQ(bomb->owner, parrot.handle());
    EXPECT_FALSE(bomb->dropped);
    EXPECT_LT(bomb->y, parrot.y + 70) << "held under it";
    // The punch is made right on the parrot and given the pig as its player, then one frame lets
    // them meet. The bomb outlives the hit: it is freed of its owner, marked as dropped and
    // catchable, and begins to fall.
    PlayerStrike& punch = w().create<PlayerStrike>(parrot.x, parrot.y);
    punch.player = pig->handle();
    t->step(1);
    EXPECT_TRUE(parrot.dead);
    EXPECT_TRUE(bomb->dropped);
    EXPECT_TRUE(bomb->catchable);
    EXPECT_EQ(bomb->owner, engine::noone);
    EXPECT_DOUBLE_EQ(bomb->grav, 0.22);
}

// Runs the same bomb against a ridden and a loose shield. Shield and bomb are gone in both cases;
// only the ridden one throws its wolf.
TEST_F(VehicleTest, APigsBombBreaksAVehicleAndThrowsOffOnlyARiderThatIsThere) {
    struct Case {
        const char* what;
        bool ridden;
    };
    for (const Case& c : {Case{"a swat wolf's shield", true}, Case{"a loose shield", false}}) {
        SCOPED_TRACE(c.what);
        BodyCore& wolf = swat();
        auto* shield = w().get<VehicleShield>(wolf.vehicle);
        ASSERT_NE(shield, nullptr);
        if (!c.ridden) UnhookFromVehicle(wolf);
        // Cleared just before the bomb, so that a knock seen afterwards can come only from it.
        wolf.kb = false;
        const engine::Handle sh = shield->handle();
        // Met on the shield itself (a bomb on the wolf's body takes the gate's road instead).
        ProjectileBomb& bomb = w().create<ProjectileBomb>(shield->x, shield->y - 400);
        bomb.damageEnemy = true;
        bomb.ignoreFor = 0;
        const engine::Handle bh = bomb.handle();
        BombTouchesVehicle(bomb, *shield);
        EXPECT_FALSE(w().exists(sh));
        EXPECT_FALSE(w().exists(bh));
        EXPECT_FALSE(wolf.hookedToVehicle);
        EXPECT_EQ(wolf.kb, c.ridden) << "only a rider is thrown";
        // The wolf of this case is removed, with a frame to settle, before the next case spawns
        // its own.
        wolf.destroy();
        t->step(1);
    }
}

TEST_F(VehicleTest, APunchedParrotFallsSpinningAndGoesBelowTheView) {
    auto& parrot = spawn<VehicleParrot>("parrot", -164);
    parrot.x = pig->x - 300;
    t->step(1);
    PlayerStrike& punch = w().create<PlayerStrike>(parrot.x, parrot.y);
    punch.player = pig->handle();
    t->step(1);
    EXPECT_TRUE(parrot.dead);
    // The hit itself gives a speed of 12. This reading comes after a whole frame, so it asks only
    // for more than 11.
    EXPECT_GT(parrot.speed(), 11);
    const engine::Handle h = parrot.handle();
    const double a0 = parrot.imageAngle;
    t->step(1);
    // The turn is measured without its sign, as the parrot may spin either way.
    EXPECT_GE(std::abs(parrot.imageAngle - a0), 4);
    stepUntil([&] { return !w().exists(h); }, 600, "the dead parrot's fall out of the view");
}

// The swing hangs on a 524 px arm and its place comes from the angle: 180 is level on the left,
// 270 straight below the pivot. At 269.9 it is still about 0.9 px left of the pivot, so a single
// frame carries it past the bottom and has to set passedPlayer.
TEST_F(VehicleTest, APendulumPassesThePigAsItIsDrawnAndGoesOncePastTheHorizontalRiderless) {
    auto& swing = spawn<VehiclePirateSwing>("pirateSwing", -164);
    t->step(2);
    ASSERT_TRUE(swing.active);
    EXPECT_EQ(swing.dir, 1) << "made on the left it swings forward from 180";
    EXPECT_GT(swing.angle, 180);
    // The angle moves in the draw event: set just short of 270, one frame passes it.
    swing.angle = 269.9;
    swing.passedPlayer = false;
    t->step(1);
    EXPECT_GT(swing.angle, 270);
    EXPECT_TRUE(swing.passedPlayer);
    EXPECT_NEAR(swing.x, swing.pivotX + 524 * std::cos(engine::DegToRad(swing.angle)), 1e-6);

    auto* rider = w().get<BodyCore>(swing.owner);
    ASSERT_NE(rider, nullptr);
    // Unhooking the rider does not remove the swing. On the next frame it stops hitting others,
    // yet it stays in the world until it has gone past the horizontal.
    UnhookFromVehicle(*rider);
    const engine::Handle h = swing.handle();
    t->step(1);
    EXPECT_FALSE(swing.hitOthers);
    EXPECT_TRUE(w().exists(h)) << "riderless, it swings on to the horizontal";
    stepUntil([&] { return !w().exists(h); }, 2000, "the riderless swing's removal past the horizontal");
}

TEST_F(VehicleTest, ARiderlessWreckingBallStillMakesBoxesAndThePendulumKnocksDownARig) {
    auto& ball = spawn<VehicleWreckingBall>("wreckingBall", 1500);
    auto* rider = w().get<EnemyWreckingWolf>(ball.owner);
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->hookedToVehicle);
    // The link goes one way: the ball knows its rider as owner, while the rider's vehicle stays
    // noone although it is flagged as hooked. That is how blows get past the ball.
    EXPECT_EQ(rider->vehicle, engine::noone) << "hits reach the rider straight";
    t->step(2);
    EXPECT_EQ(ball.dir, -1);
    rider->destroy();
    t->step(1);
    // The old box has to end first; otherwise the wait after it could be met by a box made while
    // the rider was still there.
    stepUntil([&] { return w().get(ball.hitbox) == nullptr; }, 10, "the box's end");
    stepUntil([&] { return w().get(ball.hitbox) != nullptr; }, 90, "a new box of the riderless ball");

    EXPECT_FALSE(ball.hitOthers);
}

TEST_F(VehicleTest, APendulumPastThePigKnocksDownTheRigWhoseHeadItMeets) {
    auto& ball = spawn<VehicleWreckingBall>("wreckingBall", 1500);
    auto& rig = spawn<BodyCore>("policeWolf", 1500);
    rig.actScript = "none";
    t->step(2);
    const int hp = rig.hp;
    struct Case {
        bool passed, knocked;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.passed);
        // Up to three frames are given for the meeting. In the first case all three must pass
        // without a knock, and in the second the loop ends as soon as one comes.
        for (int i = 0; i < 3 && !rig.kb; ++i) {
            // Both fields are set again on each try, as a frame of swinging may change them; a
            // swing speed of 0 keeps the ball from moving off.
            ball.passedPlayer = c.passed;
            ball.swingSpeed = 0;
            BodyHead* hd = RigHead(rig);
            ASSERT_NE(hd, nullptr);
            rig.x = ball.x;
            // This puts the head, not the body, at the ball's height. If the head is 100 px above
            // the rig's own y, the rig is set 100 px below the ball.
            rig.y = ball.y + (rig.y - hd->y);
            t->step(1);
        }
        EXPECT_EQ(rig.kb, c.knocked);
    }
    EXPECT_EQ(rig.hp, hp) << "a knock, not a blow";
    EXPECT_EQ(rig.stunTime, 15);
}

TEST_F(VehicleTest, AKnockFromAVehicleLiftsOnlyAWolfNotAlreadyFlying) {
    auto& ball = spawn<VehicleWreckingBall>("wreckingBall", 1500);
    t->step(2);
    struct Case {
        const char* what;
        bool flying;
        double vMin, vMax;
    };
    // A level knock (EnemyKnockback) sets -3; a standing wolf is then lifted by 4 to 9 more.
    for (const Case& c : {Case{"standing", false, -9, -4}, Case{"already flying", true, -3, -3}}) {
        SCOPED_TRACE(c.what);
        auto& rig = spawn<BodyCore>("policeWolf", 1500);
        t->step(2);
        rig.kb = c.flying;
        rig.vSpeed = -7.5;
        // The same ball strikes the wolves of both cases, so its memory of the last one hit is
        // cleared each time.
        ball.lastHitId = -1;
        VehicleHitsAnotherEnemy(rig, ball);
        EXPECT_GE(rig.vSpeed, c.vMin);
        EXPECT_LE(rig.vSpeed, c.vMax);
        EXPECT_TRUE(rig.kb && rig.hit && rig.stun);
        // The wolf is thrown the way the ball swings, and it remembers the ball's strike id as the
        // last thing that hit it.
        EXPECT_EQ(rig.kbDir, ball.dir);
        EXPECT_TRUE(rig.lastHitId.isStrike(ball.strikeid));
    }
}

TEST_F(VehicleTest, UnhookingAWolfWithoutAVehicleClearsOnlyItsOwnFlags) {
    BodyCore& wolf = swat();
    auto* shield = w().get<VehicleShield>(wolf.vehicle);
    ASSERT_NE(shield, nullptr);
    // The second wolf has the flag but no vehicle, while the swat wolf nearby has both. Unhooking
    // the first must clear its flag and put its act back to idle, without taking the shield from
    // the other one.
    auto& loner = spawn<BodyCore>("policeWolf", 1500);
    loner.hookedToVehicle = true;  // flagged but riding nothing
    loner.act = "move";
    UnhookFromVehicle(loner);
    EXPECT_FALSE(loner.hookedToVehicle);
    EXPECT_EQ(loner.act, "idle");
    EXPECT_EQ(shield->owner, wolf.handle()) << "another wolf's shield is left alone";
    EXPECT_FALSE(shield->knockable);
    EXPECT_TRUE(wolf.hookedToVehicle);
}

// Two steps of one wolf's end. Knocking the rider off swaps the EnemyWreckingWolf for a BodyCore
// of kind wreckingWolf: its kind's statistic goes up, but the kills do not. Killing that
// replacement then adds the one kill, to the fight's count and to the total alike.
TEST_F(VehicleTest, AWreckingRiderKnockedOffIsNoKillAndEachWolfCountsItsKindOnce) {
    auto& ball = spawn<VehicleWreckingBall>("wreckingBall", 1500);
    auto* rider = w().get<EnemyWreckingWolf>(ball.owner);
    ASSERT_NE(rider, nullptr);
    t->step(2);
    const int kills = G(w()).kills;
    // Damage 8 against its 5 hp.
    strikeAt(*rider, 500);
    t->step(1);
    EXPECT_EQ(w().count<EnemyWreckingWolf>(), 0);
    int replacements = 0;
    BodyCore* off = nullptr;
    // The loop counts the replacements and keeps a pointer to the last, so the check for exactly
    // one also settles which wolf the rest of the test strikes.
    for (BodyCore* b : w().all<BodyCore>())
        if (b->ID == "wreckingWolf") ++replacements, off = b;
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(G(w()).kills, kills) << "knocked off, not killed";
    EXPECT_EQ(stat("stat_total_kills"), 0);
    EXPECT_EQ(stat("stat_killed_rocket_wolves"), 1);
    if (SpawnControl* sc = w().first<SpawnControl>()) { EXPECT_EQ(sc->wreckingKnocks, 1); }
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->kb);
    EXPECT_EQ(off->ignoreHits, 30);
    // The wolf that flew off is the one kill.
    off->ignoreHits = 0;
    off->hp = 1;
    PlayerStrike& blow = w().create<PlayerStrike>(off->x, off->y);
    blow.player = pig->handle();
    EnemyTakesCoreHit(*off, blow);
    EXPECT_EQ(G(w()).kills, kills + 1);
    EXPECT_EQ(stat("stat_total_kills"), 1);
}

TEST_F(VehicleTest, TheDeckTurnsABarrelBackOnceAndBreaksItTheSecondTime) {
    Platform& deck = w().create<Platform>(100, 290);
    auto& barrel = spawn<VehicleBarrel>("pirateBarrel", 1500);
    auto* rider = w().get<BodyCore>(barrel.owner);
    ASSERT_NE(rider, nullptr);
    // Set 100 px right of the deck and rolling left, the barrel reaches the deck by itself. The
    // first touch turns it round with a hop and keeps the rider aboard.
    barrel.x = deck.right + 100;
    ASSERT_TRUE(stepUntil([&] { return barrel.platformTouches == 1; }, 120, "the barrel's first meeting with the deck"));
    EXPECT_EQ(barrel.dir, 1) << "turned back";
    EXPECT_LT(barrel.vSpeed, 0) << "with a hop";
    EXPECT_TRUE(rider->hookedToVehicle);
    // Back at the deck again (as after its turn at the view's edge).
    barrel.dir = -1;
    const engine::Handle h = barrel.handle();
    stepUntil([&] { return !w().exists(h); }, 120, "the barrel breaking on the deck");
    EXPECT_FALSE(rider->hookedToVehicle);
    // Breaking on the deck stuns the rider for 30 frames and throws it out, as a blow from behind
    // does.
    EXPECT_EQ(rider->stunTime, 30);
    EXPECT_TRUE(rider->kb);
}

TEST_F(VehicleTest, AVehicleHitFliesAwayFromTheBlowTurnedTowardStraightUp) {
    struct Case {
        const char* what;
        double dx, dy;  // where the blow lies from the parrot
        double direction;
    };
    // The flight starts straight away from the blow and is then turned 15 degrees toward 90. A
    // blow from the left gives 0 and so 15; from the right, 180 and so 165; from low left, 45 and
    // so 60. One from below already gives 90 and stays there. Since y grows downward, a dy of 100
    // means below.
    for (const Case& c : {Case{"from its left", -100, 0, 15}, Case{"from its right", 100, 0, 165},
                          Case{"from below", 0, 100, 90}, Case{"from low left", -100, 100, 60}}) {
        SCOPED_TRACE(c.what);
        auto& parrot = spawn<VehicleParrot>("parrot", -164);
        Attack& blow = w().create<Attack>(parrot.x + c.dx, parrot.y + c.dy);
        EXPECT_TRUE(VehicleGetsHit(pig, &blow, parrot));
        EXPECT_TRUE(parrot.dead);
        EXPECT_NEAR(parrot.direction(), c.direction, 1e-6);
        EXPECT_DOUBLE_EQ(parrot.speed(), 12);
        EXPECT_FALSE(VehicleGetsHit(pig, &blow, parrot)) << "a dead parrot takes no second hit";
        blow.destroy();
        parrot.destroy();
    }
}
