// Blood decals on the ground and the shadows under the casters.
#include <optional>

#include "effects_fixture.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/effects.h"
#include "game/base/particles.h"
#include "game/base/shadow_caster.h"

using namespace game;
using effects_test::EffectsTest;

namespace {

// Adds the Decals object that splats need; tests of the case without one use EffectsTest directly.
class DecalsTest : public EffectsTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because w() is used on the next line.
        EffectsTest::SetUp();
        decals = &w().create<Decals>(0, 0);
    }
    Decals* decals = nullptr;
};

}  // namespace

// The gap excludes both of its edges: with start 164 and width 180, blood lands at 164 and at 344
// but not at 165 or 343.
TEST_F(DecalsTest, TheShipsSeaGapTakesNoBlood) {
    Camera& cam = *FindCamera(w());
    cam.deadZoneCount = 1;
    cam.deadZone[0] = 164;
    cam.deadZoneWidth[0] = 180;
    const struct {
        double x;
        bool lands;
    } rows[] = {{164, true}, {165, false}, {200, false}, {343, false}, {344, true}, {100, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        const std::size_t before = decals->slots.size();
        // A splat may reuse a slot instead of adding one, so an unchanged size does not prove that
        // nothing landed; the first slot's alpha is compared as well.
        const double firstAlpha = decals->slots[0].alpha;
        EXPECT_EQ(AddBloodDecal(w(), r.x, 464), r.lands);
        if (!r.lands) {
            EXPECT_EQ(decals->slots.size(), before);
            EXPECT_EQ(decals->slots[0].alpha, firstAlpha);
        }
    }
    // A zone of -1 is no zone, and zones past the count are not read.
    cam.deadZone[0] = -1;
    // This second zone would cover x = 200 if it were read, but deadZoneCount is still 1.
    cam.deadZone[1] = 0;
    cam.deadZoneWidth[1] = 1280;
    EXPECT_TRUE(AddBloodDecal(w(), 200, 464));
}

TEST_F(EffectsTest, NoDecalsNoSplat) {
    EXPECT_FALSE(AddBloodDecal(w(), 600, 464));
}

TEST_F(DecalsTest, AFreeSlotIsReusedGrowingInElseOneIsAppendedAtFullSize) {
    const struct {
        const char* edition;
        int holdMin, holdMax, holdStep, appendedHold;
    } rows[] = {{"steam", 360, 410, 5, 120}, {"mobile", 180, 300, 6, 60}, {"vistra", 180, 300, 6, 60}};
    // Each edition gets a game of its own, since the hold times differ: a reused slot on steam
    // holds 360 to 410 draws in steps of 5, on the others 180 to 300 in steps of 6, and an
    // appended slot has one fixed hold.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.edition);
        testing_support::TestGame g(r.edition);
        engine::World& gw = *g.game;
        Decals& d = gw.create<Decals>(0, 0);
        // The last argument picks the picture. The next call leaves it out and gets one from 0 to
        // 5.
        ASSERT_TRUE(AddBloodDecal(gw, 500, 464, 2));
        ASSERT_EQ(d.slots.size(), 1u);  // the empty slot of the start
        const Decals::Slot first = d.slots[0];
        EXPECT_EQ(first.alpha, 1);
        EXPECT_EQ(first.scale, 0.1);
        EXPECT_EQ(first.frame, 2);
        EXPECT_GE(first.hold, r.holdMin);
        EXPECT_LE(first.hold, r.holdMax);
        EXPECT_EQ((first.hold - r.holdMin) % r.holdStep, 0);

        ASSERT_TRUE(AddBloodDecal(gw, 700, 470));
        ASSERT_EQ(d.slots.size(), 2u);
        EXPECT_EQ(d.slots[1].scale, 1);
        EXPECT_EQ(d.slots[1].hold, r.appendedHold);
        EXPECT_GE(d.slots[1].frame, 0);
        EXPECT_LE(d.slots[1].frame, 5);

        // Once the first has faded its slot takes the next splat.
        d.slots[0].alpha = 0.1;
        // An alpha of 0.1 already counts as free, so the splat goes into slot 0 and the list stays
        // at two.
        ASSERT_TRUE(AddBloodDecal(gw, 900, 464));
        EXPECT_EQ(d.slots.size(), 2u);
        EXPECT_EQ(d.slots[0].x, 900);
    }
}

