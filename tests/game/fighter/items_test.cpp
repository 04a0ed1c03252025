// A wolf's cleaver as the pig meets it: dangerous, catchable past the pig, ignorable far
// past it, caught on a backward strike and thrown back to stick into a wolf, with its
// markers as drawn. Balls, kicks and the basket hat; what the pig holds and what it threw;
// an item knocked out of the hand; hats and weapons falling with no pig; a broken weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/base/Platform.h"
#include "game/enemies/hits.h"
#include "game/fighter/ProjectileBomb.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileCustom.h"
#include "game/interface/Menu.h"
#include "game/interface/menus.h"
#include "game/interface/screens.h"
#include "items_fixture.h"

using namespace game;
using fighter_test::ItemsTest;

namespace {

// Fixture for the thrown-item tests, also used by the hat, breakage, item table, menu and shield
// tests. Starting at room size makes one frame pixel equal one room unit, and marksAround depends
// on that when it turns a room position into a pixel by subtracting the view's corner.
class CleaverTest : public ItemsTest {
protected:
    // Drawn at room size: the markers are read back from the frame.
    CleaverTest() : ItemsTest(testing_support::TestStart::Direct(Room::Game).atRoomSize()) {}
    // A cleaver as an axe-throwing wolf throws it, from the pig's right, travelling left.
    ProjectileAxe& cleaver(double dx, double dy) {
        // The speed of 7 is part of several expectations: the frame limits and the distance
        // windows in the tests are worked out from 7 px a step. Direction 180 is left, so the item
        // comes toward a pig standing at dx to its left.
        auto& axe = w().create<ProjectileAxe>(pig->x + dx, pig->y + dy);
        axe.enemyThrow = true;
        axe.setSpeed(7);
        axe.setDirection(180);
        axe.imageAngle = 90;
        axe.imageXscale = -1;
        return axe;
    }
    // Pixels of the marker colours (red danger, green catch) on the marker's ring around a
    // point of the room.
    struct Marks {
        // Counts of matching pixels, not areas or flags, so tests can compare the two colours by
        // ratio.
        int red = 0, green = 0;
    };
    // Reads the frame as last drawn, so a step must have run since the item moved or changed
    // state. The result is a pair of pixel counts taken on a ring, which keeps the item's own
    // picture in the middle out of the sum.
    Marks marksAround(double x, double y) {
        engine::Renderer& r = w().renderer();
        const engine::View& v = w().view();
        const int cx = static_cast<int>(x - v.x), cy = static_cast<int>(y - v.y);
        Marks m;
        // The square reaches 46 px each way so that the ring's outer radius of 44 fits inside it.
        for (int sy = cy - 46; sy <= cy + 46; ++sy)
            for (int sx = cx - 46; sx <= cx + 46; ++sx) {
                const int d2 = (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy);
                // Squared distances avoid a root. An offset of (40, 10) gives 1700, between 1024
                // and 1936, and is counted; (30, 0) gives 900 and is skipped as too near the
                // centre.
                if (d2 < 32 * 32 || d2 > 44 * 44) continue;
                // Points outside the frame are passed over, so a marker partly off screen yields
                // lower counts instead of a read beyond the edge.
                if (sx < 0 || sy < 0 || sx >= r.portWidth() || sy >= r.portHeight()) continue;
                const engine::Rgba p = r.readPixel(sx, sy);
                // Each comparison adds 0 or 1. A pixel of (200, 60, 60) counts as red. Red needs r
                // above g and green needs g above r, so no pixel can be counted for both.
                m.red += p.r > 150 && p.g < 110 && p.b < 110 && p.r - p.g > 80;
                m.green += p.g > 120 && p.g - p.r > 30 && p.g - p.b > 10;
            }
        return m;
    }
};

}  // namespace

