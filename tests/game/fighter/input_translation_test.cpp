// Logical keys under control schemes, pad layouts, pad discovery and swipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/Config.h"
#include "game/fighter/input_translation.h"
#include "support/game_fixture.h"
#include "platform/local_services.h"

using namespace game;
using testing_support::TestGame;

namespace {

// The loops over this list compare each logical key with the expected one, so a code that also
// triggers a second key is caught. A logical key left out of the list would go unchecked by them.
constexpr int kLogical[] = {KeyLeft, KeyUp, KeyRight, KeyDown, KeyConfirm};
// Must differ from each entry of kLogical, because pressedUnder uses it both as its answer for no
// key and as its mark that nothing was found yet.
constexpr int kNone = 0;

// A started game (Config exists) with helpers to drive its devices one frame at a time.
class InputTranslation : public ::testing::Test {
protected:
    void SetUp() override { t->step(3); }

    engine::World& w() { return *t.game; }
    engine::Input& in() { return t->input(); }
    Config& cfg() { return Cfg(*t.game); }

    // Injects the change and runs one frame, so on return the tests are in the frame that sees the
    // press or the release. One more step is needed before a press counts as held.
    void key(int code, bool down) {
        in().injectKey(code, down);
        t->step(1);
    }
    void button(int slot, int b, bool down) {
        in().injectPadButton(slot, b, down);
        t->step(1);
    }
    // Pads plugged in at these device numbers, then the start-up check run again.
    void plugPads(std::initializer_list<int> devices) {
        // The connections need a frame to reach the input before the check looks for them. Pads
        // plugged in earlier stay connected, so a later call with only device 1 still finds device
        // 3 as well.
        for (int d : devices) in().injectPadConnected(d, true);
        t->step(1);
        GamePadInitCheck(cfg());
    }
    void enterRoom(const std::string& name) {
        t->gotoRoom(name);
        t->step(1);
        // A failed ASSERT leaves only this helper; the calling test goes on in whatever room it is
        // in.
        ASSERT_EQ(t->roomName(), name);
    }
    // The scheme is taken once, at creation, from the current room and the configured choice. Set
    // choice.schemes and enter the room before calling this, or the fighter keeps the scheme of
    // the earlier state.
    Player& player(int slot) {
        Player& p = t->create<Player>(640, 400);
        p.ID = slot;
        p.scheme = PlayerControls(w(), slot);
        return p;
    }
    // The one logical key pressed under `scheme` by no fighter, kNone when none, -1 when several.
    int pressedUnder(int scheme) {
        // The scan does not stop at the first match. If one key code answered as two logical keys
        // the result would be -1, which equals no row's expectation, so an overlap fails instead
        // of being hidden by the order of kLogical.
        int found = kNone;
        for (int k : kLogical) {
            if (!KeyPressTranslated(w(), k, scheme)) continue;
            if (found != kNone) return -1;
            found = k;
        }
        return found;
    }

