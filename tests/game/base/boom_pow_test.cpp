// Explosion puffs, hit markers, rings and dust rows.
#include <cmath>
#include <map>

#include "effects_fixture.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/Boom.h"
#include "game/base/Camera.h"
#include "game/base/DustLine.h"
#include "game/base/Pow.h"
#include "game/base/PowAlert.h"
#include "game/base/PowRipple.h"
#include "game/base/particles.h"

using namespace game;
using effects_test::EffectsTest;

namespace {

// Counts the live puffs by generation, the root being 0. A generation with no live puff gets no
// key at all, so comparing whole maps also proves that no extra generation exists.
std::map<int, int> PerGeneration(engine::World& w) {
    std::map<int, int> out;
    for (Boom* b : w.all<Boom>()) ++out[b->child];
    return out;
}

}  // namespace

// The total is 1 + 5 + 10 + 20 = 36: the root makes five children, and each later puff makes two
// until generation 3.
TEST_F(EffectsTest, TheDefaultBoomIsATreeOfThirtySixPuffs) {
    Boom* root = MakeBoom(w(), 640, 360);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->maxGens, 3);
    EXPECT_EQ(root->maxChildren, 5);
    // One row per frame. Each step adds just one generation, because a puff makes its children in
    // the step after its own creation at the earliest; the fourth row repeats the third to show
    // that growth has stopped.
    const std::map<int, int> byFrame[] = {
        {{0, 1}, {1, 5}},
        {{0, 1}, {1, 5}, {2, 10}},
        {{0, 1}, {1, 5}, {2, 10}, {3, 20}},
        {{0, 1}, {1, 5}, {2, 10}, {3, 20}},  // the last generation makes none
    };
    for (const auto& want : byFrame) {
        w().step(1);
        EXPECT_EQ(PerGeneration(w()), want) << "frame " << w().frame();
    }
    for (Boom* b : w().all<Boom>()) {
        // The root keeps its own limit of five children, so the values handed down are checked on
        // its descendants only.
        if (b->child == 0) continue;
        EXPECT_EQ(b->maxChildren, 2);
        EXPECT_EQ(b->maxGens, 3);
        EXPECT_EQ(b->startScale, 0.2);
        if (b->child == 1) {
            // First-generation puffs lie in a ring around the root, between one and two times
            // minRadius: 64 to 128 pixels here.
            const double d = std::hypot(b->x - 640, b->y - 360);
            EXPECT_GE(d, root->minRadius);
            EXPECT_LE(d, root->minRadius * 2);
        }
    }
    EXPECT_EQ(root->minRadius, 64);  // half the puff's width
    // Every puff burns out and rises away.
    w().step(120);
    EXPECT_EQ(w().count<Boom>(), 0);
}

TEST_F(EffectsTest, OneGenerationOfFourShowsWithinItsDelayWindow) {
    ASSERT_NE(MakeBoom(w(), 640, 360, 1, 4), nullptr);
    // Maps each puff to the first frame on which it was seen visible. The map is given its own
    // ordering, by handle id, and the count() test below keeps later frames from overwriting the
    // first.
    std::map<engine::Handle, int, bool (*)(engine::Handle, engine::Handle)> shown(
        [](engine::Handle a, engine::Handle b) { return a.id < b.id; });
    // Fourteen frames cover the whole delay window, yet are few enough that all five puffs are
    // still alive when the loop below reads their scales.
    for (int f = 1; f <= 14; ++f) {
        w().step(1);
        EXPECT_LE(w().count<Boom>(), 5);
        for (Boom* b : w().all<Boom>())
            if (b->visible && !shown.count(b->handle())) shown[b->handle()] = f;
    }
    ASSERT_EQ(shown.size(), 5u);
    int children = 0;
    for (Boom* b : w().all<Boom>()) {
        const int f = shown.at(b->handle());
        if (b->child == 0) {
            EXPECT_EQ(f, 1);
        } else {
            ++children;
            EXPECT_GE(f, 1);
            EXPECT_LE(f, 11);
            EXPECT_GE(b->maxScale, 0.7);
            EXPECT_LE(b->maxScale, 1.7 + 1e-9);
        }
    }
    EXPECT_EQ(children, 4);
}