// Follows one flight step by step and records how far past the pig the item is when each flag
// first turns on. Flying 300 px above the pig keeps a hit from ending the flight early.
TEST_F(CleaverTest, ACleaverTurnsCatchable8PxPastThePigAndIgnorable96PxPast) {
    // High over the pig, so it passes untouched.
    ProjectileAxe& axe = cleaver(60, -300);
    const double dodges = stat("stat_projectiles_dodged");
    double catchableAt = 0, ignorableAt = 0;
    for (int f = 0; f < 60 && ignorableAt == 0; ++f) {
        // The flags are read before the step so that the change itself is caught, and the distance
        // is recorded once, in the frame where it happens.
        const bool was = axe.catchable, wasIgnorable = axe.ignorable;
        t->step(1);
        // Positive once the item is left of the pig. From 60 px right with a pig that stands
        // still, ten steps bring it 10 px past, which is over 8; the eleventh step sees that and
        // then moves it to 17, inside the window of 15 to 22.
        if (!was && axe.catchable) catchableAt = pig->x - axe.x;
        if (!wasIgnorable && axe.ignorable) ignorableAt = pig->x - axe.x;
        // Marker frame 0 is the danger marker, 1 the catch marker and -1 means none is shown.
        if (!axe.catchable) { EXPECT_EQ(ProjectileMarkerFrame(axe), 0) << "dangerous before it passes"; }
    }
    // Each is seen in the frame's step, before the frame's 7 px of motion.
    EXPECT_GT(catchableAt, 8 + 7);
    EXPECT_LE(catchableAt, 8 + 14);
    // The same reasoning as for the catch: the offset seen is over 96 by at most one step of 7,
    // and that frame's motion adds another 7.
    EXPECT_GT(ignorableAt, 96 + 7);
    EXPECT_LE(ignorableAt, 96 + 14);
    EXPECT_EQ(stat("stat_projectiles_dodged"), dodges + 1) << "one dodge, counted once";
    EXPECT_EQ(ProjectileMarkerFrame(axe), -1);
}

// Takes one cleaver through its whole life: danger, catch, hold, throw and hit. The order matters,
// since each stage starts from the state the one before it left, including the pig facing right
// and ducking.
TEST_F(CleaverTest, CaughtOnABackwardStrikeAndThrownBackItSticksIntoAWolf) {
    pig->dir = 1;
    // The pig ducks under it; the marker turns from red to green as it passes.
    press(40);
    ASSERT_TRUE(pig->duck);
    ProjectileAxe& axe = cleaver(140, -40);
    // The throw destroys this instance, so the handle is what can still be asked about it
    // afterwards. The axe reference must not be used past that point.
    const engine::Handle caught = axe.handle();
    t->step(2);
    snapshot("catch_01_danger");
    const Marks danger = marksAround(axe.x, axe.y);
    SCOPED_TRACE(testing::Message() << "danger marks " << danger.red << " red, " << danger.green << " green");
    EXPECT_GT(danger.red, 40);
    // A ratio rather than zero, because the scene behind the ring may hold a few pixels of the
    // other colour.
    EXPECT_LT(danger.green * 4, danger.red);
    // After the two steps above it is 126 px to the right, so it needs 23 more steps of 7 to get
    // beyond 30 px past. That spot lies between 8 and 96, where it is catchable and not yet
    // ignorable.
    ASSERT_TRUE(stepUntil([&] { return axe.x < pig->x - 30; }, 60, "the cleaver passing the ducking pig"));
    EXPECT_EQ(pig->hp, 10) << "a ducking pig is not hit";
    ASSERT_TRUE(axe.catchable);
    const Marks catchMark = marksAround(axe.x, axe.y);
    SCOPED_TRACE(testing::Message() << "catch marks " << catchMark.red << " red, " << catchMark.green << " green");
    snapshot("catch_02_catchable");
    EXPECT_GT(catchMark.green, 40);
    EXPECT_LT(catchMark.red * 4, catchMark.green);
    // The backward strike is the catch.
    const double grabbed = stat("stat_things_grabbed");
    // With the pig facing right, this strike goes left, to the side where the cleaver now is. The
    // pose changes at once, while the catch itself is given up to six steps to land.
    press(37);
    EXPECT_EQ(pig->pose(), pose::kHold);
    ASSERT_TRUE(stepUntil([&] { return pig->hasProjectile; }, 6, "the catch"));
    snapshot("catch_03_caught");
    // The very instance that flew in is now held. Catching also makes the pig its thrower and
    // raises its damage to 5, which the later throw does not carry over.
    EXPECT_EQ(pig->projectile, caught);
    EXPECT_TRUE(axe.inHand);
    EXPECT_EQ(axe.thrower, pig->handle());
    EXPECT_EQ(axe.dmg, 5);
    EXPECT_EQ(stat("stat_things_grabbed"), grabbed + 1);
    EXPECT_EQ(logged("ProjectileAxe"), 1);
    EXPECT_EQ(ProjectileMarkerFrame(axe), -1) << "no marker in the hand";

    // A wolf comes from the right; the throw toward it is a fresh copy of the cleaver.
    EnemyWolf& wolf = spawn("basicWolf", pig->x + 420);
    // Set again after spawning so that the distance is exactly 420, whatever spot the spawn
    // settled on.
    wolf.x = pig->x + 420;
    t->step(20);
    snapshot("catch_04_holding");
    press(39);
    EXPECT_FALSE(w().exists(caught));
    EXPECT_FALSE(pig->hasProjectile);
    EXPECT_EQ(pig->pose(), pose::kThrow);
    // The caught cleaver no longer exists, so the first one found is the copy made by the throw.
    ProjectileAxe* thrown = w().first<ProjectileAxe>();
    ASSERT_NE(thrown, nullptr);
    // These three flags are what a pig's throw looks like to the hit checks: harmless to the pig,
    // harmful to enemies, and already past the player. The basket test sets the same three by
    // hand.
    EXPECT_TRUE(thrown->safe && thrown->damageEnemy && thrown->passedPlayer);
    EXPECT_EQ(thrown->dmg, 2) << "a fresh cleaver's damage";
    EXPECT_EQ(thrown->thrower, pig->handle());
    EXPECT_DOUBLE_EQ(thrown->direction(), 0);
    EXPECT_EQ(ProjectileMarkerFrame(*thrown), -1) << "a safe item shows no marker";
    t->step(3);
    snapshot("catch_05_thrown");
    const int hp = wolf.hp;
    // Taken before the hit because sticking into the wolf removes the item; its disappearance is
    // the sign of contact that the wait looks for.
    const engine::Handle th = thrown->handle();
    ASSERT_TRUE(stepUntil([&] { return !w().exists(th); }, 60, "the thrown cleaver reaching the wolf"));
    snapshot("catch_06_stuck");
    EXPECT_EQ(wolf.hp, hp - 2);
    EXPECT_EQ(wolf.stuckProjectile, sprite("sprite_stuck_axe"));
}

