// Chat bubbles, rising messages, the controls banner, the touch hints and the ad-break
// message, in a fight room with its pig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/interface/ChatBubble.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/Message.h"
#include "game/interface/PopMessage.h"
#include "game/interface/TutBloon.h"
#include "game/interface/TutorialThumb.h"
#include "game/interface/ui_common.h"
#include "game/localisation/StringTable.h"
#include "game/base/Config.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::TestGame;

namespace {

// A classic fight on the Forest with its pig.
struct Fight {
    explicit Fight(const std::string& edition = "steam")
        : t(testing_support::TestStart::Direct(Room::Game, edition)) {
        // Null if the room holds no Player, so tests that use the pig assert it first.
        pig = t->first<Player>();
    }
    engine::World& w() { return *t; }
    TestGame t;
    Player* pig = nullptr;
};

// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
template <class F>
int StepUntil(TestGame& t, F done, int limit) {
    // The condition is tested before each step, so the result is 0 when it already holds.
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        t->step(1);
    }
    // One more test after the last step: a condition met on frame 400 of 400 gives 400, not -1.
    return done() ? limit : -1;
}

}  // namespace

TEST(ChatBubble, LivesMaxOf120AndNineFramesALetter) {
    Fight f;
    ASSERT_NE(f.pig, nullptr);
    // Removed so that the count of bubbles below can fall to 0.
    for (ChatBubble* b : f.w().all<ChatBubble>()) b->destroy();  // the fight start's taunt
    struct Case {
        std::string text;
        int frames;
    };
    // Five letters would give 45 frames, so the floor of 120 applies; twenty give 180. The
    // fourteen accented letters give 126, which shows that letters are counted and not bytes, as
    // each takes two bytes in UTF-8.
    for (const Case& c : {Case{"abcde", 120}, Case{"twenty letters here!", 180}, Case{"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", 126}}) {
        SCOPED_TRACE(c.text);
        ChatBubble& b = Chat(f.w(), *f.pig, c.text);
        EXPECT_FALSE(b.visible);
        f.t->step(1);
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.duration, c.frames - 1) << "the frame it is shown in is its first";
        const int took = StepUntil(f.t, [&] { return b.hide; }, 400);
        // The 1 is the step already made above, before the counting began.
        EXPECT_EQ(1 + took, c.frames);
        const int gone = StepUntil(f.t, [&] { return f.w().count<ChatBubble>() == 0; }, 20);
        // Hiding and removal are separate: hide starts the closing, and the bubble stays in the
        // world for at least three more frames.
        EXPECT_GE(gone, 3) << "it shrinks away first";
        ASSERT_NE(gone, -1) << "the closing bubble was never removed";
    }
}

TEST(ChatBubble, StandsAboveItsOwnerTurnsWithItAndASecondOneClosesTheFirst) {
    Fight f;
    ASSERT_NE(f.pig, nullptr);
    // The fight start's taunt, in capitals, 96 px over the pig.
    ASSERT_EQ(f.w().count<ChatBubble>(), 1);
    ChatBubble& taunt = *f.w().first<ChatBubble>();
    EXPECT_EQ(taunt.dist, 96);
    EXPECT_TRUE(taunt.text == "BRING IT ON!" || taunt.text == "LET'S FIGHT!" || taunt.text == "TIME TO FIGHT!")
        << taunt.text;

    ChatBubble& first = Chat(f.w(), *f.pig, "first");
    // Chat closes the owner's earlier bubble at once, before any frame has run.
    EXPECT_TRUE(taunt.hide);
    EXPECT_GT(taunt.depth, -100);
    EXPECT_EQ(first.dist, 64) << "no gap given: the bubble's own";
    f.t->step(10);
    EXPECT_NEAR(first.scale, first.scaleMax, 1e-9);
    EXPECT_NEAR(first.x, f.pig->xprevious, 1e-6);
    // The gap dist is measured to the near edge of the bubble, so half its height is added to
    // reach its centre. Room y grows downwards, hence the minus. The reference is the pig's
    // xprevious and yprevious, not its x and y.
    EXPECT_NEAR(first.y, f.pig->yprevious - (first.dist + first.halfHeight), 1e-6);
    EXPECT_GT(first.width, 0);

    // Turned with the pig: the bubble stands along the pig's own up.
    f.pig->imageAngle = 90;
    f.t->step(1);
    EXPECT_DOUBLE_EQ(first.imageAngle, 90);
    // At 90 degrees the pig's up points to the left, so the same distance now comes off x while y
    // stays level with the pig.
    EXPECT_NEAR(first.x, f.pig->xprevious - (first.dist + first.halfHeight), 1e-6);
    EXPECT_NEAR(first.y, f.pig->yprevious, 1e-6);
    f.pig->imageAngle = 0;

    ChatBubble& second = Chat(f.w(), *f.pig, "second");
    EXPECT_TRUE(first.hide);
    EXPECT_FALSE(second.hide);
    // Read after the bubble began to close, so the rise below comes from the frames that follow.
    const double depthThen = first.depth;
    f.t->step(2);
    EXPECT_GT(first.depth, depthThen) << "a closing bubble moves back each frame";
    EXPECT_GT(second.scale, 0.1) << "the new one grows while the old one shrinks";
    ASSERT_NE(StepUntil(f.t, [&] { return f.w().count<ChatBubble>() == 1; }, 30), -1);
    // Compares addresses: the bubble left must be the second one itself, not merely some bubble.
    EXPECT_EQ(f.w().first<ChatBubble>(), &second);

    // Without its owner a bubble draws nothing and sinks back.
    const double depthBefore = second.depth;
    // Left to the end, since the pig cannot be used after this.
    f.pig->destroy();
    f.t->step(1);
    EXPECT_GT(second.depth, depthBefore);
}

