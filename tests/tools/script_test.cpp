/*
 * Feeds short texts to the input script parser and checks the events, their order and the error
 * messages, then injects one tap into a headless world. The parser reports a refusal by returning
 * false and filling `error`. The cases cover malformed lines, numbers at and past their limits,
 * and very long words.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "support/world_fixture.h"
#include "tools/headless/script.h"

using bb_tools::InputEvent;
using bb_tools::ParseInputScript;

TEST(HeadlessScript, ReadsEveryEventKindInFrameOrder) {
    bb_tools::InputScript s;
    std::string error;
    ASSERT_TRUE(ParseInputScript("# a comment\n\n10 down 13\n2 tap 640 360  # trailing\n11 up 13\n"
                                 "3 pad 32769 down\n",
                                 s, error))
        << error;
    // Four event lines make five events, since the tap becomes a down and an up. By frame they
    // come out as 2, 3, 3, 10, 11, although the text starts with frame 10.
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::TapDown);
    EXPECT_EQ(s.events[0].frame, 2);
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::TapUp);  // the finger lifts a frame later
    EXPECT_EQ(s.events[1].frame, 3);
    EXPECT_EQ(s.events[2].kind, InputEvent::Kind::PadDown);
    EXPECT_EQ(s.events[3].code, 13);
    EXPECT_EQ(s.events[4].kind, InputEvent::Kind::KeyUp);
}

TEST(HeadlessScript, BadLinesNameTheirLine) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"x down 13", "line 1:"},
        {"1 down 13\n-4 up 13", "line 2:"},
        {"\n\n5 jump", "line 3:"},
        {"1 down", "line 1:"},
        {"1 tap 5", "line 1:"},
        {"1 pad 32769 sideways", "line 1:"},
        {"1 pad 7 down", "line 1:"},
        {"1 down 13 14", "line 1:"},
        // Numbers past what their fields hold are refused, not wrapped.
        {"1 down 13\n99999999999999999999 down 13", "line 2:"},
        {"9223372036854775807 tap 1 1", "line 1:"},
        {"1000000000001 up 13", "line 1:"},
        {"1 down 99999999999", "line 1:"},
        {"1 tap 1e999 5", "line 1:"},
    };
    for (const auto& c : cases) {
        bb_tools::InputScript s;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, s, error)) << c.text;
        // `rfind` with position 0 can match only at the start, so the message has to begin with
        // the line's number.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(HeadlessScript, AnErrorQuotesOnlyAShortPrefixOfAHugeWord) {
    const std::string huge(10'000'000, 'x');
    // The long word stands once where the event's name belongs and once after an event that is
    // already complete.
    for (const std::string& text : {"1 " + huge, "1 down 13 " + huge}) {
        bb_tools::InputScript s;
        std::string error;
        ASSERT_FALSE(ParseInputScript(text, s, error));
        EXPECT_LT(error.size(), 120u) << error.substr(0, 200);
        EXPECT_NE(error.find("'xxxxxxxx"), std::string::npos) << error;
        EXPECT_NE(error.find("(10000000 bytes)"), std::string::npos) << error;
    }
    bb_tools::InputScript s;
    std::string error;
    ASSERT_FALSE(ParseInputScript("1 jump", s, error));
    EXPECT_EQ(error, "line 1: unknown event 'jump'");
}

TEST(HeadlessScript, TheLastFrameAllowedStillTakesATapAndItsLift) {
    bb_tools::InputScript s;
    std::string error;
    const std::string last = std::to_string(bb_tools::kMaxScriptFrame);
    ASSERT_TRUE(ParseInputScript(last + " tap 1 2\n", s, error)) << error;
    ASSERT_EQ(s.events.size(), 2u);
    // The lift may fall one frame past the limit, which applies to the frame written in the
    // script.
    EXPECT_EQ(s.events[1].frame, bb_tools::kMaxScriptFrame + 1);
    EXPECT_FALSE(ParseInputScript(std::to_string(bb_tools::kMaxScriptFrame + 1) + " tap 1 2\n", s, error));
    EXPECT_NE(error.find(last), std::string::npos) << error;  // the message says the range
}

TEST(HeadlessScript, TapsLandInRoomCoordinatesUnderTheView) {
    engine::World w(testing_support::HeadlessOptions(640, 360));
    w.addRoom({"only", 1280, 720});
    w.start(0);
    w.view().w = 1280;  // the whole room in a half-size port
    w.view().h = 720;
    bb_tools::Inject(w, {InputEvent::Kind::TapDown, 0, 0, 1000, 500});
    w.step(1);
    EXPECT_TRUE(w.input().touchDown(0));
    // A 640-wide window shows 1280 room units, so room x 1000 is window x 500; `toRoomX` doubles
    // it back to 1000.
    EXPECT_DOUBLE_EQ(w.input().touchX(0), 500);  // window pixels
    EXPECT_DOUBLE_EQ(w.view().toRoomX(w.input().touchX(0)), 1000);
    EXPECT_DOUBLE_EQ(w.view().toRoomY(w.input().touchY(0)), 500);
}