// Checks the thrower rule twice: first by letting the item drift over the pig, then by offering it
// to a strike directly.
TEST_F(CleaverTest, WhatThePigThrewNeverHurtsOrIsCaughtByIt) {
    pig->dir = 1;
    auto& axe = w().create<ProjectileAxe>(pig->x, pig->y - 20);
    axe.thrower = pig->handle();
    // At 0.5 px a step it moves only 1.5 px in the three steps, so it stays on the pig for the
    // whole check.
    axe.setSpeed(0.5);
    axe.setDirection(0);
    // A count of 0 means the item is not being ignored for a time, so the pig's unchanged health
    // does not rest on that delay.
    axe.ignoreFor = 0;
    t->step(3);
    EXPECT_EQ(pig->hp, 10);
    EXPECT_FALSE(axe.catchable) << "it never turns catchable for its thrower";
    // Catchable and in reach, still not caught by its thrower.
    axe.catchable = true;
    // The strike is built by hand and passed straight to the hit function, which leaves key
    // presses and pose timing out of the result.
    auto& strike = w().create<PlayerStrike>(axe.x, axe.y);
    strike.player = pig->handle();
    strike.idx = pose::kHold;
    EXPECT_FALSE(PlayerHitsProjectile(pig, strike, axe));
    EXPECT_FALSE(pig->hasProjectile);
}

TEST_F(CleaverTest, TheHeldItemIsNeverKickedKnockedUpOrCaughtByThePigsOwnStrikes) {
    auto& axe = w().create<ProjectileAxe>(pig->x, pig->y);
    axe.ignoreFor = 0;
    axe.catchable = true;
    axe.setSpeed(0);
    // Holding is recorded on both sides: the pig has the flag and the handle, the item has inHand
    // and its owner. A test that sets up a hold by hand has to fill in all four.
    pig->hasProjectile = true;
    pig->projectile = axe.handle();
    axe.inHand = true;
    axe.owner = pig->handle();
    // The three strikes would otherwise kick, knock up or catch a catchable item. A refusal must
    // leave no trace: the strike is still live, the item still in the hand and its speed still 0.
    for (const int idx : {pose::kAirKick, pose::kUppercut, pose::kHold}) {
        SCOPED_TRACE(idx);
        auto& strike = w().create<PlayerStrike>(axe.x, axe.y);
        strike.player = pig->handle();
        strike.idx = idx;
        EXPECT_FALSE(PlayerHitsProjectile(pig, strike, axe));
        EXPECT_TRUE(strike.live());
        EXPECT_TRUE(axe.inHand);
        EXPECT_DOUBLE_EQ(axe.speed(), 0);
        strike.destroy();
    }
}

