// The balloon tutorial: its steps on each rule set, balloons burst or left to fly off, the
// tally, the end's axe, time and achievement, and the waves 30 frames after it.
// BB_TUTORIAL_PNG names a folder to keep the picture of the first balloons in.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <vector>

#include "director_fixture.h"
#include "engine/core/input.h"
#include "game/director/SpawnControl.h"
#include "game/director/tutorial.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/progress/stats.h"
#include "platform/services.h"
#include "support/tempdir.h"

namespace director_test {
namespace {

using game::SpawnControl;
using game::Target;

// A classic fight with the tutorial setting on.
SpawnControl& TutorialFight(TestGame& t) {
    game::Cfg(*t).rules.showTutorial = true;
    Refight(t, game::Mode::Classic);
    SpawnControl* d = game::FindSpawnControl(*t);
    EXPECT_NE(d, nullptr);
    EXPECT_TRUE(d->tutorial);
    return *d;
}

// Steps until the next step's balloons are all up; the count of them.
int NextBalloons(TestGame& t, const char* what) {
    EXPECT_TRUE(t.stepUntil(
        [&] {
            const std::vector<Target*> all = t->all<Target>();
            if (all.empty()) return false;
            for (const Target* b : all)
                if (!b->visible) return false;
            return true;
        },
        200, what));
    return static_cast<int>(t->all<Target>().size());
}

void BurstAll(TestGame& t) {
    for (Target* b : t->all<Target>()) b->destroy();
}

TEST(BalloonTutorial, EveryStepToTheEndOnEachRuleSet) {
    struct Case {
        const char* edition;
        int steps;
        std::vector<int> balloons;  // per step
    };
    const Case cases[] = {
        {"default", 12, {1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2}},
        {"mobile", 9, {1, 1, 1, 1, 2, 1, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        TestGame t(TestStart::Direct(game::Room::Game, c.edition));
        auto design = std::make_unique<AnalyticsLog>();
        AnalyticsLog& sent = *design;
        t->services.analytics = std::move(design);
        SpawnControl& d = TutorialFight(t);
        EXPECT_EQ(d.setMax, c.steps);
        ASSERT_EQ(d.bloons.size(), static_cast<std::size_t>(c.steps));
        EXPECT_EQ(d.bloons[0].dir, 1);
        EXPECT_EQ(d.bloons[1].dir, -1);
        EXPECT_FALSE(d.bloonsCleared);
        const double hitsBefore = game::RunStatValue(*t, "stat_total_hits");
        std::vector<int> seen;
        for (int s = 1; s <= c.steps; ++s) {
            seen.push_back(NextBalloons(t, "a step's balloons"));
            EXPECT_EQ(d.targetSet, s);
            if (s == 1) { EXPECT_TRUE(t->first<game::Player>()->tutorial); }
            // The first icons are done as the next step begins.
            EXPECT_EQ(d.bloons[0].done, s >= 2);
            BurstAll(t);
        }
        EXPECT_EQ(seen, c.balloons);
        int total = 0;
        for (int n : c.balloons) total += n;
        EXPECT_EQ(game::RunStatValue(*t, "stat_total_hits") - hitsBefore, total);

        // The end, five frames after the last balloon.
        ASSERT_TRUE(t.stepUntil([&] { return d.targetSet == game::kTutorialEnd; }, 6, "the tutorial's end"));
        EXPECT_FALSE(game::Cfg(*t).rules.showTutorial);
        EXPECT_FALSE(t->first<game::Player>()->tutorial);
        EXPECT_EQ(LogCount(*t, "BALLONS TOOK: "), 1);
        ASSERT_EQ(sent.events.size(), 2u);
        EXPECT_EQ(sent.events[0].first, "Tutorial:Started");
        EXPECT_EQ(sent.events[1].first, "Tutorial:Completed");
        EXPECT_EQ(sent.events[1].second, std::round(d.bloonTime / 1000));
        const game::ProjectileAxe* axe = t->first<game::ProjectileAxe>();
        ASSERT_NE(axe, nullptr);
        EXPECT_EQ(axe->ID, "axe");
        EXPECT_TRUE(axe->catchable);
        EXPECT_NEAR(axe->direction(), 90, 1e-9);
        EXPECT_NEAR(std::abs(axe->x - t->first<game::Player>()->x), 64, 12);
        EXPECT_GE(game::RunStatValue(*t, "stat_bloon_time"), 0);
        // The level's tick fires 30 frames after the end.
        const int tick = d.alarmIndex;
        int frames = 0, last = d.alarm[tick];
        EXPECT_GT(last, 0);
        while (frames < 40) {
            t->step(1);
            ++frames;
            const int now = d.alarm[tick];
            if (now < 0 || now > last) break;
            last = now;
        }
        // Armed with 30 by the tutorial's alarm, which runs before the tick's own in the same
        // frame: the end's frame is the first of the 30.
        EXPECT_EQ(frames, 29) << "the director's first tick";
        // The tally pops away over the next frames.
        ASSERT_TRUE(t.stepUntil([&] { return d.bloonsCleared; }, c.steps * 4 + 10, "the tally clearing"));
        for (const game::TutBloon& b : d.bloons) EXPECT_TRUE(b.popped);
        EXPECT_TRUE(t->all<Target>().empty());
    }
}

TEST(BalloonTutorial, ABalloonLeftAloneFliesOffAndCountsAsBurst) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    SpawnControl& d = TutorialFight(t);
    ASSERT_EQ(NextBalloons(t, "the first balloon"), 1);
    Target& b = *t->first<Target>();
    const engine::Handle h = b.handle();
    const double hits = game::RunStatValue(*t, "stat_total_hits");
    // Ten frames to grow, then 300 at full size.
    t->step(305);
    ASSERT_TRUE(t->exists(h)) << "gone before its time";
    ASSERT_TRUE(t.stepUntil([&] { return !t->exists(h); }, 20, "the balloon flying off"));
    EXPECT_EQ(game::RunStatValue(*t, "stat_total_hits"), hits + 1);
    EXPECT_GE(Plays(*t, "snd_pop"), 1);
    EXPECT_EQ(NextBalloons(t, "the second step"), 1);
    EXPECT_EQ(d.targetSet, 2);
}

TEST(BalloonTutorial, TheLeftStrikeBurstsTheFirstBalloonAndBothOfAPairMustGo) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    SpawnControl& d = TutorialFight(t);
    ASSERT_EQ(NextBalloons(t, "the first balloon"), 1);
    t->input().injectKey(engine::key::Left, true);
    t->step(1);
    t->input().injectKey(engine::key::Left, false);
    ASSERT_TRUE(t.stepUntil([&] { return t->all<Target>().empty(); }, 10, "the strike bursting the balloon"));
    // Step 5's pair: the step waits for the second.
    for (int s = 2; s <= 4; ++s) {
        NextBalloons(t, "steps 2 to 4");
        BurstAll(t);
    }
    ASSERT_EQ(NextBalloons(t, "step 5's pair"), 2);
    t->all<Target>()[0]->destroy();
    t->step(30);
    EXPECT_EQ(d.targetSet, 5);
    EXPECT_EQ(t->all<Target>().size(), 1u);
    BurstAll(t);
    EXPECT_EQ(NextBalloons(t, "step 6"), 1);
    EXPECT_EQ(d.targetSet, 6);
}

TEST(BalloonTutorial, TheAchievementTakesFiveSecondsOrSevenOnTouch) {
    struct Case {
        const char* edition;
        double ms;
        bool achieved;
    };
    const Case cases[] = {
        {"default", 5000, true}, {"default", 5001, false}, {"default", 7000, false},
        {"mobile", 7000, true},  {"mobile", 7001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.ms));
        TestGame t(TestStart::Direct(game::Room::Game, c.edition));
        SpawnControl& d = TutorialFight(t);
        // The last step is over and its balloons gone: the timer runs the end now.
        d.targetSet = d.setMax;
        d.bloonStart = static_cast<double>(t->clock().millis()) - c.ms;
        game::SpawnControlTutorialAlarm(d);
        EXPECT_EQ(d.targetSet, game::kTutorialEnd);
        EXPECT_EQ(d.bloonTime, c.ms);
        EXPECT_EQ(LogCount(*t, "Achieve: a_bloons"), c.achieved ? 1 : 0);
        EXPECT_EQ(game::RunStatValue(*t, "stat_bloon_time"), c.ms / 1000);
        // The time shows at the fighter with two decimals.
        bool shown = false;
        char want[32];
        std::snprintf(want, sizeof want, "%.2f", c.ms / 1000);
        for (const game::PopMessage* m : t->all<game::PopMessage>()) shown = shown || m->text == want;
        EXPECT_TRUE(shown) << want;
    }
}

TEST(BalloonTutorial, OnlyAClassicFightInTheFightRoomRunsIt) {
    {
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        game::Cfg(*t).rules.showTutorial = true;
        Refight(t, game::Mode::OneHp);
        SpawnControl& d = *game::FindSpawnControl(*t);
        EXPECT_FALSE(d.tutorial);
        EXPECT_TRUE(d.bloonsCleared);
        EXPECT_GT(d.alarm[d.alarmIndex], 0);
        t->step(80);
        EXPECT_TRUE(t->all<Target>().empty());
        EXPECT_TRUE(game::Cfg(*t).rules.showTutorial);
    }
    TestGame t(TestStart::Direct(game::Room::VolleyBall, "default"));
    game::Cfg(*t).rules.showTutorial = true;
    SpawnControl& d = t->create<SpawnControl>(0, 0);
    EXPECT_TRUE(d.bloonsCleared);
    EXPECT_EQ(d.alarm[SpawnControl::kTutorialAlarm], -1);
}

TEST(BalloonTutorial, ATouchSwipeDownBurstsTheDownBalloonOnItsSide) {
    TestGame t(TestStart::Direct(game::Room::Game, "mobile"));
    SpawnControl& d = TutorialFight(t);
    for (int s = 1; s <= 2; ++s) {
        NextBalloons(t, "steps 1 and 2");
        BurstAll(t);
    }
    ASSERT_EQ(NextBalloons(t, "step 3's balloon"), 1);
    ASSERT_EQ(d.targetSet, 3);
    Target& b = *t->first<Target>();
    ASSERT_EQ(b.dir, "down");
    ASSERT_GT(b.x, t->first<game::Player>()->x);  // on the right
    b.x = 1000;  // beyond the reach of the strike that the touch's tap makes
    // A swipe down on the left half leaves it; one on the right bursts it.
    auto swipe = [&](double x) {
        const engine::View& v = t->view();
        const double sx = v.toScreenX(x), top = v.toScreenY(200);
        t->input().injectTouch(0, sx, top, true);
        t->step(1);
        for (int i = 1; i <= 6; ++i) {
            t->input().injectTouch(0, sx, top + i * 40 * v.scaleY(), true);
            t->step(1);

        }
        t->input().injectTouch(0, sx, top + 240 * v.scaleY(), false);
        t->step(1);
    };
    const engine::Handle h = b.handle();
    swipe(200);
    EXPECT_TRUE(t->exists(h));
    swipe(1100);
    EXPECT_FALSE(t->exists(h));
}

TEST(BalloonTutorial, TheFirstBalloonsAsDrawn) {
    TestGame t(TestStart::Direct(game::Room::Game, "default").atRoomSize());
    TutorialFight(t);
    ASSERT_EQ(NextBalloons(t, "the first balloon"), 1);
    t->step(12);  // grown to full size, the tally eased in
    testing_support::TempDir out;
    engine::Renderer& r = t->renderer();
    ASSERT_TRUE(r.savePng((out.path() / "tutorial.png").string()));
    if (const char* keep = std::getenv("BB_TUTORIAL_PNG")) {
        EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / "tutorial_first.png").string()));
    }
    const Target& b = *t->first<Target>();
    // The balloon's colour a little above its middle (the arrow sits at the middle).
    bool coloured = false;
    for (int dy = -40; dy <= -20 && !coloured; dy += 4) {
        const engine::Rgba p = r.readPixel(static_cast<int>(b.x + 12), static_cast<int>(b.y) + dy);
        coloured = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    }
    EXPECT_TRUE(coloured);
    // The second, right of the pig, faces it: its arrow still points right on screen.
    BurstAll(t);
    ASSERT_EQ(NextBalloons(t, "the second balloon"), 1);
    t->step(12);
    if (const char* keep = std::getenv("BB_TUTORIAL_PNG")) {
        EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / "tutorial_second.png").string()));
    }
    const Target& second = *t->first<Target>();
    EXPECT_EQ(second.img_dir, -1);
    // The arrow's broad head lies right of the balloon's middle, its thin tail left.
    auto white = [&](double dx, double dy) {
        const engine::Rgba p = r.readPixel(static_cast<int>(second.x + dx), static_cast<int>(second.y + dy));
        return p.r > 230 && p.g > 230 && p.b > 220;
    };
    EXPECT_TRUE(white(8, -11) || white(8, 11));
    EXPECT_FALSE(white(-14, -11) || white(-14, 11));
}

}  // namespace
}  // namespace director_test

