// Hits on the pig: what a box costs, the blinking invulnerability, ducking, spent and
// inactive boxes, and the blink seen on screen.
#include "engine/core/color.h"
#include "fighter_fixture.h"
#include "game/enemies/EnemyStrike.h"
#include "game/base/Attack.h"
#include "game/base/effects.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

class DamageTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        timer = &w().create<Timer>(0, 0);
        camera().shake = 0;
    }
    // A box over the pig's body, as a wolf's strike would stand.
    EnemyStrike& box() {
        EnemyStrike& s = w().create<EnemyStrike>(pig->x + 30, pig->y);
        s.sprite = w().sprites().find("sprite_strike");
        return s;
    }
    int splats() {
        int n = 0;
        for (Decals* d : w().all<Decals>())
            for (const auto& s : d->slots) n += s.alpha > 0.1 ? 1 : 0;
        return n;
    }
    Timer* timer = nullptr;
};

}  // namespace

TEST_F(DamageTest, ABoxCostsOneHealthWithBloodShakeAndTwoSeconds) {
    EnemyStrike& s = box();
    const engine::Handle h = s.handle();
    t->step(1);
    EXPECT_EQ(pig->hp, 9);
    EXPECT_FALSE(w().exists(h));  // used up
    EXPECT_EQ(splats(), 3);
    EXPECT_NEAR(camera().shake, 20, 1);
    EXPECT_EQ(timer->time, 2000);
    EXPECT_FALSE(pig->canBeDamaged);
    EXPECT_TRUE(pig->flash);
    EXPECT_EQ(pig->alarm[Player::kDamageAlarm], 25);
}

TEST_F(DamageTest, AHeavyStrikeStillCostsOne) {
    Attack& heavy = w().create<Attack>(pig->x, pig->y);
    heavy.dmg = 5;
    PlayerTakesHit(*pig, heavy);
    EXPECT_EQ(pig->hp, 9);
}

TEST_F(DamageTest, ASecondHitWhileBlinkingChangesNothingButUsesTheBoxUp) {
    box();
    t->step(10);
    camera().shake = 0;
    const int before = splats();
    EnemyStrike& second = box();
    const engine::Handle h = second.handle();
    t->step(1);
    EXPECT_EQ(pig->hp, 9);
    EXPECT_EQ(camera().shake, 0);
    EXPECT_EQ(splats(), before);
    EXPECT_EQ(timer->time, 2000);
    EXPECT_FALSE(w().exists(h));
    // Alarm 10 ends the blink with the invulnerability.
    t->step(15);
    EXPECT_TRUE(pig->canBeDamaged);
    EXPECT_FALSE(pig->flash);
    box();
    t->step(1);
    EXPECT_EQ(pig->hp, 8);
}

TEST_F(DamageTest, DuckingAndInactiveBoxesMissAndStay) {
    struct Row {
        const char* name;
        bool ignoreDuck;
        int idx;
        bool active;
        bool duck;
        bool hits;
    } rows[] = {
        {"duck-proof box on a ducking pig", true, 0, true, true, false},
        {"pogo box on a ducking pig", false, 300, true, true, false},
        {"duck-proof box on a standing pig", true, 0, true, false, true},
        {"plain box on a ducking pig", false, 0, true, true, true},
        {"inactive box", false, 0, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        pig->canBeDamaged = true;
        pig->flash = false;
        pig->alarm[Player::kDamageAlarm] = -1;
        SetHp(*pig, 10);
        pig->duck = r.duck;
        EnemyStrike& s = box();
        s.ignoreDuck = r.ignoreDuck;
        s.idx = r.idx;
        s.active = r.active;
        const engine::Handle h = s.handle();
        t->step(1);
        EXPECT_EQ(pig->hp, r.hits ? 9 : 10);
        EXPECT_EQ(w().exists(h), !r.hits);  // a box that missed is not used up
        t->step(2);
    }
}

TEST_F(DamageTest, AKnockingBoxThrowsThePigUp) {
    EnemyStrike& s = box();
    s.kbPlayer = true;
    s.kbForce = 9;
    t->step(1);
    // The touch comes after the frame's motion: the jump speed stands until the next frame.
    EXPECT_TRUE(pig->midAir);
    EXPECT_EQ(pig->vSpeed, 9);
    t->step(1);
    EXPECT_EQ(pig->y, ground() - 9);
}

TEST_F(DamageTest, TheLastHealthDiesAtOnceWithFiveMinutesOnTheClock) {
    SetHp(*pig, 1);
    box();
    t->step(1);
    EXPECT_EQ(pig->hp, 0);
    EXPECT_TRUE(pig->dead);
    EXPECT_TRUE(pig->canBeDamaged);  // no invulnerability
    EXPECT_EQ(timer->time, 300000);
    // A hit on the dead body still bleeds.
    const int before = splats();
    Attack& s = w().create<Attack>(pig->x, pig->y);
    PlayerTakesHit(*pig, s);
    EXPECT_EQ(splats(), before + 3);
    EXPECT_EQ(timer->time, 300000);
}

TEST_F(DamageTest, TheHudSeesTheHealthAndAHitWakesIt) {
    // The fight's own HUD.
    ASSERT_NE(w().first<GameUI>(), nullptr);
    GameUI& ui = *w().first<GameUI>();
    t->step(1);
    EXPECT_EQ(ui.hp, 10);
    EXPECT_EQ(ui.maxHp, 10);
    box();
    t->step(1);
    EXPECT_EQ(ui.hp, 9);
    EXPECT_EQ(ui.alarm[GameUI::kHealthAlarm], 1);
}

TEST_F(DamageTest, TheBlinkTintsThePigAndEnds) {
    cfg().rules.cfgShakeEnabled = false;  // a still view keeps the pig under the sampled pixel
    t->step(1);
    // The body's middle, in window pixels.
    const engine::View& v = w().view();
    const int px = static_cast<int>(v.toScreenX(pig->x)), py = static_cast<int>(v.toScreenY(pig->y + 10));
    auto greenOf = [&] { return static_cast<int>(w().renderer().readPixel(px, py).g); };
    const int plain = greenOf();
    ASSERT_GT(plain, 120) << "not the pig's pink at the sampled pixel";
    box();
    int tinted = 0;
    for (int i = 0; i < 25; ++i) {
        t->step(1);
        if (greenOf() < plain * 0.6) ++tinted;
    }
    // On for 8 frames, off for 8: about half the blinking frames are tinted.
    EXPECT_GE(tinted, 8);
    EXPECT_LE(tinted, 17);
    t->step(1);  // the 25th frame after the hit's
    EXPECT_TRUE(pig->canBeDamaged);
    for (int i = 0; i < 20; ++i) {
        t->step(1);
        EXPECT_GT(greenOf(), plain * 0.6);
    }
}