// A popped item is an unusual mix: it is flagged catchable and shows the catch marker, yet the
// catch check refuses it and so does the check for hitting enemies.
TEST_F(CleaverTest, AnItemKnockedOutOfTheHandShowsTheMarkerButHurtsNobodyAndCannotBeCaught) {
    auto& axe = w().create<ProjectileAxe>(pig->x, pig->y);
    pig->hasProjectile = true;
    pig->projectile = axe.handle();
    axe.inHand = true;
    axe.owner = pig->handle();
    // The false result does not mean that nothing was dropped; the next line shows the hand is
    // empty.
    EXPECT_FALSE(DropProjectile(*pig, true));
    EXPECT_FALSE(pig->hasProjectile);
    t->step(6);
    EXPECT_TRUE(axe.catchable && axe.safe && axe.bounced);
    EXPECT_EQ(ProjectileMarkerFrame(axe), 1);
    EXPECT_FALSE(PlayerCanCatch(*pig, 1));
    EXPECT_FALSE(PlayerCanCatch(*pig, -1));
    // The wolf is put right at the item so that distance cannot be the reason for the refusal.
    EnemyWolf& wolf = spawn("basicWolf", axe.x);
    wolf.x = axe.x;
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, axe)) << "a popped item hurts no enemy";
    EXPECT_EQ(pig->hp, 10);
}

// No step runs between the checks, so the positions stay exactly as set and the wolf's place is
// the one thing that changes the answer.
TEST_F(CleaverTest, AWolfRightInFrontOfThePigTakesTheStrikeInsteadOfACatch) {
    auto& axe = w().create<ProjectileAxe>(pig->x + 40, pig->y);
    axe.setSpeed(0);
    axe.catchable = true;
    // Establishes that the item 40 px ahead can be caught by itself; without this, the refusal
    // below could have another cause.
    ASSERT_TRUE(PlayerCanCatch(*pig, 1)) << "a catchable item in front, nothing else";
    EnemyWolf& wolf = spawn("basicWolf", pig->x + 96);
    wolf.x = pig->x + 96;
    wolf.y = pig->y;
    EXPECT_FALSE(PlayerCanCatch(*pig, 1)) << "the wolf 96 px in front takes the blow";
    wolf.x = pig->x - 96;
    EXPECT_TRUE(PlayerCanCatch(*pig, 1)) << "a wolf behind the pig does not";
}

TEST_F(CleaverTest, HatsAndWeaponsFallAtTheirWolfWithNoPigAndABrokenWeaponOnlyGoes) {
    EnemyWolf& wolf = spawn("basicWolf", 300);
    wolf.x = 300;
    wolf.hat = 2;
    auto& weapon = w().create<PogoStick>(500, 300);
    pig->destroy();
    t->step(1);
    // Read after the step, since the wolf may have moved from 300, and the hat is expected at its
    // present place.
    const double wolfX = wolf.x;
    DropHat(wolf);
    ProjectileAxe* hat = nullptr;
    for (ProjectileAxe* a : w().all<ProjectileAxe>())
        if (!a->is<PogoStick>()) hat = a;
    ASSERT_NE(hat, nullptr);
    EXPECT_DOUBLE_EQ(hat->x, wolfX);
    EXPECT_EQ(hat->sprite, sprite("sprite_hat_drops"));
    // The wolf's hat number becomes the picture index of the falling hat, here 2, and the wolf
    // goes back to -1 for no hat.
    EXPECT_EQ(hat->imageIndex, 2);
    EXPECT_EQ(wolf.hat, -1);
    const int items = w().count<Item>();
    // With nobody holding it the weapon is removed and false is returned. The item count falls by
    // exactly one, which would not hold if broken pieces had been created.
    EXPECT_FALSE(ProjectileBreak(weapon));
    EXPECT_FALSE(weapon.live());
    EXPECT_EQ(w().count<Item>(), items - 1) << "no pieces without a holder";
}