TEST(PopMessage, GrowsToItsSizeRisesAndTheTwoLineFormDraws) {
    TestGame t(testing_support::TestStart::Direct(Room::Start));
    ShowMessage(*t, "turned off blood");
    PopMessage& m = *t->first<PopMessage>();
    EXPECT_EQ(m.text, "TURNED OFF BLOOD");
    EXPECT_EQ(m.x, ViewOf(*t).centreX());
    // Growth goes from 0.1 by 0.1 a frame, so the eighth frame lands on the full 0.9.
    t->step(8);
    EXPECT_DOUBLE_EQ(m.scale, 0.9) << "eight steps of 0.1, and no further";
    // Five frames more would bring it to 1.4 if the growth had no limit.
    t->step(5);
    EXPECT_DOUBLE_EQ(m.scale, 0.9);

    PopMessage& two = t->create<PopMessage>(640, 360);
    // The two-line form is made directly, and its fields are filled in before its first frame is
    // drawn.
    two.isach = true;
    two.text = "ACHIEVEMENT UNLOCKED";
    two.text2 = "KICKWELL";
    t->step(1);  // draws both lines without trouble
    // The first message is still up after 14 frames; a new one does not replace it, unlike a chat
    // bubble.
    EXPECT_EQ(t->count<PopMessage>(), 2);
}

TEST(ControlsBanner, RisesInRocksAndSinksAwayAtTheFightsEnd) {
    Fight f;
    ASSERT_EQ(f.w().count<ControlsBanner>(), 1) << "a classic fight on the Forest shows the controls";
    ControlsBanner& b = *f.w().first<ControlsBanner>();
    EXPECT_TRUE(b.infoText.empty()) << "the line is for the touch interface";
    EXPECT_EQ(b.sprite, f.w().sprites().find("sprite_controls_keyboard"));
    // Long enough for the rise to settle; yOff closes in on 0, so it is checked within 1 rather
    // than exactly.
    f.t->step(200);
    const ViewBox v = ViewOf(f.w());
    EXPECT_NEAR(b.yOff, 0, 1);
    EXPECT_NEAR(b.x, v.right() - 220, 1e-9);
    // yOff is an offset from the bottom edge of the view, so at 0 the banner's y lies on that
    // edge.
    EXPECT_NEAR(b.y, v.bottom() + b.yOff, 1e-9);
    // Rocks 2 degrees either way about -10, which keeps the angle between -12 and -8. At 0.05 a
    // step one full swing takes about 126 frames.
    EXPECT_NEAR(b.imageAngle, -10 + 2 * std::sin(b.step * 0.05), 1e-9);
    EXPECT_LE(b.imageAngle, -8);
    EXPECT_GE(b.imageAngle, -12);

    // The end of the fight only marks the banner as hiding; it then sinks over more than ten
    // frames before it is removed.
    GameOver(f.w());
    EXPECT_TRUE(b.hide);
    const int gone = StepUntil(f.t, [&] { return f.w().count<ControlsBanner>() == 0; }, 200);
    EXPECT_GT(gone, 10);
    ASSERT_NE(gone, -1) << "the banner never sank away";
}

TEST(ControlsBanner, TheTouchEditionShowsTheTouchPictureWithItsLine) {
    Fight f("mobile");
    ASSERT_EQ(f.w().count<ControlsBanner>(), 1);
    ControlsBanner& b = *f.w().first<ControlsBanner>();
    EXPECT_EQ(b.sprite, f.w().sprites().find("sprite_controls_touch"));
    EXPECT_EQ(b.infoText, _s(f.w(), "info_controls"));
    f.t->step(60);
    EXPECT_LT(b.infoOffset, 1);
}

