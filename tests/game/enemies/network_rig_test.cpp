// The network rig fighter: dressed a frame after it is made, idle with its bob, deaf to this
// machine's keys but for a walking pose, and its weapon's box is the player's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/PlayerRig.h"
#include "game/enemies/RigWeapon.h"
#include "game/enemies/WeaponHitboxPlayer.h"
#include "enemy_fixture.h"

namespace {

using game::PlayerRig;

// One row for each way a lady comes into the room. Tests run the same steps on both, and `network`
// both picks how she is made and says which outcome to expect.
struct Lady {
    const char* what;
    bool network;
};
constexpr Lady kLadies[] = {{"network rig", true}, {"lady wolf", false}};

class NetworkRigTest : public enemies_test::EnemyTest {
protected:
    // The cast is unchecked, so it relies on NetworkRigCreate handing back a PlayerRig. The height
    // passed in is only a start, since `y` is then set to the rig's own `gY`.
    PlayerRig& makeRig(double x = 400) {
        auto& rig = static_cast<PlayerRig&>(game::NetworkRigCreate(w(), x, groundPos() + 24, "ladyWolf"));
        rig.y = rig.gY;  // standing, as the relay places one
        return rig;
    }
    // A lady standing at 300, as the network fighter or as the wolf a wave brings; the wolf's
    // act script is off, so nothing of its own (a walk, a swing) stirs it.
    game::BodyCore& standingLady(bool network) {
        game::BodyCore& rig =
            network ? static_cast<game::BodyCore&>(makeRig(300)) : spawn<game::BodyCore>("ladyWolf", 300);
        // Set before the first step, so the act script never gets a frame to run. The three frames
        // after it let the outfit and weapon be made, which the tests then look up.
        rig.actScript = "none";
        rig.y = rig.gY;
        t->step(3);
        return rig;
    }
    // Null when the rig has no hands yet or when the `weapon2` handle finds no live weapon, so
    // callers check the result before using it.
    game::RigWeapon* frontWeapon(game::BodyCore& rig) {
        auto* hands = game::RigHands(rig);
        return hands ? w().get<game::RigWeapon>(hands->weapon2) : nullptr;
    }
};

}  // namespace

TEST_F(NetworkRigTest, MadeAsALadyItWearsHerOutfitAFrameLaterAndStandsIdleBobbing) {
    PlayerRig& rig = makeRig();
    EXPECT_EQ(frontWeapon(rig), nullptr);
    t->step(1);
    ASSERT_TRUE(rig.setup);
    auto* head = game::RigHead(rig);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->hat, 9);
    EXPECT_EQ(head->hair, 1);
    EXPECT_EQ(rig.shirt, 7);
    EXPECT_EQ(rig.pants, 5);
    auto* purse = frontWeapon(rig);
    ASSERT_NE(purse, nullptr);
    EXPECT_EQ(purse->sprite, w().sprites().find("sprite_weapon_purse"));
    const double x0 = rig.x;
    double lo = 0, hi = 0;
    // Both ends of the swing are checked, so the loop has to be long enough for the bob to reach
    // its top and its bottom. `lo` and `hi` start at 0 and only widen.
    for (int i = 0; i < 130; ++i) {
        t->step(1);
        lo = std::min(lo, rig.iddleWiggle);
        hi = std::max(hi, rig.iddleWiggle);
    }
    EXPECT_EQ(rig.act, "idle");
    EXPECT_EQ(rig.x, x0);
    EXPECT_NEAR(hi, 2, 0.01);
    EXPECT_NEAR(lo, -2, 0.01);
}

