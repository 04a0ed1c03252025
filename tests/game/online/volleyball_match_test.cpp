// The match on a real volleyball court: deaths, the winning point, the restart, starts
// that would serve into a rally, the End key, and the joining side's set-up.
#include "court_fixture.h"
#include "engine/core/input.h"
#include "game/fighter/health.h"
#include "game/online/BallButton.h"
#include "game/online/BallScore.h"
#include "game/online/ScoreLine.h"
#include "game/online/VolleyBallQuickMenu.h"

namespace {

using namespace court;
using game::Ball;
using game::BallMode;
using testing_support::PlayCount;
using testing_support::TapKey;

TEST(VolleyballMatch, TheSetUpWaitsWithTwoFightersAndTheQuickMenu) {
    TestGame t(Start());
    // Enter() only records a failure, so the ASSERT is what stops the test. Match() dereferences
    // the found match without a check and must not run when the room never opened.
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    EXPECT_TRUE(m.waiting);
    EXPECT_EQ(t->count<game::Player>(), 2);
    EXPECT_EQ(Fighter(t, 0).dir, 1);
    EXPECT_EQ(Fighter(t, 1).dir, -1);
    EXPECT_LT(Fighter(t, 0).x, Fighter(t, 1).x);
    EXPECT_EQ(t->count<Ball>(), 0);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 1);
    EXPECT_EQ(t->count<game::ScoreLine>(), 0);
    // The start turns the waiting state into play in one call: it serves a ball, puts up the score
    // line and closes the quick menu, with no step in between.
    game::StartWolfieBall(*t);
    EXPECT_FALSE(m.waiting);
    EXPECT_EQ(t->count<Ball>(), 1);
    EXPECT_EQ(t->count<game::ScoreLine>(), 1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 0);
}

TEST(VolleyballMatch, TheJoiningSideHasNoQuickMenuAndNoButtonRuleAndWaitsForTheServer) {
    TestGame t(Start());
    game::Cfg(*t).choice.type = 2;
    ASSERT_TRUE(Enter(t, 2));
    BallMode& m = Match(t);
    EXPECT_EQ(m.buttons, 0);
    EXPECT_EQ(t->count<game::ScoreLine>(), 1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 0);
    m.isServer = false;
    // Leaves one frame on the respawn countdown, so the next step is the one in which a serve
    // would come.
    m.respawn = 1;
    t->step(1);
    EXPECT_EQ(t->count<Ball>(), 0) << "only the server serves a joining match";
    // Sets the score straight to the maximum, which must end the match just as a scored point
    // does. A winner of 1 is the right player, slot 1, and -1 is the left.
    EXPECT_TRUE(game::BallScoreSet(m, &Fighter(t, 1), m.maxScore));
    EXPECT_TRUE(m.gameOver);
    EXPECT_EQ(m.winner, 1);
    TapKey(t, engine::key::Enter);
    EXPECT_TRUE(m.gameOver) << "Enter restarts only on the server";
    EXPECT_FALSE(game::BallScoreSet(m, nullptr, 1)) << "an absent fighter";
}

TEST(VolleyballMatch, WhenBothFightersDieOnlyTheFirstDeathScores) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    game::StartWolfieBall(*t);
    // Both deaths fall in the same frame. The first gives the point to the right player and
    // removes the ball, and the second finds the rally already decided, so the score stays 0 to 1.
    game::PlayerDies(Fighter(t, 0));
    game::PlayerDies(Fighter(t, 1));
    EXPECT_EQ(m.p1score, 0);
    EXPECT_EQ(m.p2score, 1);
    EXPECT_EQ(t->count<Ball>(), 0);
    EXPECT_EQ(m.respawn, m.spawnTime);
    // The cap is the whole countdown plus two frames of slack, so a respawn that comes clearly
    // late fails here.
    ASSERT_TRUE(t.stepUntil([&] { return !Fighter(t, 0).dead && !Fighter(t, 1).dead; }, m.spawnTime + 2,
                            "both fighters standing again"));
    EXPECT_EQ(Fighter(t, 0).hp, m.playerHp);
    EXPECT_EQ(t->count<Ball>(), 1);
}

