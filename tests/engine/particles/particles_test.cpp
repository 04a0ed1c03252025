// Particle systems: emission counts, life, motion, alpha over life, and drawing in depth
// order with the instances, checked on the pixels of a headless frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/particles/particles.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Has no events of its own. Tests give it a sprite and a depth so that it can lie over or under
// the particles.
class Block : public Instance {
    BB_OBJECT(Block, Instance)
};

// Destroys a particle system from its own draw event, which runs in the same draw as the
// system (it is deeper, so it draws first).
class Wrecker : public Instance {
    BB_OBJECT(Wrecker, Instance)
public:
    // Not owned. While it is null, onDraw does nothing.
    Particles* parts = nullptr;
    int target = -1;
    void onDraw() override {
        if (parts) parts->destroySystem(target);
    }
};

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlackPx{0, 0, 0, 255};

class ParticlesTest : public ::testing::Test {
protected:
    // The frame and the room have the same size, so something created at (100, 50) is read back
    // from pixel (100, 50).
    ParticlesTest() : world(testing_support::HeadlessOptions(200, 100)) {
        world.addRoom({"only", 200, 100, kBlack, {}});
        world.start(0);
        parts = std::make_unique<Particles>(world);
        sys = parts->createSystem(0);
    }
    // The origin sits in the middle, so the default 20 pixel square reaches about 10 pixels to
    // each side of its position and a pixel read at that position lands well inside it.
    int solid(const char* name, Color c, int size = 20, int frames = 1) {
        SpriteInfo info;
        info.name = name;
        info.width = info.height = size;
        info.xorigin = info.yorigin = size / 2;
        info.frames = frames;
        return world.sprites().addSolid(info, c);
    }
    // Looks the system up on each call. The lookup gives null once sys is destroyed, so after that
    // tests must go through parts with an id instead.
    ParticleSystem& s() { return *parts->system(sys); }
    // Needs a live particle: the count check only records a failure and carries on to front(),
    // which is undefined on an empty list.
    const Particle& only() {
        EXPECT_EQ(s().count(), 1);
        return s().particles().front();
    }
    Rgba px(int x, int y) { return world.renderer().readPixel(x, y); }

    World world;
    std::unique_ptr<Particles> parts;  // declared after the world: goes first
    int sys = -1;
};

TEST_F(ParticlesTest, CountsRoundByOneRule) {
    const int type = parts->createType(ParticleType{}.setLife(1000, 1000));
    struct Case {
        double count;
        int emitted;
    };
    // A half goes up (2.5 gives 3, where rounding to even would give 2). Zero, negative and NaN
    // counts emit nothing, and 1e12, too big for an int, is cut to kMaxEmit.
    const Case cases[] = {{0, 0}, {-1, 0}, {std::nan(""), 0}, {1, 1}, {3.4, 3}, {3.6, 4}, {2.5, 3}, {1e12, ParticleSystem::kMaxEmit}};
    int total = 0;
    for (const Case& c : cases) {
        // The system is not emptied between cases, so total runs 0, 0, 0, 1, 4, 8, 11 and then 11
        // + kMaxEmit: the limit is on one call, not on what a system holds.
        EXPECT_EQ(s().create(10, 10, type, c.count), c.emitted) << c.count;
        total += c.emitted;
        EXPECT_EQ(s().count(), total) << c.count;
    }
    s().clear();
    EXPECT_EQ(s().count(), 0);

    // Below one: one particle with that probability, drawn from the world's generator.
    int made = 0;
    for (int i = 0; i < 2000; ++i) made += s().create(0, 0, type, 0.5);
    EXPECT_EQ(made, s().count());
    // 2000 tries at one half give 1000 on average with a standard deviation of about 22, so a
    // margin of 150 is more than six deviations and does not fail by chance.
    EXPECT_GT(made, 850);
    EXPECT_LT(made, 1150);

    // An unknown type or system gives -1, which keeps it apart from the 0 of a valid call that
    // emitted nothing.
    EXPECT_EQ(s().create(0, 0, type + 99, 3), -1);
    EXPECT_EQ(parts->create(sys + 99, 0, 0, type, 3), -1);
}

