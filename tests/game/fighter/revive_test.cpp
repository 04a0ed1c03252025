// When the revive is offered, and what it does.
#include "fighter_fixture.h"
#include "game/interface/menus.h"
#include "game/shell/game_state.h"

using namespace game;
using fighter_test::FighterTest;

TEST_F(FighterTest, TheReviveIsOfferedOnlyWhenEveryConditionHolds) {
    // The first row is the baseline and each refused row changes one value of it, so a failure
    // points at one condition. Kills must exceed ten: 10 is refused, 11 is enough. The portal
    // release gets the offer even with no video loaded.
    struct Row {
        const char* name;
        bool video;
        const char* release;
        bool enabled;
        Mode mode;
        bool wasRevived;
        int kills;
        bool offered;
    } rows[] = {
        {"all hold", true, "steam", true, Mode::Classic, false, 11, true},
        {"ten kills", true, "steam", true, Mode::Classic, false, 10, false},
        {"no video", false, "steam", true, Mode::Classic, false, 11, false},
        {"no video on the portal", false, "vistra", true, Mode::Classic, false, 11, true},
        {"revive switched off", true, "steam", false, Mode::Classic, false, 11, false},
        {"one-health mode", true, "steam", true, Mode::OneHp, false, 11, false},
        {"already revived", true, "steam", true, Mode::Classic, true, 11, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every input is set again for each row, so nothing carries over from the row before.
        testing_support::AdNetwork(w()).setRewardedLoaded(r.video);
        cfg().edition.release = r.release;
        cfg().ads.reviveEnabled = r.enabled;
        cfg().choice.mode = r.mode;
        G(w()).wasRevived = r.wasRevived;
        G(w()).kills = r.kills;
        EXPECT_EQ(PlayerCanBeRevived(w()), r.offered);
    }
}

TEST_F(FighterTest, TheReviveRaisesTheBodyAndRestartsTheFight) {
    // Both counters start equal, so that afterwards the kept one (14) and the cleared one (0) can
    // be told apart.
    G(w()).kills = 14;
    G(w()).killsSession = 14;
    PlayerDies(*pig);
    ASSERT_TRUE(stepUntil([&] { return pig->reallyDead; }, 200, "the body coming to rest"));
    GameStateSet(w(), GameState::Over);  // as the fight's end leaves it
    // Returns a handle, not a reference, because the revive destroys some of these objects and a
    // handle can still be asked whether its object exists.
    auto button = [&](const char* mid) {
        MobileButton& b = w().create<MobileButton>(0, 0);
        b.mid = mid;
        return b.handle();
    };
    const engine::Handle pause = button("pause"), exit = button("exit"), retry = button("restart");
    const engine::Handle menu = w().create<GameOverMenu>(0, 0).handle();

    PlayerRevive(*pig);

    EXPECT_FALSE(pig->dead);
    EXPECT_FALSE(pig->reallyDead);
    EXPECT_EQ(pig->hp, 5);
    EXPECT_FALSE(pig->canBeDamaged);
    EXPECT_TRUE(pig->flash);
    EXPECT_EQ(pig->alarm[Player::kDamageAlarm], 120);
    // A fifth of a full jump, 14 * 0.2 = 2.8. No frame has run since the revive, so gravity has
    // not lowered it yet.
    EXPECT_NEAR(pig->vSpeed, pig->jumpSpeed * 0.2, 1e-9);
    EXPECT_TRUE(G(w()).wasRevived);
    EXPECT_EQ(G(w()).kills, 14);
    EXPECT_EQ(G(w()).killsSession, 0);
    EXPECT_TRUE(GameStateIs(w(), GameState::Running));
    EXPECT_TRUE(w().exists(pause));
    EXPECT_TRUE(w().exists(exit));
    EXPECT_FALSE(w().exists(retry));
    EXPECT_FALSE(w().exists(menu));
    EXPECT_FALSE(PlayerCanBeRevived(w()));  // once a fight

    // It rises from where it lay, lands, and the blink ends with the invulnerability.
    t->step(119);
    // The alarm of 120 has one frame left here; the next step runs it out and clears the
    // invulnerability and the blink together.
    EXPECT_FALSE(pig->canBeDamaged);
    t->step(1);
    EXPECT_TRUE(pig->canBeDamaged);
    EXPECT_FALSE(pig->flash);
    // The body lay 32 px under this line, so the landing has to bring it back up to the line
    // itself.
    EXPECT_EQ(pig->y, ground());
}

TEST_F(FighterTest, BackPausesTheRevivedFight) {
    PlayerDies(*pig);
    GameStateSet(w(), GameState::Over);
    // No frame has run since the death, so this revives a body that has not yet come to rest.
    PlayerRevive(*pig);
    t->step(1);
    key(engine::key::Escape, true);
    t->step(1);
    key(engine::key::Escape, false);
    t->step(1);
    // Back keeps the player in the fight's room and pauses it, rather than leaving.
    EXPECT_EQ(w().roomName(), "RoomGame");
    EXPECT_TRUE(G(w()).pause);
}

TEST_F(FighterTest, RespawnPutsTheFighterBackStanding) {
    PlayerDies(*pig);
    ASSERT_TRUE(stepUntil([&] { return pig->reallyDead; }, 200, "the body coming to rest"));
    // The health is the caller's choice here, while PlayerRevive gave 5.
    Respawn(*pig, 3);
    EXPECT_FALSE(pig->dead);
    EXPECT_FALSE(pig->reallyDead);
    EXPECT_EQ(pig->hp, 3);
    // The height comes from the room, its middle less 32, and not from where the body lay.
    EXPECT_EQ(pig->y, w().roomHeight() / 2.0 - 32);
    EXPECT_EQ(pig->imageAngle, 0);
    EXPECT_EQ(pig->pose(), pose::kStand);
}