TEST(TutorialThumb, OnlyTheMobileEditionsShowHints) {
    for (const char* edition : {"steam", "default", "vistra", "morrowmill"}) {
        TestGame t(edition);
        // On these editions the function returns null and adds nothing to the world, so a caller
        // must be ready for null.
        EXPECT_EQ(TutorialThumbCreate(*t, "tap", 1, 1), nullptr) << edition;
        EXPECT_EQ(t->count<TutorialThumb>(), 0) << edition;
    }
    for (const char* edition : {"mobile", "quab"}) {
        TestGame t(edition);
        EXPECT_NE(TutorialThumbCreate(*t, "tap", 1, 1), nullptr) << edition;
    }
    TestGame desk("steam");
    // The flag is enough by itself: the edition is still "steam", and the flag is read when the
    // hint is created, not when the game starts.
    Cfg(*desk).edition.fakeMobile = true;
    EXPECT_NE(TutorialThumbCreate(*desk, "tap", -1, 1), nullptr);
}

TEST(TutorialThumb, TapHintsStandAtTheirEdgesAndGoFiveFramesAfterTheirInput) {
    TestGame t(testing_support::TestStart::Direct(Room::Start, "mobile"));
    TutorialThumb& left = *TutorialThumbCreate(*t, "tap", 1, 1);
    // Direction 1 is the left edge and -1 the right. The last argument is the number of answers
    // the hint needs; without it a tap hint needs one.
    TutorialThumb& right = *TutorialThumbCreate(*t, "tap", -1, 1, 2);
    t->step(3);
    const ViewBox v = ViewOf(*t);
    EXPECT_LT(left.x, v.left + 20);
    EXPECT_GT(right.x, v.right() - 20);
    EXPECT_GT(left.y, v.centreY());  // 64 px below the middle
    EXPECT_DOUBLE_EQ(left.imageAngle, 15);
    EXPECT_DOUBLE_EQ(right.imageAngle, -15);
    EXPECT_LT(right.imageXscale, 0) << "mirrored at the right edge";
    EXPECT_GT(left.scale, 0.79);
    EXPECT_LE(left.scale, 0.9);
    EXPECT_DOUBLE_EQ(left.depth, -99999);

    // The first two flags are the left and right taps, the last two the swipes.
    TutorialThumbsAnswer(*t, false, false, true, true);  // swipes answer no tap hint
    EXPECT_EQ(left.uses, 1);
    TutorialThumbsAnswer(*t, true, false, false, false);
    EXPECT_EQ(left.uses, 0);
    // The last use gone starts a countdown of five frames, while the hint on the other side is
    // untouched.
    EXPECT_EQ(left.destroyIn, 5);
    EXPECT_EQ(right.uses, 2);
    // Four frames leave the hint in place and the fifth removes it; left must not be read after
    // that.
    t->step(4);
    EXPECT_EQ(t->count<TutorialThumb>(), 2);
    t->step(1);
    EXPECT_EQ(t->count<TutorialThumb>(), 1);
    TutorialThumbsAnswer(*t, false, true, false, false);
    EXPECT_EQ(right.uses, 1);
    // One of its two uses is still open, so no countdown runs; 0 means that none has been started.
    EXPECT_EQ(right.destroyIn, 0);
}

TEST(TutorialThumb, TheSwipeHandSlidesRestsAndStartsOverUntilItsThreeHundredFrames) {
    TestGame t(testing_support::TestStart::Direct(Room::Start, "mobile"));
    TutorialThumbCreate(*t, "swipe", 1, -1);
    TutorialThumb& s = *TutorialThumbCreate(*t, "swipe", -1, 1);
    // Tap hints stand side by side, but there is one swipe hint at a time, so what the first call
    // returned is no longer valid.
    EXPECT_EQ(t->count<TutorialThumb>(), 1) << "a second swipe hint replaces the first";
    EXPECT_EQ(s.destroyIn, 300);
    EXPECT_DOUBLE_EQ(s.imageAngle, -7.5);

    // Up the edge 10 px a frame to -128, 30 frames of rest, again from +128.
    const int arrive = StepUntil(t, [&] { return s.yoff == -128; }, 40);
    // From 0, twelve steps reach -120 and the thirteenth is held at -128 instead of going on to
    // -130.
    EXPECT_EQ(arrive, 13);
    t->step(29);
    EXPECT_EQ(s.yoff, -128);
    // The rest ends on its thirtieth frame with a jump to the bottom, and sliding resumes on the
    // frame after.
    t->step(1);
    EXPECT_EQ(s.yoff, 128);
    t->step(1);
    EXPECT_EQ(s.yoff, 118);
    const int again = StepUntil(t, [&] { return s.yoff == -128; }, 40);
    // From 118 to -128 is 246 px: 24 full steps and a last one of 6.
    EXPECT_EQ(again, 25);

    // Never used, it goes after its 300 frames.
    const int gone = StepUntil(t, [&] { return t->count<TutorialThumb>() == 0; }, 400);
    ASSERT_NE(gone, -1) << "the unused swipe hint never went";
    // Adds up the steps made since the hint was created. The first four parts make 69, so 231 must
    // remain; resting and starting over do not extend its life.
    EXPECT_EQ(13 + 30 + 1 + 25 + gone, 300);
}