TEST_F(ParticlesTest, ParticleLivesExactlyItsLife) {
    const int fixed = parts->createType(ParticleType{}.setLife(3, 3));
    s().create(0, 0, fixed, 1);
    // The particle is still in the list with lifeLeft 0 and goes at the update after that, so a
    // life of 3 covers three updates.
    for (int expected : {2, 1, 0}) {
        world.step(1);
        EXPECT_EQ(only().lifeLeft, expected);
    }
    world.step(1);
    EXPECT_EQ(s().count(), 0);

    // A range of lives, both ends included: after k updates exactly those with life >= k remain.
    const int ranged = parts->createType(ParticleType{}.setLife(2, 5));
    // With 200 particles and only four possible lives, both ends of the range are practically
    // certain to turn up.
    s().create(0, 0, ranged, 200);
    std::vector<int> lives;
    // Taken before the first step, because dead particles leave the list and their lives could not
    // be read afterwards.
    for (const Particle& p : s().particles()) lives.push_back(p.life);
    EXPECT_EQ(*std::min_element(lives.begin(), lives.end()), 2);
    EXPECT_EQ(*std::max_element(lives.begin(), lives.end()), 5);
    for (int k = 1; k <= 6; ++k) {
        world.step(1);
        // The first update leaves all 200, as the shortest life is 2, and the sixth leaves none,
        // as the longest is 5.
        EXPECT_EQ(s().count(), std::count_if(lives.begin(), lives.end(), [k](int l) { return l >= k; })) << k;
    }
}

TEST_F(ParticlesTest, EmitterSetsSharedDirectionBeforeEachEmit) {
    const int type = parts->createType(ParticleType{}.setSpeed(1, 1).setLife(50, 50));
    // A burst from 135 stepping upward by 30 past 180, setting the type's direction each time.
    for (double angle = 135; angle < 225; angle += 30) {
        parts->type(type)->setDirection(angle, angle);
        s().create(50, 50, type, 1);
    }
    // Each particle took its direction at birth, so later changes to the shared type did not turn
    // the earlier ones. The loop stops short of 225, which leaves three.
    ASSERT_EQ(s().count(), 3);
    const double want[] = {135, 165, 195};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(s().particles()[static_cast<std::size_t>(i)].direction, want[i]);
    // The type keeps the last direction for the next emitter.
    EXPECT_EQ(parts->type(type)->dirMin, 195);

    // A range given high to low still spreads over it; 400 wraps to 40.
    s().clear();
    parts->type(type)->setDirection(135, 45);
    s().create(0, 0, type, 100);
    for (const Particle& p : s().particles()) {
        EXPECT_GE(p.direction, 45);
        EXPECT_LE(p.direction, 135);
    }
    s().clear();
    parts->type(type)->setDirection(400, 400);
    s().create(0, 0, type, 1);
    EXPECT_DOUBLE_EQ(only().direction, 40);
    // Moving at 40 degrees goes right and up the screen.
    world.step(1);
    // This type never sets a speed, so the check also relies on the default speed being above
    // zero.
    EXPECT_GT(only().x, 0);
    EXPECT_LT(only().y, 0);
}

TEST_F(ParticlesTest, GravityBendsTheMotionAndSlowingStopsAtZero) {
    const int falling = parts->createType(ParticleType{}.setSpeed(2, 2).setDirection(0, 0).setGravity(1, 270).setLife(99, 99));
    s().create(100, 20, falling, 1);
    // Gravity is added before the move. After two updates the downward speed is 2 and y is 20 + 1
    // + 2 = 23; moving first would give 21. The sideways speed stays 2, so the total speed is
    // hypot(2, n).
    for (int n = 1; n <= 4; ++n) {
        world.step(1);
        EXPECT_NEAR(only().x, 100 + 2.0 * n, 1e-9);
        EXPECT_NEAR(only().y, 20 + n * (n + 1) / 2.0, 1e-9);  // y grows: gravity pulls down the screen
        EXPECT_NEAR(only().speed, std::hypot(2.0, n), 1e-9);
    }
    // The velocity is now 2 right and 4 down, about 63.4 degrees below the horizontal. Directions
    // stay within 0 to 360, so it reads as about 296.6 and not -63.4.
    EXPECT_NEAR(only().direction, 360 - std::atan2(4.0, 2.0) * 180 / 3.14159265358979323846, 1e-9);

    s().clear();
    const int slowing = parts->createType(ParticleType{}.setSpeed(1, 1, -0.4).setLife(99, 99));
    s().create(0, 0, slowing, 1);
    // The change of -0.4 comes before each move. The third update would make the speed -0.2, which
    // is held at 0; otherwise the particle would slide back.
    world.step(4);
    EXPECT_EQ(only().speed, 0);
    EXPECT_NEAR(only().x, 0.6 + 0.2, 1e-9);  // 0.6, 0.2, then still
}