// The margin is half a puff's width, 64 pixels. At 65 past either edge MakeBoom returns null and
// leaves the camera's shake alone; at exactly 64 it makes the puff and sets the shake to 30.
TEST_F(EffectsTest, AnOffScreenBoomMakesNothingAndShakesNothing) {
    Camera& cam = *FindCamera(w());
    cam.shake = 0;
    const double left = cam.vLeft, right = cam.vLeft + cam.vWidth;
    EXPECT_EQ(MakeBoom(w(), left - 65, 300), nullptr);
    EXPECT_EQ(MakeBoom(w(), right + 65, 300), nullptr);
    EXPECT_EQ(w().count<Boom>(), 0);
    EXPECT_EQ(cam.shake, 0);
    // Children appear only in later steps, so the count is taken again after two of them.
    w().step(2);
    EXPECT_EQ(w().count<Boom>(), 0);

    EXPECT_NE(MakeBoom(w(), left - 64, 300, 1, 0), nullptr);  // the edge still counts
    EXPECT_EQ(cam.shake, 30);
    w().step(2);
    EXPECT_EQ(w().count<Boom>(), 1);  // no children asked for
}

TEST_F(EffectsTest, PowPicturesCycleWithTheMarkerCount) {
    G(w()).hitCounter = 0;
    std::vector<int> frames;
    // The counter goes up before the picture is chosen, which is why the first marker shows 1 and
    // not 0: counts 1 to 6 modulo 3 give 1, 2, 0, 1, 2, 0.
    for (int i = 0; i < 6; ++i) frames.push_back(static_cast<int>(w().create<Pow>(300, 300).imageIndex));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0}));  // the third and the sixth match
    w().create<PowAlert>(0, 300);
    EXPECT_EQ(G(w()).hitCounter, 7);  // the rocket warning counts too

    // With pig set, the picture is 3 or 4 by the parity of the raised counter: from 7 it becomes
    // 8, even, so 3; from 8 it becomes 9, odd, so 4.
    for (int pigCount : {7, 8}) {
        G(w()).hitCounter = pigCount;
        w().create<Player>(640, 400);
        Pow& pow = w().create<Pow>(600, 300);
        pow.pig = true;
        w().step(1);
        SCOPED_TRACE(pigCount);
        EXPECT_EQ(pow.imageIndex, 3 + (pigCount + 1) % 2);
        ASSERT_TRUE(pow.visible);
        // Clears the fighter, the marker and its ripple, so that the second round starts with one
        // fighter and one marker again.
        for (engine::Instance* i : w().everything())
            if (i->is<Player>() || i->is<Pow>() || i->is<PowRipple>()) i->destroy();
        w().step(1);
    }
}

TEST_F(EffectsTest, APowStepsAwayFromTheFighterAndLeavesARipple) {
    w().create<Player>(640, 400);
    Pow& pow = w().create<Pow>(600, 300);
    pow.pig = true;
    EXPECT_EQ(live(parts().psBack).size(), 6u);  // its ring of star sparks
    EXPECT_FALSE(pow.visible);
    w().step(1);
    EXPECT_TRUE(pow.visible);
    // The fighter stands to the right at 640, so the marker may only move left, by up to 16
    // pixels, while its height may shift by 8 either way.
    EXPECT_LE(pow.x, 600);
    EXPECT_GE(pow.x, 584);
    EXPECT_GE(pow.y, 292);
    EXPECT_LE(pow.y, 308);
    PowRipple* ripple = w().first<PowRipple>();
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->x, pow.x);
    EXPECT_EQ(ripple->imageIndex, 1);  // the fighter lives
    // One step has already run, so these eight make nine and the marker is still there; the tenth
    // removes it. The pow reference must not be used after that.
    w().step(8);
    EXPECT_EQ(w().count<Pow>(), 1);
    w().step(1);
    EXPECT_EQ(w().count<Pow>(), 0);  // ten frames after it was made
}