TEST_F(CleaverTest, ABrokenSkateboardLeavesItsHalfInTheHandAndTheOtherPopsUp) {
    pig->dir = 1;
    pig->strikeDir = 1;
    auto& board = w().create<PogoStick>(pig->x, pig->y);
    // The sprite is what makes this a skateboard, and the two broken halves expected below belong
    // to it.
    board.sprite = sprite("sprite_vehicle_skateboard");
    board.owner = pig->handle();
    board.inHand = true;
    pig->hasProjectile = true;
    pig->projectile = board.handle();
    // This only arms the break with a count of 2. The test then breaks the board directly instead
    // of stepping through the count.
    ProjectileShouldBreak(board);
    EXPECT_EQ(board.timeToBreak, 2);
    const int breaks = played("snd_break");
    EXPECT_TRUE(ProjectileBreak(board));
    EXPECT_EQ(played("snd_break"), breaks + 1);
    EXPECT_FALSE(board.live());
    // The pig's handle has been pointed at a new item, the half that stays in the hand, so it must
    // be looked up again; the board itself is gone.
    auto* handle = w().get<Item>(pig->projectile);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(pig->hasProjectile);
    EXPECT_EQ(handle->sprite, sprite("sprite_broken_skate2"));
    EXPECT_TRUE(handle->inHand && handle->throwable);
    ProjectileAxe* head = nullptr;
    for (ProjectileAxe* a : w().all<ProjectileAxe>())
        if (a->sprite == sprite("sprite_broken_skate1")) head = a;
    ASSERT_NE(head, nullptr);
    // The other half appears 78 px ahead on the side the pig strikes, moving straight up at
    // direction 90. It can be caught, and with stuckSprite at -1 it has no picture for sticking
    // into a wolf.
    EXPECT_DOUBLE_EQ(head->x, pig->x + 78);
    EXPECT_DOUBLE_EQ(head->direction(), 90);
    EXPECT_TRUE(head->catchable && head->bounce);
    EXPECT_EQ(head->stuckSprite, -1);
}

// Goes from the table to the hand: lookups by id, then equipping, then replacing the held item
// with the empty choice.
TEST_F(CleaverTest, TheStartItemTableAndEquipping) {
    ItemsInit(w());
    ItemsInit(w());  // once only
    ASSERT_EQ(Items(w()).size(), 4u);
    const ItemRecord* cleaver = ItemGetById(w(), "cleaver");
    ASSERT_NE(cleaver, nullptr);
    EXPECT_EQ(cleaver->image, sprite("sprite_axe_new"));
    EXPECT_EQ(cleaver->object, engine::TypeOf<ItemThrowable>());
    EXPECT_EQ(ItemGetById(w(), "chainsaw")->object, engine::TypeOf<ItemMelee>());
    // An unknown id gives null, and equipping null is refused with false, so the two calls can be
    // chained.
    EXPECT_EQ(ItemGetById(w(), "nothing"), nullptr);
    EXPECT_FALSE(PlayerEquipItem(*pig, nullptr));
    ASSERT_TRUE(PlayerEquipItem(*pig, ItemGetById(w(), "pogoStick")));
    auto* held = w().get<Item>(pig->projectile);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->is<ItemMelee>());
    EXPECT_EQ(held->sprite, sprite("sprite_pogo"));
    EXPECT_EQ(held->ID, "pogoStick");
    const engine::Handle h = held->handle();
    // Unlike an unknown id, "none" is a real entry. Equipping it succeeds, destroys the held item
    // and returns the pig to its standing pose.
    ASSERT_TRUE(PlayerEquipItem(*pig, ItemGetById(w(), "none")));
    EXPECT_FALSE(w().exists(h));
    EXPECT_FALSE(pig->hasProjectile);
    EXPECT_EQ(pig->pose(), pose::kStand);
}

