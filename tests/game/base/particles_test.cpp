// The shared particle systems and the directed bursts, read back from the live particles.
#include <cmath>
#include <set>

#include "effects_fixture.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "engine/data/ini.h"
#include "game/progress/progress.h"
#include "game/base/particles.h"

using namespace game;
using effects_test::EffectsTest;

namespace {

// Brings an angle into 0 to 360. fmod keeps the sign of its input, so -30 stays -30 until 360 is
// added, giving 330.
double Wrap(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360 : d;
}

// Keeps the order of the live list, which lets tests compare whole sequences, and wraps each value
// so that a full extra turn makes no difference.
std::vector<double> Directions(const std::vector<engine::Particle>& ps) {
    std::vector<double> out;
    for (const engine::Particle& p : ps) out.push_back(Wrap(p.direction));
    return out;
}

}  // namespace

TEST_F(EffectsTest, FourSystemsAtTheirDepthsAndFifteenTypesBuiltOnce) {
    GameParticles& p = parts();
    const struct {
        int id;
        double depth;
    } systems[] = {{p.ps, -999}, {p.psPlayerFront, -11}, {p.psBack, 100}, {p.psSuperFront, -1004}};
    for (const auto& s : systems) {
        ASSERT_NE(p.manager.system(s.id), nullptr);
        EXPECT_EQ(p.manager.system(s.id)->depth(), s.depth);
    }
    const int types[] = {p.blood,  p.bloodStars, p.smoke,      p.confeti,    p.sparks,
                         p.puf,    p.baconBits,  p.woodParts,  p.feathers,   p.waterDrops,
                         p.leaves, p.starSparks, p.stars,      p.hearts,     p.dust};
    // A set drops repeats, so a size of 15 below proves that no two types share an id.
    std::set<int> distinct;
    for (int t : types) {
        EXPECT_TRUE(p.manager.typeExists(t));
        distinct.insert(t);
    }
    EXPECT_EQ(distinct.size(), 15u);
    // Each type shows its own art, none is a plain square.
    for (int t : types) EXPECT_GE(p.manager.type(t)->sprite, 0) << "type " << t;

    // The systems already exist at this point. A second call must keep the same object and add no
    // systems, or the ids held in it would no longer be the ones in use.
    const int before = p.manager.systemCount();
    CreateParticleSystem(w());
    EXPECT_EQ(FindParticles(w()), &p);
    EXPECT_EQ(p.manager.systemCount(), before);
}

TEST_F(EffectsTest, PartRangeStepsUpwardFromItsStart) {
    const struct {
        double from, to;
        int count;
        std::vector<double> want;
    } rows[] = {
        {135, 45, 3, {135, 165, 195}},  // always increasing, even when `to` is below `from`
        {0, 90, 3, {0, 30, 60}},
        {200, 200, 2, {200, 200}},
        {10, 100, 1, {10}},
    };
    GameParticles& p = parts();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.from);
        // The whole list is compared below, so particles from the row before have to go first.
        p.manager.clear(p.psBack);
        PartRange(w(), p.psBack, 500, 300, p.starSparks, r.from, r.to, r.count);
        EXPECT_EQ(Directions(live(p.psBack)), r.want);
        for (const engine::Particle& q : live(p.psBack)) EXPECT_EQ(q.x, 500);
    }
}

TEST_F(EffectsTest, PartRangeWithADistanceEmitsOutAlongEachDirection) {
    GameParticles& p = parts();
    // The step is 180 / 2 = 90, so the two particles leave at 0 and 90 degrees, each starting 40
    // away from (500, 300).
    PartRange(w(), p.ps, 500, 300, p.starSparks, 0, 180, 2, 40);
    const auto& ps = live(p.ps);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_NEAR(ps[0].x, 540, 1e-9);  // 0 degrees: right
    EXPECT_NEAR(ps[0].y, 300, 1e-9);
    EXPECT_NEAR(ps[1].x, 500, 1e-9);  // 90 degrees: up on the screen
    EXPECT_NEAR(ps[1].y, 260, 1e-9);
}

TEST_F(EffectsTest, CirclesSpreadEvenlyFromAWholeStart) {
    GameParticles& p = parts();
    PartCircle(w(), p.psBack, 100, 100, p.starSparks, 6);
    const std::vector<double> d = Directions(live(p.psBack));
    ASSERT_EQ(d.size(), 6u);
    // Only a whole-numbered start is required, not a particular one, so the rest of the test looks
    // at gaps alone.
    EXPECT_EQ(d[0], std::floor(d[0]));
    // Wrapping the difference handles the pass through 360: from 350 to 50 is -300, which becomes
    // 60.
    for (std::size_t i = 1; i < d.size(); ++i) EXPECT_NEAR(Wrap(d[i] - d[i - 1]), 60, 1e-9);

    const struct {
        void (*emit)(engine::World&, int, double, double, int, int);
        // Half circles start half a step in: 180 / 4 = 45, so the first is at 22.5. The bottom
        // half is the same set turned by 180.
        std::vector<double> want;
    } halves[] = {{PartCircleTop, {22.5, 67.5, 112.5, 157.5}}, {PartCircleBottom, {202.5, 247.5, 292.5, 337.5}}};
    for (const auto& h : halves) {
        p.manager.clear(p.ps);
        h.emit(w(), p.ps, 100, 100, p.starSparks, 4);
        EXPECT_EQ(Directions(live(p.ps)), h.want);
    }
}