TEST_F(ParticlesTest, AlphaAndColourFollowTheirStagesOverLife) {
    const int three = parts->createType(
        ParticleType{}.setAlpha(1, 0.5, 0).setColor(Rgb(0xff0000), Rgb(0x00ff00), Rgb(0x0000ff)).setLife(10, 10));
    const int two = parts->createType(ParticleType{}.setAlpha(1, 0.2).setLife(10, 10));
    const int one = parts->createType(ParticleType{}.setAlpha(0.7).setLife(10, 10));
    s().create(0, 0, three, 1);
    s().create(0, 0, two, 1);
    s().create(0, 0, one, 1);
    struct Stage {
        int age;
        double three, two;
    };
    // Three values meet in the middle of the life, two run straight from end to end. At age 7 of
    // 10 the first is 0.5 * (1 - 0.4) = 0.3 and the second 1 - 0.8 * 0.7 = 0.44.
    const Stage stages[] = {{0, 1, 1}, {2, 0.8, 0.84}, {5, 0.5, 0.6}, {7, 0.3, 0.44}, {10, 0, 0.2}};
    int at = 0;
    for (const Stage& st : stages) {
        // Steps only the difference to the next age. The first difference is 0, so the values at
        // birth are checked before any update.
        world.step(st.age - at);
        at = st.age;
        ASSERT_EQ(s().count(), 3);
        // Particles stay in the order they were created, so index 0 is the three stage type, 1 the
        // two stage type and 2 the constant one.
        EXPECT_NEAR(s().particles()[0].alpha, st.three, 1e-9) << st.age;
        EXPECT_NEAR(s().particles()[1].alpha, st.two, 1e-9) << st.age;
        EXPECT_NEAR(s().particles()[2].alpha, 0.7, 1e-9) << st.age;
        if (st.age == 5) {
            EXPECT_EQ(s().particles()[0].color, Rgb(0x00ff00));
        }
    }
    EXPECT_EQ(s().particles()[0].color, Rgb(0x0000ff));

    // The drawn pixel carries the alpha: a white particle at alpha 0.5 over black.
    s().clear();
    const int white = solid("white", kWhite);
    s().create(100, 50, parts->createType(ParticleType{}.setSprite(white).setAlpha(0.5).setLife(9, 9)), 1);
    world.step(1);
    // Half of 255 is 127.5; the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(px(100, 50).r, 128, 2);
}