TEST_F(CleaverTest, TheItemChoiceOfAMenuPutsTheChosenItemInThePigsHand) {
    ItemsInit(w());
    auto& menu = t->create<game::MainMenu>(0, 0);
    game::MenuItem& choice = game::MenuItemAdd(menu, "itemSelect", "item");
    choice.active = true;  // the highlighted row takes the press
    game::ItemsCreateMenuOptions(choice);
    ASSERT_TRUE(choice.optionList);
    ASSERT_EQ(choice.optionList->size(), Items(w()).size());
    // Options must keep the table's order, because the loop below uses a position in the table as
    // the option index.
    for (std::size_t i = 0; i < Items(w()).size(); ++i) {
        const game::MenuOption& o = (*choice.optionList)[i];
        EXPECT_EQ(o.id, Items(w())[i].id);
        EXPECT_EQ(o.value, Items(w())[i].id);
        EXPECT_EQ(o.index, Items(w())[i].index);
    }
    // Each choice in turn, as the menu's press hands it over.
    for (const char* id : {"pogoStick", "cleaver", "none"}) {
        SCOPED_TRACE(id);
        const auto at = std::find_if(Items(w()).begin(), Items(w()).end(), [&](const ItemRecord& r) { return r.id == id; });
        game::MenuItemSelectOptionByIndex(choice, static_cast<int>(at - Items(w()).begin()));
        // One press both stores the chosen id in the settings and changes what the pig holds; both
        // are checked.
        game::MenuToggletItem(w(), &menu, choice, 0);
        EXPECT_EQ(game::Cfg(w()).choice.item, id);
        const auto* held = w().get<Item>(pig->projectile);
        if (std::string(id) == "none") {
            EXPECT_FALSE(pig->hasProjectile);
            EXPECT_EQ(held, nullptr);
        } else {
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(held->ID, id);
            EXPECT_EQ(held->sprite, at->image);
        }
    }
}

// --- balls ---

namespace {

// Fixture for the balls, which differ from cleavers in surviving a hit on the pig and bouncing off
// it.
class BallTest : public ItemsTest {
protected:
    // The footballer's ball from the pig's right, arcing toward it.
    ProjectileCustom& ball(double dx, double dy, double direction = 152, double speed = 9) {
        auto& b = w().create<ProjectileCustom>(pig->x + dx, pig->y + dy);
        b.enemyThrow = true;
        b.setDirection(direction);
        b.setSpeed(speed);
        return b;
    }
};

}  // namespace

TEST_F(BallTest, ABallHitsAStandingPigIsPushedBackAndPopsUpButFliesOverADuckingOne) {
    // The same flight is run for both stances, with health and the damage flag reset first so that
    // the first pass cannot affect the second.
    for (const bool ducking : {false, true}) {
        SCOPED_TRACE(ducking ? "ducking" : "standing");
        pig->hp = 10;
        pig->canBeDamaged = true;
        pig->duck = ducking;
        ProjectileCustom& b = ball(70, -30, 180, 6);
        double before = 0;
        ASSERT_TRUE(stepUntil(
            [&] {
                // Keeps the last position seen before the bounce, since the push-back is measured
                // from there.
                if (!b.bounced) before = b.x;
                return b.bounced || b.x < pig->x - 40;
            },
            60, "the ball reaching the pig"));
        if (ducking) {
            EXPECT_FALSE(b.bounced);
            EXPECT_EQ(pig->hp, 10);
        } else {
            EXPECT_EQ(pig->hp, 9);
            EXPECT_TRUE(b.live()) << "a ball is not removed by the hit";
            // In the frame of the hit the ball first travels 6 px left and is then pushed 32 px
            // right. From 650 it would end at 676.
            EXPECT_NEAR(b.x, before - 6 + 32, 1e-9) << "pushed 32 px back against its travel";
            EXPECT_DOUBLE_EQ(b.direction(), 90);
        }
        b.destroy();
        pig->duck = false;
        t->step(30);
    }
}

TEST_F(BallTest, TwoAirKicksGrantTheKickAchievementOnceAndTheKickedBallKills) {
    ProjectileCustom& b = ball(-60, -80, 28, 0.1);
    b.ignoreFor = 0;
    // The achievement comes by the second kick; the third shows that it is not logged again.
    for (int kick = 1; kick <= 3; ++kick) {
        auto& strike = w().create<PlayerStrike>(b.x, b.y);
        strike.player = pig->handle();
        strike.idx = pose::kAirKick;
        // A strike mirrored to -1 kicks to the left. Direction 185 at speed 14 is about 13.9 px
        // left and 1.2 px down per step, toward the wolf placed there afterwards.
        strike.imageXscale = -1;
        ASSERT_TRUE(PlayerHitsProjectile(pig, strike, b));
        EXPECT_DOUBLE_EQ(b.direction(), 185);
        EXPECT_DOUBLE_EQ(b.speed(), 14);
    }
    EXPECT_EQ(logged("a_kickwell"), 1);
    EXPECT_EQ(b.dmg, 100);
    EXPECT_TRUE(b.safe && b.passedPlayer && b.bounce);
    EnemyWolf& wolf = spawn("basicWolf", b.x - 60);
    wolf.x = b.x - 60;
    wolf.hp = 5;
    ASSERT_TRUE(stepUntil([&] { return wolf.dead; }, 30, "the kicked ball killing the wolf"));
    EXPECT_TRUE(b.bounced) << "it pops up off the wolf";
}