TEST(VolleyballMatch, TheWinningPointEndsTheMatchAndEnterStartsTheNextAtNil) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    // The limits are changed before the start, which hands out the health. The restart further
    // down must give 2 again.
    m.maxScore = 3;
    m.playerHp = 2;
    game::StartWolfieBall(*t);
    t->step(2);
    // Puts the left player one point short: the right player's death makes it 2 + 1 = 3, which
    // equals maxScore and ends the match with winner -1.
    m.p1score = 2;
    game::PlayerDies(Fighter(t, 1));
    EXPECT_TRUE(m.gameOver);
    EXPECT_EQ(m.winner, -1);
    EXPECT_EQ(m.p1score, 3);
    EXPECT_EQ(t->count<Ball>(), 0);
    EXPECT_EQ(PlayCount(*t, "snd_pop"), 0) << "the winning point removes the balls without pops";
    EXPECT_EQ(PlayCount(*t, "snd_fanfar"), 1);
    // The same board is looked at again after the restart, where its star must have gone out.
    const game::BallScore* board = t->first<game::BallScore>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->star);
    EXPECT_EQ(board->winner, -1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 1);
    EXPECT_FALSE(game::BallScoreAdd(m, &Fighter(t, 0))) << "a point while over is ignored";
    EXPECT_EQ(m.p1score, 3);
    t->step(3);
    EXPECT_TRUE(Fighter(t, 1).dead) << "the dead stay dead until the restart";

    // Enter on the board and the quick menu's play, which also answers Enter, start one match.
    for (int i = 0; i < 40; ++i) t->step(1);
    TapKey(t, engine::key::Enter);
    EXPECT_FALSE(m.gameOver);
    EXPECT_EQ(m.p1score, 0);
    EXPECT_EQ(m.p2score, 0);
    EXPECT_FALSE(Fighter(t, 1).dead);
    EXPECT_EQ(Fighter(t, 0).hp, 2);
    EXPECT_EQ(Fighter(t, 1).hp, 2);
    EXPECT_FALSE(board->star);
    EXPECT_EQ(t->count<Ball>(), 1);
    EXPECT_EQ(t->count<game::VolleyBallQuickMenu>(), 0) << "a quick menu left open would serve into the rally";
}

TEST(VolleyballMatch, AStartDuringARallyServesNothing) {
    for (int balls : {1, 2}) {
        SCOPED_TRACE(balls);
        TestGame t(Start());
        ASSERT_TRUE(Enter(t));
        Match(t).balls = balls;
        game::StartWolfieBall(*t);
        ASSERT_EQ(t->count<Ball>(), balls);
        // The second start comes without a step in between, and one step follows before counting,
        // so a serve put off to the next frame would be seen as well.
        game::StartWolfieBall(*t);
        t->step(1);
        EXPECT_EQ(t->count<Ball>(), balls);
    }
}

TEST(VolleyballMatch, TheEndKeyEndsALocalMatchOnceWithARandomWinner) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    game::StartWolfieBall(*t);
    TapKey(t, BallMode::kEndKey);
    EXPECT_TRUE(m.gameOver);
    // The winner is drawn at random, so either side is accepted and the drawn one is kept for
    // comparison.
    ASSERT_TRUE(m.winner == -1 || m.winner == 1);
    const int winner = m.winner;
    EXPECT_EQ(PlayCount(*t, "snd_fanfar"), 1);
    // A second draw could land on the same side by chance. The fanfare count catches that case, as
    // it would rise to 2.
    TapKey(t, BallMode::kEndKey);
    EXPECT_EQ(m.winner, winner);
    EXPECT_EQ(PlayCount(*t, "snd_fanfar"), 1);
}

TEST(VolleyballMatch, AbsentFightersNeitherScoreNorServe) {
    TestGame t(Start());
    ASSERT_TRUE(Enter(t));
    BallMode& m = Match(t);
    EXPECT_FALSE(game::BallScoreAdd(m, nullptr));
    EXPECT_FALSE(game::BallScoreAddToOther(m, nullptr));
    // Removes the fighter that the next serve is meant for. The serve must then report false and
    // make no ball.
    Fighter(t, m.serveTo).destroy();
    EXPECT_FALSE(game::BallModeServe(m));
    EXPECT_EQ(t->count<Ball>(), 0);
    EXPECT_EQ(m.p1score + m.p2score, 0);
}

TEST(VolleyballMatch, AFloorButtonScoresForTheOtherHalfOrBringsAWolfIn) {
    struct Case {
        int rule;
        int p2, ballsLeft;
    };
    // Under rule 0 a ball on the left button gives the right player a point and is removed. Under
    // rule 1 nobody scores, the ball stays in play and a spawn is logged.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}}) {
        SCOPED_TRACE(c.rule);
        TestGame t(Start());
        ASSERT_TRUE(Enter(t));
        BallMode& m = Match(t);
        m.buttons = c.rule;
        auto* left = t->get<game::BallButton>(m.b1);
        ASSERT_NE(left, nullptr);
        // The ball is put at the button's x, 32 above the ground and at rest, so a single step is
        // enough for the press.
        Ball& b = BallAt(t, left->x, Ground(t) - 32);
        t->step(1);
        EXPECT_TRUE(left->on);
        EXPECT_EQ(m.p2score, c.p2);
        EXPECT_EQ(m.p1score, 0);
        EXPECT_EQ(t->count<Ball>(), c.ballsLeft);
        EXPECT_EQ(testing_support::LogCount(*t, "BallButtonClicked())"), 1);
        if (c.rule == 1) {
            EXPECT_EQ(testing_support::LogCount(*t, "SPAWN: "), 1);
            // Only under rule 1 is the ball still there, so b may be used only inside this branch.
            // It is taken away so that it cannot press the button again during the wait below.
            b.destroy();
        }
        // One frame more than the button's lit time, so it must have gone out by the end of the
        // loop.
        for (int i = 0; i < game::BallButton::kOnFrames + 1; ++i) t->step(1);
        EXPECT_FALSE(left->on);
    }
}

}  // namespace