TEST(TutorialThumb, TheFightStartShowsTwoTapHintsOnceTheTutorialIsOffAndGameOverRemovesThem) {
    TestGame t(testing_support::TestStart::Direct(Room::Start, "mobile"));
    // Must be set before the fight starts, since the hints are put up at its start.
    Cfg(*t).rules.showTutorial = false;
    GameRoomShow(*t, Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
    ASSERT_EQ(t->count<TutorialThumb>(), 2);
    int left = 0, right = 0;
    // Counts only hints in the "tap" state, each on the side given by its direction, so two hints
    // on one side would fail.
    for (TutorialThumb* h : t->all<TutorialThumb>()) (h->dir == 1 ? left : right) += h->state == "tap";
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    // The pig's own inputs answer them: a tap on the right half, then a swipe up.
    auto touch = [&](double rx, double ry, bool down) {
        const engine::View& v = t->view();
        t->input().injectTouch(0, v.toScreenX(rx), v.toScreenY(ry), down);
        t->step(1);
    };
    // The pig takes no input until its delay has passed, and a touch it ignores would answer no
    // hint.
    t->step(Player::kInputDelay + 2);
    touch(900, 500, true);
    touch(900, 500, false);
    // The tap on the right used up the right hint and left the other with its one use.
    for (TutorialThumb* h : t->all<TutorialThumb>()) EXPECT_EQ(h->uses, h->dir == 1 ? 1 : 0) << h->dir;
    t->step(5);
    EXPECT_EQ(t->count<TutorialThumb>(), 1);
    // Made by hand, as the fight start put up tap hints only.
    TutorialThumb& swipe = *TutorialThumbCreate(*t, "swipe", 1, 1);
    touch(300, 500, true);
    // The finger moves up 100 px without being lifted, which makes this a swipe and not a second
    // tap.
    touch(300, 400, true);
    touch(300, 400, false);
    EXPECT_EQ(swipe.uses, 0);
    // The older left hint is the first one found. The press is counted as a left tap before the
    // movement can show it to be a swipe.
    EXPECT_EQ(t->first<TutorialThumb>()->uses, 0) << "the tap that starts a swipe strikes left too";
    // The left hint was answered three frames before the count below, too few for its countdown of
    // five to finish, so its removal is the work of GameOver.
    GameOver(*t);
    t->step(1);
    EXPECT_EQ(t->count<TutorialThumb>(), 0);
}

TEST(TutBloon, ARecordWithItsDirection) {
    const TutBloon a(1), b(-1);
    EXPECT_EQ(a.dir, 1);
    EXPECT_EQ(b.dir, -1);
    EXPECT_DOUBLE_EQ(a.scale, 0.46);
    EXPECT_FALSE(a.done || a.popped);
}

TEST(Message, APressShowsTheBreakAndMovesOnAndTheTestBuildThanksFirst) {
    for (bool fake : {false, true}) {
        SCOPED_TRACE(fake);
        TestGame t(testing_support::TestStart::Direct(Room::Start, "mobile"));
        // Set before the message is created, because confirm follows it.
        Cfg(*t).edition.fakeMobile = fake;
        Message& m = t->create<Message>(0, 0);
        m.text = "support us";
        t->step(1);
        EXPECT_EQ(m.text, "SUPPORT US");
        EXPECT_EQ(m.confirm, fake);
        // Emptied so that the entry looked for below must come from this press.
        t->log().clear();
        t->input().injectMouseButton(1, true);
        t->step(1);
        t->input().injectMouseButton(1, false);
        EXPECT_TRUE(t->log().contains("AdsShowPopup"));
        if (fake) {
            EXPECT_EQ(t->roomName(), "RoomStart");
            // In the test build the first press empties the text and stays in the room; the thanks
            // appear within ten frames and need a press of their own.
            EXPECT_TRUE(m.text.empty());
            t->step(10);
            EXPECT_EQ(m.text, "THANK YOU FOR SUPPORT!#TAP TO CONTINUE");
            t->input().injectMouseButton(1, true);
            t->step(1);
            t->input().injectMouseButton(1, false);
        }
        // The frame in which the room changes, after one press in the ordinary build and after two
        // in the test build.
        t->step(1);
        EXPECT_EQ(t->roomName(), "RoomGame");
    }
}