TEST_F(ParticlesTest, FramesFixedStretchedAndRandom) {
    const int strip = solid("strip", kWhite, 4, 4);
    const int stretched = parts->createType(ParticleType{}.setSprite(strip, true, true).setLife(8, 8));
    const int fixed = parts->createType(ParticleType{}.setSprite(strip).setLife(8, 8));
    // Without animation or a random pick, a particle shows the frame set on its type for its whole
    // life.
    parts->type(fixed)->frame = 2;
    s().create(0, 0, stretched, 1);
    s().create(0, 0, fixed, 1);
    const int want[] = {0, 0, 1, 1, 2, 2, 3, 3};  // four frames over a life of eight
    for (int age = 0; age < 8; ++age) {
        // The frame is age * 4 / 8 rounded down, so age 5 gives 2. It is read before the step,
        // which makes age 0 the state at birth.
        EXPECT_EQ(s().particles()[0].frame, want[age]) << age;
        EXPECT_EQ(s().particles()[1].frame, 2) << age;
        world.step(1);
    }
    s().clear();
    // Enough particles that missing one of the four frames by chance is practically impossible.
    s().create(0, 0, parts->createType(ParticleType{}.setSprite(strip, false, false, true).setLife(8, 8)), 200);
    bool seen[4] = {};
    for (const Particle& p : s().particles()) seen[p.frame] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(ParticlesTest, SystemsDrawInDepthOrderWithInstances) {
    const int red = solid("red", Rgb(0xff0000));
    const int blue = solid("blue", Rgb(0x0000ff));
    // Both sprites are the same size and sit at the same spot, so the pixel shows whichever was
    // drawn last.
    auto& block = world.create<Block>(100, 50);
    block.sprite = red;
    const int type = parts->createType(ParticleType{}.setSprite(blue).setLife(1000, 1000));
    s().create(100, 50, type, 1);
    struct Case {
        double system, instance;
        Rgba seen;
    };
    const Case cases[] = {{-10, 10, kBlue}, {10, -10, kRed}, {0, 0, kBlue}};  // a tie: the system draws after
    for (const Case& c : cases) {
        // The depth is changed on a system that already has particles, and the next draw must
        // follow it. Larger depths draw first, so they end up underneath.
        s().setDepth(c.system);
        block.depth = c.instance;
        world.step(1);
        EXPECT_EQ(px(100, 50), c.seen) << c.system << " vs " << c.instance;
    }
}

TEST_F(ParticlesTest, AdditiveBlendAddsToWhatIsBelow) {
    const int green = solid("green", Rgb(0x00ff00));
    const int red = solid("red", Rgb(0xff0000));
    auto& block = world.create<Block>(100, 50);
    block.sprite = green;
    block.depth = 10;
    s().setDepth(-10);
    const int type = parts->createType(ParticleType{}.setSprite(red).setLife(1000, 1000));
    s().create(100, 50, type, 1);
    world.step(1);
    EXPECT_EQ(px(100, 50), kRed);
    // Set on the type after the particle was born, and still it counts: blending is looked up from
    // the type when drawing, unlike the direction, which is fixed at birth.
    parts->type(type)->setAdditive(true);
    world.step(1);
    EXPECT_EQ(px(100, 50), (Rgba{255, 255, 0, 255}));
    // The sprite's own blending is restored for everyone else: a red instance on top covers.
    auto& cover = world.create<Block>(100, 50);
    cover.sprite = red;
    cover.depth = -20;
    world.step(1);
    // The cover uses the same red sprite as the particle, so additive blending left switched on
    // would give yellow here.
    EXPECT_EQ(px(100, 50), kRed);
}

TEST_F(ParticlesTest, FrozenSystemsHoldStillAndPauseDoesNotFreezeByDefault) {
    // A speed of 1 in the default direction makes x equal to the number of updates a particle has
    // had.
    const int type = parts->createType(ParticleType{}.setSpeed(1, 1).setLife(100, 100));
    const int other = parts->createSystem(5);
    s().create(0, 0, type, 1);
    parts->create(other, 0, 0, type, 1);
    auto x = [&](int id) { return parts->system(id)->particles().front().x; };

    // Suspending every instance (the game's pause) leaves particles moving.
    world.create<Block>(0, 0);
    world.suspendAllExcept({});
    world.step(2);
    EXPECT_DOUBLE_EQ(x(sys), 2);

    s().setFrozen(true);
    world.step(3);
    EXPECT_DOUBLE_EQ(x(sys), 2);
    // Life stops together with motion: 100 less the two updates before the freeze, not less five.
    EXPECT_EQ(s().particles().front().lifeLeft, 98);
    EXPECT_DOUBLE_EQ(x(other), 5);

    parts->setFrozen(true);
    world.step(3);
    // Freezing the manager also holds a system whose own flag was never set.
    EXPECT_DOUBLE_EQ(x(other), 5);
    parts->setFrozen(false);
    s().setFrozen(false);
    world.step(1);
    // Neither system catches up on the updates it missed; one step moves them from 2 to 3 and from
    // 5 to 6.
    EXPECT_DOUBLE_EQ(x(sys), 3);
    EXPECT_DOUBLE_EQ(x(other), 6);
}

TEST_F(ParticlesTest, DestroyedSystemsAndTypesLeaveTheDraw) {
    const int blue = solid("blue", Rgb(0x0000ff));
    const int type = parts->createType(ParticleType{}.setSprite(blue).setLife(1000, 1000));
    s().create(100, 50, type, 1);
    world.step(1);
    EXPECT_EQ(px(100, 50), kBlue);

    // From here on the id is dead: a lookup gives null, a second destroy returns false and create
    // returns -1.
    EXPECT_TRUE(parts->destroySystem(sys));
    EXPECT_EQ(parts->system(sys), nullptr);
    EXPECT_FALSE(parts->destroySystem(sys));
    EXPECT_EQ(parts->create(sys, 100, 50, type, 1), -1);
    world.step(1);
    EXPECT_EQ(px(100, 50), kBlackPx);

    // Destroyed in the middle of a draw that already listed it: drawn no more, freed safely.
    const int late = parts->createSystem(-5);
    parts->create(late, 100, 50, type, 1);
    auto& wrecker = world.create<Wrecker>(0, 0);
    wrecker.depth = 50;
    wrecker.parts = parts.get();
    wrecker.target = late;
    world.step(1);
    EXPECT_EQ(px(100, 50), kBlackPx);
    EXPECT_FALSE(parts->systemExists(late));
    // The wrecker is still in the world, so this frame asks again to destroy a system that is
    // already gone.
    world.step(1);

    // Particles of a destroyed type vanish at their next update.
    const int keep = parts->createSystem(0);
    parts->create(keep, 100, 50, type, 4);
    EXPECT_TRUE(parts->destroyType(type));
    EXPECT_EQ(parts->type(type), nullptr);
    world.step(1);
    EXPECT_EQ(parts->system(keep)->count(), 0);

    // A manager going away takes its systems and hook with it.
    wrecker.parts = nullptr;
    // The wrecker goes on drawing in the steps below, so its pointer had to be cleared first or
    // onDraw would call into a freed manager.
    parts.reset();
    world.step(2);
    EXPECT_EQ(px(100, 50), kBlackPx);
}

TEST(ParticlesRepeat, SameSeedSameParticles) {
    auto run = [](World& w) {
        w.addRoom({"only", 200, 100, kBlack, {}});
        w.start(0);
        Particles parts(w);
        const int s = parts.createSystem(0);
        const int t = parts.createType(ParticleType{}
                                           .setSize(0.3, 0.6, 0.01, 0.1)
                                           .setSpeed(8, 10, -0.1, 1)
                                           .setDirection(0, 360, 0, 30)
                                           .setGravity(0.3)
                                           .setOrientation(0, 360, 1, 5, true)
                                           .setColorRange(Rgb(0x102030), Rgb(0xf0e0d0))
                                           .setLife(25, 30));
        parts.create(s, 50, 50, t, 40);
        // Ten steps are fewer than the shortest life of 25, so all 40 particles are still there to
        // compare.
        w.step(10);
        // The lambda returns by value, so the list is copied and outlives parts, which is
        // destroyed on return.
        return parts.system(s)->particles();
    };
    World a(testing_support::HeadlessOptions()), b(testing_support::HeadlessOptions());
    const auto pa = run(a), pb = run(b);
    ASSERT_EQ(pa.size(), 40u);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        // Compared exactly, without a tolerance: the same random numbers used in the same order
        // must give the same bits.
        EXPECT_EQ(pa[i].x, pb[i].x);
        EXPECT_EQ(pa[i].y, pb[i].y);
        EXPECT_EQ(pa[i].direction, pb[i].direction);
        EXPECT_EQ(pa[i].color, pb[i].color);
    }
    // The particles do differ from each other, colours within the range chosen at birth.
    EXPECT_NE(pa[0].x, pa[1].x);
    EXPECT_FALSE(pa[0].color == pa[1].color);
    for (const Particle& p : pa) {
        EXPECT_TRUE(p.color.r >= 0x10 && p.color.r <= 0xf0 && p.color.g >= 0x20 && p.color.g <= 0xe0 &&
                    p.color.b >= 0x30 && p.color.b <= 0xd0);
    }
}

}  // namespace