    TestGame t{"steam"};
};

// Each row presses one code and asks which logical key it becomes under one scheme. Under scheme
// 2, for instance, 'Q' must give KeyLeft and nothing else, while 38, which is KeyUp under schemes
// 0 and 1, must give kNone.
TEST_F(InputTranslation, EachSchemeReadsItsOwnKeys) {
    struct Row {
        int scheme, code, logical;
    };
    const Row rows[] = {
        // scheme 0: every key set, and confirm
        {0, 38, KeyUp}, {0, 'W', KeyUp}, {0, 104, KeyUp}, {0, 'Z', KeyUp},
        {0, 40, KeyDown}, {0, 'S', KeyDown}, {0, 101, KeyDown}, {0, 98, KeyDown},
        {0, 39, KeyRight}, {0, 'D', KeyRight}, {0, 102, KeyRight},
        {0, 37, KeyLeft}, {0, 'A', KeyLeft}, {0, 100, KeyLeft}, {0, 'Q', KeyLeft},
        {0, 13, KeyConfirm}, {0, 32, KeyConfirm}, {0, 'X', kNone}, {0, 103, kNone},
        // 1 arrows
        {1, 38, KeyUp}, {1, 40, KeyDown}, {1, 39, KeyRight}, {1, 37, KeyLeft},
        {1, 'W', kNone}, {1, 104, kNone}, {1, 13, kNone}, {1, 32, kNone},
        // 2 WASD, Z also up and Q also left
        {2, 'W', KeyUp}, {2, 'Z', KeyUp}, {2, 'S', KeyDown}, {2, 'D', KeyRight}, {2, 'A', KeyLeft},
        {2, 'Q', KeyLeft}, {2, 38, kNone}, {2, 101, kNone}, {2, 32, kNone},
        // 3 numpad
        {3, 104, KeyUp}, {3, 101, KeyDown}, {3, 98, KeyDown}, {3, 102, KeyRight}, {3, 100, KeyLeft},
        {3, 38, kNone}, {3, 'S', kNone}, {3, 13, kNone},
        // pad schemes and nonsense read no keys
        {4, 38, kNone}, {4, 13, kNone}, {5, 'W', kNone}, {6, 38, kNone}, {-1, 38, kNone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("scheme " + std::to_string(r.scheme) + " key " + std::to_string(r.code));
        key(r.code, true);
        EXPECT_EQ(pressedUnder(r.scheme), r.logical);
        key(r.code, false);
        EXPECT_EQ(pressedUnder(r.scheme), kNone) << "a press lasts one frame";
    }
}

TEST_F(InputTranslation, HeldAndReleasedWithoutAFighterReadEverySetButNotConfirm) {
    struct Row {
        int code, logical;
    };
    const Row rows[] = {{'Z', KeyUp}, {98, KeyDown}, {39, KeyRight}, {'Q', KeyLeft}, {13, KeyConfirm}, {32, KeyConfirm}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // The menu-style calls, which name no fighter, report directions as held and released but
        // answer false for confirm in both cases. Confirm can therefore be read only as a press
        // there.
        const bool direction = r.logical != KeyConfirm;
        key(r.code, true);
        // key() already ran the press frame; this second frame makes the key held, so the press
        // test must now be false and the held test true.
        t->step(1);
        EXPECT_FALSE(KeyPressTranslated(w(), r.logical));
        EXPECT_EQ(KeyCheckTranslated(w(), r.logical), direction);
        EXPECT_FALSE(KeyReleaseTranslate(w(), r.logical));
        key(r.code, false);
        EXPECT_FALSE(KeyCheckTranslated(w(), r.logical));
        EXPECT_EQ(KeyReleaseTranslate(w(), r.logical), direction);
    }
}

// The same button changes meaning with the layout: Face2 is KeyRight under "yxab" but KeyDown
// under "shoulders". The direction pad keeps its meaning under both, and buttons outside the
// layout give nothing.
TEST_F(InputTranslation, PadLayoutsTranslateButtons) {
    plugPads({0});
    ASSERT_TRUE(cfg().choice.canGamepad);
    struct Row {
        const char* layout;
        int button, logical;
    };
    using namespace engine::pad;
    const Row rows[] = {
        {"yxab", Face4, KeyUp}, {"yxab", Face1, KeyDown}, {"yxab", Face3, KeyLeft}, {"yxab", Face2, KeyRight},
        {"yxab", PadUp, KeyUp}, {"yxab", PadDown, KeyDown}, {"yxab", PadLeft, KeyLeft},
        {"yxab", PadRight, KeyRight}, {"yxab", ShoulderL, kNone}, {"yxab", Start, kNone},
        // any value but "yxab" is the shoulders + AB layout
        {"shoulders", Face1, KeyUp}, {"shoulders", Face2, KeyDown}, {"shoulders", ShoulderL, KeyLeft},
        {"shoulders", ShoulderR, KeyRight}, {"", PadUp, KeyUp}, {"", PadLeft, KeyLeft},
        {"", Face4, kNone}, {"", Face3, kNone}, {"", Select, kNone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.layout) + " button " + std::to_string(r.button));
        // The layout is read from the config at each question, so it can be changed between rows
        // without running the pad check again. The previous row has released its button by then.
        cfg().choice.padScheme0 = r.layout;
        button(0, r.button, true);
        // A press must show through the pad function, through the scheme that reads everything and
        // through the first pad's own scheme, but not through a keyboard scheme. Comparing all
        // five logical keys also catches a button that maps to two of them.
        for (int k : kLogical) {
            const bool want = k == r.logical;
            EXPECT_EQ(GamePadPressTranslated(w(), k), want) << k;
            EXPECT_EQ(KeyPressTranslated(w(), k, SchemeAll), want) << k;
            EXPECT_EQ(KeyPressTranslated(w(), k, SchemeGamepad1), want) << k;
            EXPECT_FALSE(KeyPressTranslated(w(), k, SchemeArrows)) << k;
        }
        // Moves on from the press frame to a held one. The release below needs no extra step,
        // because button() leaves the test in the frame that sees it.
        t->step(1);
        for (int k : kLogical) EXPECT_EQ(GamePadCheckTranslated(w(), k), k == r.logical) << k;
        button(0, r.button, false);
        for (int k : kLogical) EXPECT_EQ(GamePadReleaseTranslated(w(), k), k == r.logical) << k;
    }
}

TEST_F(InputTranslation, PadDiscoveryFillsConfigInDeviceOrder) {
    // Plugged in as 3 then 1, yet the list comes out as 1, 3: the order follows the device number,
    // not the order of connection. Unused entries hold -1.
    plugPads({3, 1});
    const Config& c = cfg();
    EXPECT_TRUE(c.choice.canGamepad);
    EXPECT_EQ(c.choice.gamepad, (std::array<int, 4>{1, 3, -1, -1}));
    EXPECT_TRUE(t->log().contains("Gamepad connected: 1"));
    EXPECT_TRUE(t->log().contains("Gamepad connected: 3"));
    // Checking again rebuilds the list rather than adding to it.
    GamePadInitCheck(cfg());
    EXPECT_EQ(c.choice.gamepad, (std::array<int, 4>{1, 3, -1, -1}));
    // With device 1 gone, device 3 moves down from index 1 to index 0. An index into this list
    // therefore names a pad only until the next check, and plugging 1 back in shifts it again.
    in().injectPadConnected(1, false);
    t->step(1);
    GamePadInitCheck(cfg());
    EXPECT_EQ(c.choice.gamepad, (std::array<int, 4>{3, -1, -1, -1}));
    plugPads({1});
    EXPECT_EQ(c.choice.gamepad, (std::array<int, 4>{1, 3, -1, -1}));

    // The entries name devices: index 1 is device 3.
    button(3, engine::pad::Start, true);
    EXPECT_TRUE(GamePadPressed(w(), engine::pad::Start, 1));
    EXPECT_FALSE(GamePadPressed(w(), engine::pad::Start, 0));
    EXPECT_FALSE(GamePadPressed(w(), engine::pad::Start, 2)) << "an empty entry";
    // Indexes beyond the four entries, on either side, must answer false just like an empty entry,
    // so callers may pass them without a check of their own.
    EXPECT_FALSE(GamePadPressed(w(), engine::pad::Start, 9));
    EXPECT_FALSE(GamePadPressed(w(), engine::pad::Start, -1));
    t->step(1);
    EXPECT_TRUE(GamePadCheck(w(), engine::pad::Start, 1));
    button(3, engine::pad::Start, false);
    EXPECT_TRUE(GamePadReleased(w(), engine::pad::Start, 1));
}

TEST_F(InputTranslation, TheDeadZoneIsConfigs) {
    plugPads({0});
    // The two stick values below are chosen around this default: 0.09 lies inside it and must read
    // as exactly 0, 0.2 lies outside. If the default changes, this stops the test before those
    // values mislead.
    ASSERT_DOUBLE_EQ(cfg().choice.deadzone, 0.1);
    in().injectPadAxis(0, engine::pad::AxisLH, 0.09);
    t->step(1);
    EXPECT_EQ(in().padAxis(0, engine::pad::AxisLH), 0);
    in().injectPadAxis(0, engine::pad::AxisLH, 0.2);
    t->step(1);
    EXPECT_GT(in().padAxis(0, engine::pad::AxisLH), 0) << "past 0.1 the stick reads";
}

TEST_F(InputTranslation, WithoutPadsEveryPadTestIsFalse) {
    plugPads({});
    EXPECT_FALSE(cfg().choice.canGamepad);
    EXPECT_EQ(cfg().choice.gamepad, (std::array<int, 4>{-1, -1, -1, -1}));
    // A pad that turns up after the check is not seen, under either layout.
    for (const char* layout : {"yxab", "shoulders"}) {
        cfg().choice.padScheme0 = layout;
        button(0, engine::pad::PadUp, true);
        // With no index given, the pad functions ask for the first entry, which is still -1 here
        // because the loop never repeats the check.
        EXPECT_FALSE(GamePadPressed(w(), engine::pad::PadUp));
        EXPECT_FALSE(GamePadPressTranslated(w(), KeyUp));
        EXPECT_FALSE(KeyPressTranslated(w(), KeyUp, SchemeAll));
        EXPECT_FALSE(KeyPressTranslated(w(), KeyUp, SchemeGamepad1));
        EXPECT_FALSE(KeyCheckTranslated(w(), KeyUp));
        button(0, engine::pad::PadUp, false);
        EXPECT_FALSE(KeyReleaseTranslate(w(), KeyUp));
    }
}

// Uses its own game because the fixture always starts the "steam" edition. The pad is connected
// and checked in the same steps as plugPads, so the edition alone accounts for the empty list.
TEST(InputTranslationEditions, ThePortalEditionsFindNoPads) {
    TestGame t("vistra");
    t->step(3);
    t->input().injectPadConnected(0, true);
    t->step(1);
    GamePadInitCheck(Cfg(*t.game));
    EXPECT_FALSE(Cfg(*t.game).choice.canGamepad);
    EXPECT_EQ(Cfg(*t.game).choice.gamepad[0], -1);
}

TEST_F(InputTranslation, EveryFighterReadsEverySetInTheFightTitleAndMiniGameRooms) {
    // Slot 0 chooses scheme 2 and slot 1 scheme 1. The first three rooms override both with 0, and
    // only the volleyball room lets the choice through.
    cfg().choice.schemes = {2, 1};
    struct Row {
        const char* room;
        int slot0, slot1;
    };
    const Row rows[] = {{"RoomGame", 0, 0}, {"RoomStart", 0, 0}, {"RoomMiniGame", 0, 0}, {"RoomVolleyBall", 2, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        enterRoom(r.room);
        EXPECT_EQ(PlayerControls(w(), 0), r.slot0);
        EXPECT_EQ(PlayerControls(w(), 1), r.slot1);
        // Created after entering the room so that its scheme is the one this room gives. 'W'
        // belongs to scheme 2 and not to scheme 1, so this fighter sees it only when its scheme
        // has become 0.
        Player& p1 = player(1);
        // Holding W: the arrows player sees it only where everyone reads every set.
        key('W', true);
        t->step(1);
        EXPECT_EQ(KeyCheckTranslated(w(), &p1, KeyUp), r.slot1 == 0);
        key('W', false);
        EXPECT_EQ(KeyReleaseTranslate(w(), &p1, KeyUp), r.slot1 == 0);
    }
    // The loop ended in the volleyball room, where slots do have their own schemes, so the 0 comes
    // from the slot number and not from the room.
    EXPECT_EQ(PlayerControls(w(), 2), 0) << "no such slot";
}

// Two players on one keyboard: each fighter's hold counters follow its own keys only.
TEST_F(InputTranslation, HeldAndReleasedFollowTheAskersScheme) {
    // Both must be set before the fighters are made, as player() copies the scheme. The last row,
    // 104, belongs to neither scheme: both fighters must ignore it while the call without a
    // fighter still reads it.
    cfg().choice.schemes = {2, 1};
    enterRoom("RoomVolleyBall");
    Player& wasd = player(0);
    Player& arrows = player(1);
    struct Row {
        int code;
        int logical;
        bool wasdSees, arrowsSees;
    };
    const Row rows[] = {
        {'W', KeyUp, true, false}, {'Z', KeyUp, true, false}, {38, KeyUp, false, true},
        {'A', KeyLeft, true, false}, {37, KeyLeft, false, true}, {40, KeyDown, false, true},
        {104, KeyUp, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        key(r.code, true);
        t->step(1);
        EXPECT_EQ(KeyCheckTranslated(w(), &wasd, r.logical), r.wasdSees);
        EXPECT_EQ(KeyCheckTranslated(w(), &arrows, r.logical), r.arrowsSees);
        EXPECT_TRUE(KeyCheckTranslated(w(), r.logical)) << "a menu reads every set";
        key(r.code, false);
        EXPECT_EQ(KeyReleaseTranslate(w(), &wasd, r.logical), r.wasdSees);
        EXPECT_EQ(KeyReleaseTranslate(w(), &arrows, r.logical), r.arrowsSees);
        EXPECT_TRUE(KeyReleaseTranslate(w(), r.logical));
    }
}

TEST_F(InputTranslation, PadSchemesListenToTheirOwnPad) {
    plugPads({0, 1});
    // Scheme 4 listens to entry 0 of the pad list and scheme 5 to entry 1. The test leaves the
    // button layout alone, so it relies on a default in which Face4 means KeyUp.
    cfg().choice.schemes = {4, 5};
    enterRoom("RoomVolleyBall");
    Player& first = player(0);
    Player& second = player(1);
    // Left with index 0 (as a plain set-up leaves it): the scheme still names the pad.
    second.gamepadIndex = 0;
    button(1, engine::pad::Face4, true);
    EXPECT_TRUE(KeyPressTranslated(w(), &second, KeyUp, PlayerControls(w(), 1)));
    EXPECT_FALSE(KeyPressTranslated(w(), &first, KeyUp, PlayerControls(w(), 0)));
    EXPECT_FALSE(KeyPressTranslated(w(), KeyUp)) << "menus read the first pad";
    t->step(1);
    EXPECT_TRUE(KeyCheckTranslated(w(), &second, KeyUp));
    EXPECT_FALSE(KeyCheckTranslated(w(), &first, KeyUp));
    button(1, engine::pad::Face4, false);
    EXPECT_TRUE(KeyReleaseTranslate(w(), &second, KeyUp));
    EXPECT_FALSE(KeyReleaseTranslate(w(), &first, KeyUp));

    button(0, engine::pad::PadLeft, true);
    EXPECT_TRUE(KeyPressTranslated(w(), &first, KeyLeft, PlayerControls(w(), 0)));
    EXPECT_FALSE(KeyPressTranslated(w(), &second, KeyLeft, PlayerControls(w(), 1)));
    EXPECT_TRUE(KeyPressTranslated(w(), KeyLeft));
    EXPECT_TRUE(GamePadPressed(w(), engine::pad::PadLeft));
    // Under scheme 0 a fighter reads the pad of its own index.
    EXPECT_TRUE(KeyPressTranslated(w(), &second, KeyLeft, SchemeAll));
    // No frame passes between the two questions, so the same press on the first pad is still live.
    // Only the fighter's index has changed, and that alone turns the answer to false.
    second.gamepadIndex = 1;
    EXPECT_FALSE(KeyPressTranslated(w(), &second, KeyLeft, SchemeAll));
}

TEST_F(InputTranslation, APeerSteeredFighterAnswersFromItsKeyFlags) {
    enterRoom("RoomVolleyBall");
    Player& peer = player(1);
    // From here on the fighter answers from its mpInput flags. The scheme no longer matters:
    // confirm is true even under schemes 1 and 2, which read no confirm key from the keyboard.
    peer.controllable = false;
    peer.mpInput(KeyUp) = true;
    peer.mpInput(KeyConfirm) = true;
    key(37, true);  // this machine's keys do not steer it
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        EXPECT_TRUE(KeyPressTranslated(w(), &peer, KeyUp, scheme));
        EXPECT_TRUE(KeyPressTranslated(w(), &peer, KeyConfirm, scheme));
        EXPECT_FALSE(KeyPressTranslated(w(), &peer, KeyLeft, scheme));
        EXPECT_FALSE(KeyPressTranslated(w(), &peer, KeyDown, scheme));
    }
    // The flags are not set again, so the held test below also needs them to last through a frame.
    t->step(1);
    EXPECT_TRUE(KeyCheckTranslated(w(), &peer, KeyUp));
    EXPECT_FALSE(KeyCheckTranslated(w(), &peer, KeyLeft));
    key(37, false);
    EXPECT_FALSE(KeyReleaseTranslate(w(), &peer, KeyLeft));
    EXPECT_FALSE(KeyPressTranslated(w(), &peer, 99)) << "not a logical key";
}

TEST_F(InputTranslation, SetPlayerControlsGivesTheSlotItsScheme) {
    enterRoom("RoomVolleyBall");
    Player& left = player(0);
    Player& right = player(1);
    // Starts at the wrong value on purpose, so that the later 0 can only come from giving this
    // slot the first pad's scheme.
    left.gamepadIndex = 1;
    ASSERT_TRUE(SetPlayerControls(w(), 1, SchemeGamepad2));
    // One call has to update three places together: the living fighter's scheme, its pad index and
    // the stored choice. If only the choice changed, the fighter would keep listening to its old
    // device.
    EXPECT_EQ(right.scheme, SchemeGamepad2);
    EXPECT_EQ(right.gamepadIndex, 1);
    EXPECT_EQ(cfg().choice.schemes[1], SchemeGamepad2);
    EXPECT_EQ(left.scheme, PlayerControls(w(), 0)) << "the other slot is untouched";
    ASSERT_TRUE(SetPlayerControls(w(), 0, SchemeGamepad1));
    EXPECT_EQ(left.gamepadIndex, 0);
    ASSERT_TRUE(SetPlayerControls(w(), 0, SchemeNumpad));
    EXPECT_EQ(left.scheme, SchemeNumpad);
    EXPECT_EQ(left.gamepadIndex, 0) << "a key scheme leaves the pad index";
    EXPECT_EQ(PlayerControls(w(), 0), SchemeNumpad);

    // A slot other than 0 or 1, or scheme 6, is refused with false. The comparison at the end
    // shows that a refused call leaves both stored schemes as they were.
    EXPECT_FALSE(SetPlayerControls(w(), 2, SchemeArrows));
    EXPECT_FALSE(SetPlayerControls(w(), -1, SchemeArrows));
    EXPECT_FALSE(SetPlayerControls(w(), 1, 6));
    EXPECT_EQ(cfg().choice.schemes, (std::array<int, 2>{SchemeNumpad, SchemeGamepad2}));
}

// Touches are given in room pixels and fed through the view as the screen would.
class Swipes : public InputTranslation {
protected:
    // Counts rather than flags, so a swipe that jumped twice would show as 2 and fail.
    struct Flags {
        int left = 0, right = 0, up = 0, down = 0;
        bool operator==(const Flags&) const = default;
    };
    // One call is one frame of a finger: inject the point, step, let SwipeCheck turn it into
    // flags, add those to seen, then clear them. Without the clearing, a single press would be
    // counted again on each later frame.
    void touch(int device, double rx, double ry, bool down) {
        const engine::View& v = t->view();
        in().injectTouch(device, v.toScreenX(rx), v.toScreenY(ry), down);
        t->step(1);
        // Confirms that the point survives the trip to window pixels and back. The rows separate
        // 18 from 19 pixels, so a conversion error could turn a tap into a swipe.
        ASSERT_NEAR(t->touchRoomY(device), ry, 1e-9);
        SwipeCheck(*pig);
        seen.left += pig->leftPressed;
        seen.right += pig->rightPressed;
        seen.up += pig->upPressed;
        seen.down += pig->downPressed;
        // The fighter clears its flags before each reading.
        pig->leftPressed = pig->rightPressed = pig->upPressed = pig->downPressed = false;
    }
    void SetUp() override {
        // The touches are made in the splash room: with a store that never answers, the
        // loading screen stays and its taps go on to nothing.
        static_cast<platform::LocalStore&>(*t->services.store).setInitialised(false);
        // The store has to be silenced before this call, because the base set-up already runs
        // three frames. The fighter comes last, once the game has run them.
        InputTranslation::SetUp();
        pig = &player(0);
    }
    Player* pig = nullptr;
    Flags seen;
};

// The first contact already counts as left or right by its x, so each row expects one side even
// when a swipe follows. In "19 up jumps once" the move from 400 to 381 is 19 pixels and gives one
// up; the further points 300 and 100 add none. A flick has no held frame past the limit, so its
// travel is judged at the release: 400 to 370 is 30 pixels up.
TEST_F(Swipes, TapsSwipesAndFlicks) {
    struct Row {
        const char* name;
        double x, y0;
        std::vector<double> held;  // y of each held frame after the first
        double yEnd;
        Flags want;
    };
    const Row rows[] = {
        {"tap left", 300, 400, {}, 400, {1, 0, 0, 0}},
        {"tap right", 900, 400, {}, 400, {0, 1, 0, 0}},
        {"the middle is right", 640, 400, {}, 400, {0, 1, 0, 0}},
        {"18 up is a tap", 300, 400, {390, 382}, 382, {1, 0, 0, 0}},
        {"18 down is a tap", 900, 400, {418}, 418, {0, 1, 0, 0}},
        {"19 up jumps once", 300, 400, {381, 300, 100}, 100, {1, 0, 1, 0}},
        {"19 down", 900, 400, {419, 500}, 500, {0, 1, 0, 1}},
        {"down then back up is one swipe", 300, 400, {430, 300}, 300, {1, 0, 0, 1}},
        {"flick up on release", 300, 400, {}, 370, {1, 0, 1, 0}},
        {"flick down on release", 900, 400, {410}, 430, {0, 1, 0, 1}},
        {"flick of 18 is a tap", 300, 400, {}, 382, {1, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // seen adds up over calls to touch, so each row has to start from zero.
        seen = {};
        touch(0, r.x, r.y0, true);
        for (double y : r.held) touch(0, r.x, y, true);
        touch(0, r.x, r.yEnd, false);
        EXPECT_EQ(seen.left, r.want.left);
        EXPECT_EQ(seen.right, r.want.right);
        EXPECT_EQ(seen.up, r.want.up);
        EXPECT_EQ(seen.down, r.want.down);
        // Nothing more once the finger is gone.
        seen = {};
        t->step(1);
        SwipeCheck(*pig);
        EXPECT_FALSE(pig->leftPressed || pig->rightPressed || pig->upPressed || pig->downPressed);
    }
}

TEST_F(Swipes, TheTouchThatBeganLastSteers) {
    touch(0, 300, 400, true);
    EXPECT_EQ(seen, (Flags{1, 0, 0, 0}));
    touch(1, 900, 400, true);
    // The newer finger takes over while the older one is still down. Finger 0 then travels 200
    // pixels up without effect, while 40 pixels by finger 1 are enough for an up. seen is not
    // reset here, so each expectation is the running total.
    EXPECT_EQ(pig->activeTouch, 1);
    EXPECT_EQ(seen, (Flags{1, 1, 0, 0}));
    // The first finger's travel no longer counts; the second's does.
    touch(0, 300, 200, true);
    EXPECT_EQ(seen, (Flags{1, 1, 0, 0}));
    touch(1, 900, 360, true);
    EXPECT_EQ(seen, (Flags{1, 1, 1, 0}));
}

}  // namespace