// Nothing but passedPlayer changes between the two checks, so that flag alone decides whether this
// ball may hit a wolf.
TEST_F(BallTest, TheGateRefusesABallThatHasNotPassedThePig) {
    EnemyWolf& wolf = spawn("basicWolf", pig->x + 200);
    ProjectileCustom& b = ball(200, -40);
    EXPECT_FALSE(EnemyCanBeHitBy(wolf, b));
    b.passedPlayer = true;
    EXPECT_TRUE(EnemyCanBeHitBy(wolf, b));
}

TEST_F(BallTest, APassingBallTurnsCatchableOnceAndCountsOneDodge) {
    const double dodges = stat("stat_projectiles_dodged");
    ProjectileCustom& b = ball(60, -200, 180, 6);
    ASSERT_TRUE(stepUntil([&] { return b.passedPlayer; }, 60, "the ball passing the pig"));
    EXPECT_TRUE(b.catchable);
    EXPECT_LT(b.x, pig->x - 26);
    // Extra steps after the pass, so that a dodge counted again in later frames would show up.
    t->step(5);
    EXPECT_EQ(stat("stat_projectiles_dodged"), dodges + 1);
}

TEST_F(BallTest, ABallTheDeckKnocksStraightUpFallsAwayOutOfTheRoomAndHurtsNobody) {
    // A deck between the pig and the ball, standing on the ground line.
    auto& deck = w().create<Platform>(pig->x + 60, G(w()).groundPos - 60);
    engine::SpriteInfo box;
    box.name = "test_deck";
    box.width = box.height = 200;
    deck.sprite = w().sprites().addSolid(box, engine::kWhite);
    deck.mask = -1;
    auto& b = ball(320, -20, 170, 9);
    const engine::Handle h = b.handle();
    const int knocks = played("snd_punch");
    // A horizontal speed of 0 is the sign of the knock straight up. The wait also ends if the ball
    // vanishes, and the next check tells the two apart.
    ASSERT_TRUE(stepUntil([&] { return !w().exists(h) || b.hspeed() == 0; }, 60, "the ball meeting the deck"));
    ASSERT_TRUE(w().exists(h));
    // Spent: popped up, it hurts nobody (the gate refuses bounced items).
    ASSERT_TRUE(stepUntil([&] { return !w().exists(h) || b.bounced; }, 2, "the ball spent"));
    ASSERT_TRUE(stepUntil([&] { return !w().exists(h); }, 300, "the ball leaving the room"));
    EXPECT_EQ(played("snd_punch"), knocks + 1) << "the deck knocks it once";
}

// The two wolves keep their hats in different places, one on the wolf itself and one on the head
// of its body rig, and the basket must reach the right one in both cases.
TEST_F(BallTest, ABasketThrownAtAWolfIsWornAsItsHat) {
    for (const char* kind : {"basicWolf", "grannyWolf"}) {
        SCOPED_TRACE(kind);
        // Created without the fixture's helper, which by default expects an EnemyWolf; the common
        // base fits both kinds.
        Enemy& wolf = *static_cast<Enemy*>(Spawn(w(), kind, pig->x + 200));
        wolf.x = pig->x + 200;
        t->step(3);
        if (auto* rig = wolf.is<BodyCore>() ? static_cast<BodyCore*>(&wolf) : nullptr)
            if (BodyHead* head = RigHead(*rig)) head->hat = -1;
        auto& basket = w().create<ProjectileAxe>(wolf.x - 30, wolf.y - 20);
        basket.sprite = sprite("sprite_rig_basket");
        basket.safe = basket.damageEnemy = basket.passedPlayer = true;
        basket.thrower = pig->handle();
        basket.setDirection(0);
        basket.setSpeed(10);
        const double worn = stat("stat_baskethat");
        const engine::Handle bh = basket.handle();
        ASSERT_TRUE(stepUntil([&] { return !w().exists(bh); }, 20, "the basket reaching the wolf"));
        EXPECT_EQ(stat("stat_baskethat"), worn + 1);
        if (auto* rig = wolf.is<BodyCore>() ? static_cast<BodyCore*>(&wolf) : nullptr) {
            ASSERT_NE(RigHead(*rig), nullptr);
            EXPECT_EQ(RigHead(*rig)->hat, 4);
        } else {
            EXPECT_EQ(wolf.hat, 4);
        }
        wolf.destroy();
        t->step(1);
    }
}