namespace director_test {
namespace {

// Quitting the paused tutorial tells the analytics which step the player left at, though the
// pause has suspended the director that counts the steps.
TEST(BalloonTutorial, QuittingFromThePauseSendsTheStepLeftAt) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    auto design = std::make_unique<AnalyticsLog>();
    AnalyticsLog& sent = *design;
    t->services.analytics = std::move(design);
    SpawnControl& d = TutorialFight(t);
    NextBalloons(t, "the first step's balloons");
    BurstAll(t);
    NextBalloons(t, "the second step's balloons");
    ASSERT_EQ(d.targetSet, 2);
    game::PauseGame(*t);
    t->step(1);
    ASSERT_EQ(game::FindSpawnControl(*t), nullptr) << "the pause suspends the director";
    game::PauseMenu* pause = t->first<game::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    game::MenuItem& quit = game::MenuItemAdd(*pause, "quit", "quit");
    quit.active = true;
    game::MenuToggletItem(*t, pause, quit);
    const auto it = std::find_if(sent.events.begin(), sent.events.end(),
                                 [](const auto& e) { return e.first == "Tutorial:Quit"; });
    ASSERT_NE(it, sent.events.end());
    EXPECT_EQ(it->second, 2);
}

}  // namespace
}  // namespace director_test