TEST_F(NetworkRigTest, ThisMachinesKeysOnlyTurnAnIdleRigToWalking) {
    struct Case {
        const char* what;
        int key;
        const char* act;
    };
    const Case cases[] = {
        {"left", engine::key::Left, "move"},
        {"right", engine::key::Right, "move"},
        {"up", engine::key::Up, "idle"},
        {"down", engine::key::Down, "idle"},
        {"space", engine::key::Space, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRig& rig = makeRig();
        t->step(3);
        ASSERT_EQ(rig.act, "idle");
        const double x0 = rig.x, y0 = rig.y;
        const int dir0 = rig.dir;
        // The key is down for one frame and released for the next, so the pose is read a frame
        // after release. Releasing it also keeps the key from being held when the next case makes
        // its rig.
        w().input().injectKey(c.key, true);
        t->step(1);
        w().input().injectKey(c.key, false);
        t->step(1);
        EXPECT_EQ(rig.act, c.act);
        EXPECT_EQ(rig.hSpeed, 0);
        EXPECT_EQ(rig.x, x0);
        EXPECT_EQ(rig.y, y0);
        EXPECT_EQ(rig.dir, dir0);
        EXPECT_EQ(game::RigHands(rig)->mid, "");
        rig.destroy();
        t->step(1);
    }
}

TEST_F(NetworkRigTest, ARigFightersWeaponMakesThePlayersBoxAWolfsItsOwn) {
    for (const Lady c : kLadies) {
        SCOPED_TRACE(c.what);
        game::BodyCore& rig = standingLady(c.network);
        game::RigWeapon* purse = frontWeapon(rig);
        ASSERT_NE(purse, nullptr);
        // The attack's call: the weapon's alarm makes the box `hitboxDelay` frames on.
        game::WeaponCreateHitbox(*purse);
        // Stops on the first frame the handle finds a box, so the distance below is measured as
        // the box appears.
        ASSERT_TRUE(stepUntil([&] { return w().get(purse->hitbox) != nullptr; }, 120, "a box"));
        auto* box = w().get<game::WeaponHitbox>(purse->hitbox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->is<game::WeaponHitboxPlayer>(), c.network);
        EXPECT_EQ(box->visible, c.network);
        // The player's box sits 16 px further out: with a `hitrad` of 30 it would be 46 px from
        // the weapon, a wolf's 30. The distance is taken by hypot, so the way the weapon points
        // doesn't matter.
        const double reach = purse->hitrad + (c.network ? 16 : 0);
        EXPECT_NEAR(std::hypot(box->x - purse->x, box->y - purse->y), reach, 1e-6);
        rig.destroy();
        t->step(3);
    }
}

TEST_F(NetworkRigTest, TheRelaysWritesReachOnlyARemoteRig) {
    PlayerRig& remote = makeRig();
    PlayerRig& own = makeRig(500);
    // This flag alone sets the second rig apart from the remote one, and it makes both relay calls
    // refuse it.
    own.controllable = true;
    t->step(1);
    struct Case {
        const char* what;
        engine::Instance* target;
        bool taken;
    };
    const Case cases[] = {{"remote rig", &remote, true}, {"controllable rig", &own, false}, {"the pig", pig, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double x0 = c.target->x;
        // Taken or refused, the answer must match the effect: a refused call returns false and
        // leaves `x` where it was.
        EXPECT_EQ(game::NetworkRigMove(*c.target, 123, 200, -1, 3, -2), c.taken);
        EXPECT_EQ(c.target->x, c.taken ? 123 : x0);
        EXPECT_EQ(game::NetworkRigSetKind(*c.target, "policeWolf"), c.taken);
    }
    EXPECT_EQ(remote.ID, "policeWolf");
    EXPECT_EQ(remote.dir, -1);
    EXPECT_EQ(own.ID, "ladyWolf");
    EXPECT_EQ(pig->skin, "default");
    // No frame is stepped after the kind changes, so the baton must already be in hand when
    // NetworkRigSetKind returns.
    auto* baton = frontWeapon(remote);
    ASSERT_NE(baton, nullptr);
    EXPECT_EQ(baton->sprite, w().sprites().find("sprite_weapon_baton"));
}

TEST_F(NetworkRigTest, AStrikeOnANetworkFightersHeadDoesNothing) {
    for (const Lady c : kLadies) {
        SCOPED_TRACE(c.what);
        game::BodyCore& rig = standingLady(c.network);
        auto* head = game::RigHead(rig);
        ASSERT_NE(head, nullptr);
        const int hp = rig.hp;
        // The strike lands only in the next frame, which leaves time to shrink it and move it from
        // the body to the head.
        game::PlayerStrike& top = strikeAt(rig, 1);
        top.imageXscale = top.imageYscale = 0.25;  // a small box over the skull
        top.x = head->x;
        top.y = head->y - 40;
        // These two checks prove the strike overlaps a head and no body, so a change in `hp` below
        // can only have come through the head.
        ASSERT_FALSE(w().placeMeeting(top, top.x, top.y, engine::TypeOf<game::BodyCore>()));
        ASSERT_TRUE(w().placeMeeting(top, top.x, top.y, engine::TypeOf<game::BodyHead>()));
        t->step(1);
        // Comparing two booleans tests both ways: the network rig must keep its `hp`, and the wolf
        // must lose or change hers. The `kb` check works alike.
        EXPECT_EQ(rig.hp == hp, c.network);
        EXPECT_EQ(!rig.kb, c.network);
        rig.destroy();
        // A strike that did nothing may still be lying there, and would otherwise carry over into
        // the next case.
        clearLoose();
        t->step(2);
    }
}