TEST_F(CleaverTest, AWolfForgetsTheSwingCountWithTheBlow10FramesLater) {
    EnemyWolf& wolf = spawn("basicWolf", pig->x + 300);
    // A held weapon's third swing hit it.
    auto& weapon = w().create<PogoStick>(wolf.x, wolf.y - 300);
    wolf.lastHitId = HitKey::Of(weapon.handle());
    wolf.strikeCounter = 3;
    // The alarm clears the memory of the last blow on its tenth step: after nine the count is
    // still 3, and one more resets it together with the hitter's id.
    wolf.alarm[Enemy::kLastIdAlarm] = 10;
    t->step(9);
    EXPECT_EQ(wolf.strikeCounter, 3);
    t->step(1);
    EXPECT_FALSE(wolf.lastHitId.isInstance(weapon.handle()));
    EXPECT_EQ(wolf.strikeCounter, Enemy::kNoStrikeCount);
    EXPECT_LT(wolf.strikeCounter, 0) << "swing counts start at 0: none matches it";
}

TEST_F(CleaverTest, ACleaverMeetingTheDeckIsKnockedUpAndABombThereIsRemoved) {
    auto& deck = w().create<Platform>(200, pig->y - 400);
    engine::SpriteInfo box;
    box.name = "test_deck";
    box.width = 200;
    box.height = 100;
    deck.sprite = w().sprites().addSolid(box, engine::kWhite);
    deck.mask = -1;
    deck.imageXscale = deck.imageYscale = 1;
    auto& axe = w().create<ProjectileAxe>(deck.x + 260, deck.y + 50);
    axe.setDirection(180);
    axe.setSpeed(8);
    const int knocks = played("snd_punch");
    // Being turned to 90 marks the knock. The speed of 8 stays, so the motion to the left becomes
    // motion upward, and the item moves to its drop depth.
    ASSERT_TRUE(stepUntil([&] { return axe.direction() == 90; }, 60, "the cleaver meeting the deck"));
    EXPECT_EQ(played("snd_punch"), knocks + 1);
    EXPECT_DOUBLE_EQ(axe.speed(), 8) << "its speed is kept";
    EXPECT_DOUBLE_EQ(axe.imageXscale, 1.1);
    EXPECT_DOUBLE_EQ(axe.depth, axe.dropDepth);
    // A bomb, five frames after its release, goes at the deck.
    auto& bomb = w().create<ProjectileBomb>(deck.x + 100, deck.y + 50);
    bomb.ignoreFor = 0;
    // The bomb is placed inside the deck and does not move, so its removal comes from the overlap
    // and not from flying off.
    bomb.setSpeed(0);
    const engine::Handle b = bomb.handle();
    t->step(7);
    EXPECT_FALSE(w().exists(b));
}

// Runs the same upward flight on two levels; the level in the settings is the only difference
// between the passes.
TEST_F(CleaverTest, AKnockedShieldSinksBehindTheFightersAtItsTopOnlyInTheCity) {
    for (const Level level : {Level::City, Level::Forest}) {
        SCOPED_TRACE(level == Level::City ? "city" : "forest");
        cfg().choice.level = level;
        auto& shield = w().create<PogoStick>(pig->x + 300, pig->y - 100);
        shield.depthSwitch = true;
        shield.setDirection(90);
        shield.setSpeed(3);
        const int knocks = played("snd_shield"), grants = logged("a_shield_knock");
        // Sent up at 3, the shield slows until its speed turns negative, and that change of sign
        // is taken as the top of its flight.
        ASSERT_TRUE(stepUntil([&] { return shield.speed() < 0; }, 20, "the shield's top"));
        if (level == Level::City) {
            EXPECT_DOUBLE_EQ(shield.depth, 101);
            // The switch is cleared as it is used, so the sound and the achievement come once. In
            // the forest it stays set and nothing is granted.
            EXPECT_FALSE(shield.depthSwitch);
            EXPECT_EQ(played("snd_shield"), knocks + 1);
            EXPECT_EQ(logged("a_shield_knock"), grants + 1);
        } else {
            EXPECT_TRUE(shield.depthSwitch);
            EXPECT_EQ(logged("a_shield_knock"), grants);
        }
        shield.destroy();
        t->step(1);
    }
}