TEST_F(EffectsTest, APowWithNoFighterStaysPutAndAPausedOneStaysHidden) {
    // The next checks mean something only if the fixture itself made no fighter. With none, the
    // marker has nothing to step away from and its ripple shows picture 0 instead of 1.
    ASSERT_EQ(w().count<Player>(), 0);
    Pow& pow = w().create<Pow>(600, 300);
    w().step(1);
    EXPECT_EQ(pow.x, 600);
    EXPECT_EQ(pow.y, 300);
    ASSERT_NE(w().first<PowRipple>(), nullptr);
    EXPECT_EQ(w().first<PowRipple>()->imageIndex, 0);

    G(w()).pause = true;
    Pow& paused = w().create<Pow>(200, 300);
    w().step(1);
    EXPECT_FALSE(paused.visible);
}

TEST_F(EffectsTest, ShowPowDrawsOneStepAboveItsCaller) {
    engine::Instance& caller = w().create<Player>(100, 400);
    caller.depth = -10;
    Pow& pow = ShowPow(caller, 120, 380);
    // ShowPow takes the caller's depth less one, -10 giving -11, in place of the -100 a marker has
    // when created directly.
    EXPECT_EQ(pow.depth, -11);
    EXPECT_EQ(w().create<Pow>(0, 0).depth, -100);
}

TEST_F(EffectsTest, ADustRowPuffsAlongItsHeading) {
    GameParticles& p = parts();
    DustLine& d = w().create<DustLine>(400, 464);
    d.setDirection(180);
    d.dist = 48;
    d.times = 3;
    d.partCount = 16;
    d.partChange = -2;
    d.delay = 3;
    d.yChange = -6;
    const engine::Handle h = d.handle();
    // Each puff has partChange added to its count, so the three are 16, 14 and 12 and the running
    // totals 16, 30 and 42. With a delay of 3 they fall on frames 1, 4 and 7; the second row
    // checks frame 3, just before the second puff.
    const struct {
        int frames;
        std::size_t particles;
    } rows[] = {{1, 16}, {2, 16}, {1, 30}, {3, 42}};
    for (const auto& r : rows) {
        w().step(r.frames);
        EXPECT_EQ(live(p.ps).size(), r.particles) << "frame " << w().frame();
    }
    // The row destroys itself after its last puff, so it is looked up by the handle taken earlier
    // and not through d.
    EXPECT_FALSE(w().exists(h));

    // A row left at no delay still finishes, one puff a frame.
    DustLine& quick = w().create<DustLine>(400, 464);
    const engine::Handle q = quick.handle();
    w().step(3);
    EXPECT_FALSE(w().exists(q));
}

TEST_F(EffectsTest, LeavesFallWhereABodyDropsBehindTheStrip) {
    GameParticles& p = parts();
    Camera& cam = *FindCamera(w());
    cam.foregroundDrop = p.leaves;
    cam.foregroundDropAmt = 8;
    Character& body = w().create<Character>(500, cam.foregroundTop + 10);
    // Being below foregroundTop is not enough: the body must also be dead. The first call that
    // drops leaves sets behindForeground, and that makes the next call do nothing.
    ForegroundDrop(body);  // alive: not yet
    EXPECT_EQ(w().count<DustLine>(), 0);
    body.dead = true;
    ForegroundDrop(body);
    ForegroundDrop(body);  // once only
    EXPECT_TRUE(body.behindForeground);
    EXPECT_EQ(w().count<DustLine>(), 2);
    ASSERT_EQ(live(p.ps).size(), 8u);
    for (const engine::Particle& q : live(p.ps)) {
        EXPECT_EQ(q.type, p.leaves);
        EXPECT_EQ(q.y, cam.foregroundDropPos);
    }
    // A level with no drop lets nothing fall.
    cam.foregroundDrop = -1;
    // Calls DropLeaves directly because this body is already marked, so ForegroundDrop would do
    // nothing whatever the drop setting was.
    DropLeaves(body);
    EXPECT_EQ(w().count<DustLine>(), 2);
}