TEST_F(DecalsTest, ASplatHoldsThenFadesInItsDraw) {
    decals->slots[0].alpha = 1;  // occupy the start slot so the next one is appended
    // A hold this long outlasts every step of the test, so slot 0 stays occupied until its alpha
    // is cleared by hand.
    decals->slots[0].hold = 100000;
    ASSERT_TRUE(AddBloodDecal(w(), 640, 464));
    const Decals::Slot& s = decals->slots.at(1);
    ASSERT_EQ(s.hold, 120);
    // The hold loses one per draw, and alpha stays at 1 until it reaches 0. Five more steps leave
    // the splat visible; six after that, 131 in all, bring it to 0.1 or less, where its slot is
    // free again.
    w().step(120);
    EXPECT_EQ(s.hold, 0);
    EXPECT_EQ(s.alpha, 1);
    w().step(5);
    EXPECT_GT(s.alpha, 0.1);  // still shown, fading
    w().step(6);
    EXPECT_LE(s.alpha, 0.1);  // gone about 130 frames after it was made

    // A reused slot grows in over nine draws before its hold starts.
    decals->slots[0].alpha = 0;
    ASSERT_TRUE(AddBloodDecal(w(), 300, 464));
    const int hold = decals->slots[0].hold;
    // The scale climbs from 0.1 to 1 in nine draws, about 0.1 each, and the hold is untouched
    // until the tenth. The small tolerance allows for rounding in the repeated additions.
    w().step(9);
    EXPECT_GE(decals->slots[0].scale, 1 - 1e-9);
    EXPECT_EQ(decals->slots[0].hold, hold);
    w().step(1);
    EXPECT_EQ(decals->slots[0].hold, hold - 1);
}

TEST_F(DecalsTest, VolleyballSplatsAreFlowersWhateverTheSetting) {
    // The hold of 1000 keeps the splat from fading between pictures, so a difference in pixels can
    // come only from the setting or the mode.
    decals->slots[0] = {640, 360, 1.0, 0, 1000, 1.0};
    const auto picture = [&] {
        w().step(1);
        std::vector<engine::Rgba> px;
        // Samples 21 by 7 points, four pixels apart, around the splat's centre.
        for (int dx = -40; dx <= 40; dx += 4)
            for (int dy = -12; dy <= 12; dy += 4) px.push_back(w().renderer().readPixel(640 + dx, 360 + dy));
        return px;
    };
    Config& c = Cfg(w());
    c.choice.mode = Mode::Classic;
    FamilySafeSet(w(), false);
    const auto blood = picture();
    FamilySafeSet(w(), true);
    const auto flowers = picture();
    EXPECT_NE(blood, flowers);
    // The setting is switched off again first, so the flowers in the last picture can come only
    // from the WolfBall mode.
    FamilySafeSet(w(), false);
    c.choice.mode = Mode::WolfBall;
    EXPECT_EQ(picture(), flowers);
}