TEST_F(EffectsTest, BurstsOfNoParticlesEmitNothing) {
    GameParticles& p = parts();
    // Negative counts must act like zero and neither loop nor divide their way into emitting
    // something.
    for (int n : {0, -1, -50}) {
        PartCircle(w(), p.ps, 100, 100, p.starSparks, n);
        PartCircleTop(w(), p.ps, 100, 100, p.starSparks, n);
        PartCircleBottom(w(), p.ps, 100, 100, p.starSparks, n);
        PartRange(w(), p.ps, 100, 100, p.starSparks, 0, 90, n, 10);
        SplatBloodParticles(w(), 100, 100, 1, 45, 125, n);
    }
    EXPECT_EQ(live(p.ps).size(), 0u);
}

TEST_F(EffectsTest, BloodFanMirrorsForALeftwardHit) {
    GameParticles& p = parts();
    // Blood changes type in family safe mode, so the mode is fixed before p.blood is expected.
    FamilySafeSet(w(), false);
    const struct {
        int dir;
        // With 45 and 125 as arguments a rightward hit stays within 45 to 170, that is 45 + 125.
        // The leftward bounds are those taken from 180: 180 - 170 = 10 and 180 - 45 = 135.
        double lo, hi;
    } rows[] = {{1, 45, 170}, {-1, 10, 135}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dir);
        p.manager.clear(p.ps);
        SplatBloodParticles(w(), 300, 300, r.dir, 45, 125, 24);
        ASSERT_EQ(live(p.ps).size(), 24u);
        for (const engine::Particle& q : live(p.ps)) {
            EXPECT_EQ(q.type, p.blood);
            EXPECT_GE(q.direction, r.lo);
            EXPECT_LE(q.direction, r.hi);
        }
    }
}

TEST_F(EffectsTest, ParticlesHoldStillWhileThePauseLasts) {
    GameParticles& p = parts();
    // One particle at 0 degrees travels straight right, so its x alone shows whether it moved.
    PartRange(w(), p.ps, 300, 300, p.starSparks, 0, 0, 1);
    G(w()).pause = true;
    w().step(3);
    ASSERT_EQ(live(p.ps).size(), 1u);
    EXPECT_EQ(live(p.ps)[0].x, 300);
    EXPECT_EQ(live(p.ps)[0].age, 0);
    G(w()).pause = false;
    // A single step after the pause is enough to move it, so the particle was held and not
    // removed.
    w().step(1);
    EXPECT_GT(live(p.ps)[0].x, 300);
}

TEST_F(EffectsTest, ClearSparesTheTopSystemAndCleanupRunsOnce) {
    GameParticles& p = parts();
    for (int s : {p.ps, p.psPlayerFront, p.psBack, p.psSuperFront}) p.manager.create(s, 10, 10, p.stars, 2);
    ParticlesClear(w());
    EXPECT_EQ(live(p.ps).size() + live(p.psPlayerFront).size() + live(p.psBack).size(), 0u);
    EXPECT_EQ(live(p.psSuperFront).size(), 2u);

    ParticlesCleanup(w());
    EXPECT_EQ(p.manager.systemCount(), 0);
    // The ids become -1 and the struct itself lives on, which is why p can still be read and
    // passed to the emitters below.
    EXPECT_EQ(p.ps, -1);
    EXPECT_EQ(p.psSuperFront, -1);
    ParticlesCleanup(w());  // the second one finds nothing to destroy
    EXPECT_EQ(p.manager.systemCount(), 0);
    // Emitters after the end are quiet.
    PartCircle(w(), p.ps, 0, 0, p.stars, 4);
    SplatBloodParticles(w(), 0, 0, 1, 0, 90, 4);
    ParticlesClear(w());
    w().step(1);
}

TEST_F(EffectsTest, FamilySafeToggledTwiceRestoresRedBloodAndSavesEachTime) {
    GameParticles& p = parts();
    FamilySafeSet(w(), false);
    // Opens the file anew on each call, so it sees what was written and not a value in memory. The
    // default of -1 tells a missing key from a stored 0.
    const auto saved = [&] {
        engine::IniFile ini(w().files());
        EXPECT_TRUE(ini.open(kSaveFile));
        return ini.readReal("settings", "familySafe", -1);
    };
    // Clearing first makes element 0 the particle just emitted, and at() throws if nothing came
    // out.
    const auto bloodEmitted = [&] {
        p.manager.clear(p.ps);
        SplatBloodParticles(w(), 200, 200, 1, 0, 90, 1);
        return live(p.ps).at(0).type;
    };
    ASSERT_EQ(bloodEmitted(), p.blood);

    // The toggle returns the new state. The saved setting, the configured blood type and the
    // beheadings must all change with it.
    EXPECT_TRUE(FamilySafeToggle(w()));
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(bloodEmitted(), p.bloodStars);
    EXPECT_EQ(Cfg(w()).rules.bloodParticles, p.bloodStars);
    EXPECT_FALSE(ShowBeheadings(w()));

    EXPECT_FALSE(FamilySafeToggle(w()));
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(bloodEmitted(), p.blood);
    EXPECT_EQ(Cfg(w()).rules.bloodParticles, p.blood);
    EXPECT_TRUE(ShowBeheadings(w()));
}