// ShadowOf is tested by itself, without a world: it takes a kind and an input, and returns the
// shadow's place and scale, or nothing when no shadow is cast.
TEST(Shadows, ScalePerCasterKind) {
    const double ground = 464;
    // A fighter's shadow starts at 1.2 and loses 0.03 for each whole ten pixels above its line:
    // 100 up gives 1.2 - 0.3 = 0.9, and 109 up gives the same. At 360 up the result, 0.12, is
    // raised to the minimum of 0.2; at 400 up it reaches 0 and there is no shadow. Fields a row
    // does not name keep their defaults.
    const struct {
        const char* what;
        ShadowKind kind;
        ShadowInput in;
        std::optional<ShadowSpot> want;
    } rows[] = {
        {"fighter on the ground", ShadowKind::Fighter, {.x = 100, .y = 400, .dir = 1, .frame = 8, .line = 400, .ground = ground},
         ShadowSpot{102, ground, 1.2}},
        {"fighter 100 up", ShadowKind::Fighter, {.x = 100, .y = 300, .dir = -1, .frame = 3, .line = 400, .ground = ground},
         ShadowSpot{97, ground, 0.9}},
        {"fighter 109 up counts whole tens", ShadowKind::Fighter, {.x = 0, .y = 291, .line = 400, .ground = ground},
         ShadowSpot{0, ground, 0.9}},
        {"fighter 400 up casts none", ShadowKind::Fighter, {.y = 0, .line = 400, .ground = ground}, std::nullopt},
        {"fighter high but not gone is at least 0.2", ShadowKind::Fighter, {.y = 40, .line = 400, .ground = ground},
         ShadowSpot{0, ground, 0.2}},
        {"ducking fighter", ShadowKind::Fighter, {.y = 400, .line = 400, .ground = ground, .ducking = true},
         ShadowSpot{0, ground, 0.8}},
        {"big fighter", ShadowKind::Fighter, {.y = 400, .line = 400, .ground = ground, .scale = 1.5},
         ShadowSpot{0, ground + 16, 1.8}},
        {"network fighter", ShadowKind::NetworkFighter, {.y = 400, .line = 400, .ground = ground},
         ShadowSpot{0, ground, 0.9}},
        {"ball on the ground", ShadowKind::Ball, {.x = 50, .ground = ground}, ShadowSpot{50, ground, 0.7}},
        {"ball high up", ShadowKind::Ball, {.x = 50, .ground = ground, .height = 40}, ShadowSpot{50, ground, 0.1}},
        {"sprite wolf 50 up", ShadowKind::SpriteWolf, {.x = 10, .y = 350, .line = 400, .ground = ground},
         ShadowSpot{10, ground + 4, 0.85}},
        {"sprite wolf below its line", ShadowKind::SpriteWolf, {.y = 401, .line = 400, .ground = ground}, std::nullopt},
        {"rat wolf", ShadowKind::RatWolf, {.y = 400, .line = 400, .ground = ground}, ShadowSpot{0, ground + 4, 0.8}},
        {"rig wolf", ShadowKind::RigWolf, {.x = 10, .y = 400, .dir = -1, .line = 400, .shadowPos = 436, .scale = 1.5},
         ShadowSpot{4, 436, 1.2}},
        {"rig wolf high is at least 0.3", ShadowKind::RigWolf, {.y = 0, .line = 400, .shadowPos = 436},
         ShadowSpot{6, 436, 0.3}},
        {"lamp post", ShadowKind::LampPost, {.x = 10, .y = 300, .dir = -1}, ShadowSpot{6, 310, 1}},
        {"vehicle 100 up", ShadowKind::Vehicle, {.x = 10, .y = 300, .line = 400, .ground = ground},
         ShadowSpot{16, ground + 4, 0.6}},
        {"axe", ShadowKind::Axe, {.x = 10, .y = 100, .ground = ground}, ShadowSpot{10, ground, 0.3}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<ShadowSpot> got = ShadowOf(r.kind, r.in);
        // Whether there is a shadow must agree before any value is read; rows that expect none end
        // at the next line.
        ASSERT_EQ(got.has_value(), r.want.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, r.want->x, 1e-9);
        EXPECT_NEAR(got->y, r.want->y, 1e-9);
        EXPECT_NEAR(got->scale, r.want->scale, 1e-9);
    }
}

namespace {

// A stand-in caster as fighter code would write one: its own type, its own caster.
class Stander : public engine::Instance {
    BB_OBJECT(Stander, engine::Instance)
    void onCreate() override { depth = -10; }
};

}  // namespace

// Draws a body over its own shadow and reads pixels back, then replaces the caster with one that
// returns nothing and compares the same pixels again.
TEST_F(EffectsTest, AFighterAtItsDepthCoversItsShadow) {
    engine::World& gw = w();
    // The origin is the middle of the bottom edge, so a body at (400, 300) covers x 380 to 420 and
    // y 260 to 300. The pixel at (400, 290) is therefore on the body, and (440, 290) is beside it
    // but still within the shadow.
    engine::SpriteInfo info;
    info.name = "test_stander";
    info.width = 40;
    info.height = 40;
    info.xorigin = 20;
    info.yorigin = 40;
    const int body = gw.sprites().addSolid(info, engine::Rgb(0x2050e0));
    // The caster puts the shadow's centre ten pixels above the body's origin, behind the body
    // itself, so only the drawing order decides which is seen there.
    ASSERT_TRUE(ShadowCasterAdd<Stander>(gw, [](engine::Instance& i) -> std::optional<ShadowSpot> {
        return ShadowSpot{i.x, i.y - 10, 1};
    }));
    gw.create<Shadows>(0, 0);
    Stander& s = gw.create<Stander>(400, 300);
    s.sprite = body;
    gw.step(1);
    const engine::Rgba bodyPx = gw.renderer().readPixel(400, 290);
    EXPECT_EQ(bodyPx, (engine::Rgba{0x20, 0x50, 0xe0, 255}));  // the body over the shadow's centre
    // Beside the body the shadow darkens the backdrop.
    const engine::Rgba shadowPx = gw.renderer().readPixel(440, 290);

    // Registering again replaces the caster: no shadow now.
    ASSERT_TRUE(ShadowCasterAdd<Stander>(gw, [](engine::Instance&) { return std::optional<ShadowSpot>{}; }));
    // Casters are kept one per type, so registering Stander twice leaves a single entry.
    EXPECT_EQ(FindParticles(gw)->shadowCasters.size(), 1u);
    gw.step(1);
    const engine::Rgba bare = gw.renderer().readPixel(440, 290);
    EXPECT_NE(shadowPx, bare);
    // The sum of the three channels serves as brightness: the pixel with the shadow must be darker
    // than the same one without it.
    EXPECT_LT(shadowPx.r + shadowPx.g + shadowPx.b, bare.r + bare.g + bare.b);
    // The body's pixel is the same with and without a shadow behind it, so none of the shadow
    // showed through.
    EXPECT_EQ(gw.renderer().readPixel(400, 290), bodyPx);
    // A caster needs a type to belong to; a null one is refused.
    EXPECT_FALSE(ShadowCasterAdd(gw, nullptr, [](engine::Instance&) { return std::optional<ShadowSpot>{}; }));
}
