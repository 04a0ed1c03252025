// The two-player frames: what each writer puts on the wire, and what the reader makes of
// good and bad frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/online/wire.h"

namespace {

using namespace game::wire;
using Bytes = std::vector<std::uint8_t>;

// Runs the given writer on a fresh frame and copies the finished bytes out, because the frame
// writer itself ends with this function.
Bytes Frame(const std::function<void(FrameWriter&)>& write) {
    FrameWriter f;
    write(f);
    const auto out = f.finish();
    return Bytes(out.begin(), out.end());
}

// Every message the reader hands out, as text, in order.
struct Recorder : WireHandler {
    // The texts hold only part of some messages. A setup shows its hits, score, balls and level,
    // and a position leaves out direction and speeds, so a change in the other fields does not
    // show in these comparisons.
    std::vector<std::string> got;
    void onGreeting(const Greeting& g) override {
        got.push_back("greeting " + std::to_string(g.code) + " " + std::to_string(g.slot) + " " + g.outfit);
    }
    void onAction(const Action& a) override {
        got.push_back("action " + std::to_string(a.action) + " " + std::to_string(a.code) + " " +
                      std::to_string(a.value));
    }
    void onPoke() override { got.push_back("poke"); }
    void onInput(const Input& i) override { got.push_back("input " + std::to_string(i.key)); }
    void onBallState(const BallState& b) override {
        got.push_back("ball " + std::to_string(b.index) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " " +
                      std::to_string(b.direction) + " " + std::to_string(b.speed));
    }
    void onMatchSetup(const MatchSetup& m) override {
        got.push_back("setup " + std::to_string(m.maxHits) + " " + std::to_string(m.maxScore) + " " +
                      std::to_string(m.balls) + " " + m.level);
    }
    void onPlayerList(const PlayerList& l) override {
        got.push_back("list " + std::to_string(l.own) + " " + std::to_string(l.entries.size()));
    }
    void onPosition(const Position& p) override {
        got.push_back("position " + std::to_string(p.client) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void onOutfit(const Outfit& o) override { got.push_back("outfit " + std::to_string(o.client) + " " + o.kind); }
};

// Returns what the reader handed out before it finished or gave up. An empty result therefore
// means that no message was accepted, not that reading was never tried.
std::vector<std::string> Read(const Bytes& b, Dialect d = Dialect::Match, engine::DebugLog* log = nullptr) {
    Recorder r;
    ReadFrame(b, d, r, log);
    return r.got;
}

}  // namespace

TEST(WireCodec, WritersPutTheseBytesAndTheReaderTakesThemBack) {
    struct Case {
        const char* what;
        std::function<void(FrameWriter&)> write;
        Bytes bytes;
        std::vector<std::string> read;
    };
    // The first two bytes hold the length, low byte first, and count themselves. The poke is the
    // smallest case: two length bytes and the id make 3.
    const std::vector<Case> cases = {
        {"poke", [](FrameWriter& f) { Poke{}.write(f); }, {0x03, 0x00, 0x06}, {"poke"}},
        {"greeting",
         [](FrameWriter& f) { Greeting{2, 0, "default"}.write(f); },
         {0x0F, 0x00, 0x02, 0x02, 0x00, 0x00, 0x00, 0x64, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x00},
         {"greeting 2 0 default"}},
        {"default setup, greeting and a ball",
         [](FrameWriter& f) {
             // Three messages share one frame with a single length: 2 + 27 for the setup + 13 for
             // the greeting + 10 for the ball = 52, or 0x34. In the ball, 0x80 0x02 is 640 and
             // 0x68 0x01 is 360.
             MatchSetup{}.write(f);
             Greeting{2, 0, "default"}.write(f);
             BallState::From(0, 640, 360, 90, 0).write(f);
         },
         {0x34, 0x00, 0x0A, 0x9A, 0x99, 0x99, 0x3E, 0x66, 0x66, 0x66, 0x3F, 0xFF, 0x19, 0x03, 0x01, 0x01, 0x00,
          0x6C, 0x65, 0x76, 0x65, 0x6C, 0x46, 0x6F, 0x72, 0x65, 0x73, 0x74, 0x00, 0x02, 0x02, 0x00, 0x00, 0x00,
          0x64, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x00, 0x09, 0x00, 0x80, 0x02, 0x68, 0x01, 0x5A, 0x00, 0x00, 0x00},
         {"setup -1 3 1 levelForest", "greeting 2 0 default", "ball 0 640 360 90 0"}},
        {"start", [](FrameWriter& f) { Action{Action::kStart, 0, 0}.write(f); },
         {0x09, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, {"action 1 0 0"}},
        {"score 1:0",
         [](FrameWriter& f) {
             // A score travels as two actions, one per side, with the side in code and the points
             // in value. Each takes 7 bytes, so the frame is 2 + 14 = 16 long.
             Action{Action::kScore, 0, 1}.write(f);
             Action{Action::kScore, 1, 0}.write(f);
         },
         {0x10, 0x00, 0x05, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00},
         {"action 5 0 1", "action 5 1 0"}},
        {"up", [](FrameWriter& f) { Input{38}.write(f); }, {0x05, 0x00, 0x08, 0x26, 0x00}, {"input 38"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes b = Frame(c.write);
        // Comparing the raw bytes pins the format itself. If writer and reader changed together,
        // reading back would still succeed, and only this check would fail.
        EXPECT_EQ(b, c.bytes);
        EXPECT_EQ(Read(b), c.read);
    }
}

TEST(WireCodec, WritersClampToTheirFields) {
    // A ball above the room keeps its sign; a speed below 1 goes as 0; out-of-range reals clamp.
    EXPECT_EQ(Read(Frame([](FrameWriter& f) { BallState::From(1, -40.7, -65, 400, 0.9).write(f); })),
              (std::vector<std::string>{"ball 1 -40 -65 400 0"}));
    // Coordinates travel as signed 16-bit numbers, so a huge value must stop at the nearest limit
    // and not wrap round to the other side of the court.
    EXPECT_EQ(Read(Frame([](FrameWriter& f) { BallState::From(0, 1e9, -1e9, 0, 0).write(f); })),
              (std::vector<std::string>{"ball 0 32767 -32768 0 0"}));
    const MatchSetup m = MatchSetup::From(0.3, 0.9, -300, 999, 3, 1, 1, 0, "levelCity");
    // The hit limit goes as a signed byte and the speed limit as an unsigned one, so -300 stops at
    // -128 and 999 at 255.
    EXPECT_EQ(m.maxHits, -128);
    EXPECT_EQ(m.maxSpeed, 255);
    // An outfit id too long for the field goes as "default"; the frame stays small.
    const Bytes g = Frame([](FrameWriter& f) { Greeting{2, 1, std::string(300, 'x')}.write(f); });
    EXPECT_EQ(Read(g), (std::vector<std::string>{"greeting 2 1 default"}));
    // A level id too long for any level goes empty (the court stays as it is).
    MatchSetup longLevel;
    longLevel.level = std::string(40, 'L');
    EXPECT_EQ(Read(Frame([&](FrameWriter& f) { longLevel.write(f); })),
              (std::vector<std::string>{"setup -1 3 1 "}));
    // A player list takes as many records as the frame holds: six of "basicWolf".
    PlayerList ten{9, {}};
    for (std::uint64_t i = 0; i < 10; ++i) ten.entries.push_back({i, "basicWolf"});
    const Bytes list = Frame([&](FrameWriter& f) { ten.write(f); });
    EXPECT_LE(list.size(), kMaxFrame);
    // The list is shortened from ten records to six and still sent with its own id, unlike other
    // messages, which are left out whole when they do not fit.
    EXPECT_EQ(Read(list), (std::vector<std::string>{"list 9 6"}));
}

TEST(WireCodec, AFullFrameLeavesOutTheMessageThatWouldNotFit) {
    engine::DebugLog log;
    FrameWriter f(&log);
    // Twelve ball states take 2 + 120 = 122 bytes. A thirteenth would need 132, more than the 128
    // a frame may hold, so it and the seven after it are left out.
    for (int i = 0; i < 20; ++i) BallState::From(0, i, 0, 0, 0).write(f);  // 10 bytes each
    EXPECT_EQ(f.msgCount(), 12);
    const auto out = f.finish();
    EXPECT_EQ(out.size(), 2u + 12 * 10);
    EXPECT_TRUE(log.contains("Frame full"));
    EXPECT_EQ(Read(Bytes(out.begin(), out.end())).size(), 12u);
}

TEST(WireCodec, MalformedFramesApplyNothingStale) {
    // The receive buffer still holds an older frame's tail: one ball state then a score.
    Bytes stale = Frame([](FrameWriter& f) {
        Input{39}.write(f);
        BallState::From(0, 100, 100, 45, 5).write(f);
        Action{Action::kScore, 0, 2}.write(f);
    });
    struct Case {
        const char* what;
        Bytes received;  // what this packet brought (its own bytes only)
        std::vector<std::string> read;
        const char* logged;
    };
    const Bytes poke = {0x03, 0x00, 0x06};
    Bytes lengthPastData = poke;
    // Only 3 bytes arrive, but the length claims the 22 of the older frame. The poke is whole and
    // may be used; nothing behind it may be.
    lengthPastData[0] = static_cast<std::uint8_t>(stale.size());  // claims the stale tail too
    Bytes cutText = Frame([](FrameWriter& f) { Greeting{2, 0, "santa"}.write(f); });
    cutText.pop_back();  // no zero byte
    // The length is corrected after the cut, so the frame is consistent and only the text inside
    // it lacks its end. A reader that looked further for a zero would run into the older bytes.
    cutText[0] = static_cast<std::uint8_t>(cutText.size());
    // A poke, the unknown id 0x0B, another poke and an input. The reader cannot tell how long an
    // unknown message is, so it cannot find the next one and drops everything after it; the first
    // poke stays.
    Bytes unknown = {0x00, 0x00, 0x06, 0x0B, 0x06, 0x08, 0x26, 0x00};
    unknown[0] = static_cast<std::uint8_t>(unknown.size());
    // The length bytes 0x2F 0x01 make 303, above the limit of 128, so the frame is refused before
    // any message in it is looked at.
    Bytes outfit300 = {0x2F, 0x01, 0x02, 0x02, 0x00, 0x00, 0x00};
    outfit300.insert(outfit300.end(), 300, 'x');
    outfit300.push_back(0);
    const std::vector<Case> cases = {
        {"length past the data", lengthPastData, {"poke"}, "Needs more buffer!"},
        {"length 2", {0x02, 0x00, 0x06}, {}, "Frame refused"},
        {"cut text", cutText, {}, "is cut short or a field is too long"},
        {"unknown id drops the rest", unknown, {"poke"}, "UNKNOWN MESSAGE: 11"},
        {"300-byte outfit", outfit300, {}, "Frame refused"},
        {"cut ball state", {0x07, 0x00, 0x09, 0x00, 0x10, 0x00, 0x20}, {}, "is cut short or a field is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DebugLog log;
        // The 128-byte receive buffer still holds the older frame behind this packet's bytes;
        // the reader is told how many arrived.
        Bytes buffer = stale;
        // At least the full receive size, or more when the packet itself is longer, as with the
        // 300-byte outfit; otherwise the copy below would run past the end.
        buffer.resize(std::max(kMaxFrame, c.received.size()));
        std::copy(c.received.begin(), c.received.end(), buffer.begin());
        Recorder r;
        ReadFrame({buffer.data(), c.received.size()}, Dialect::Match, r, &log);
        EXPECT_EQ(r.got, c.read);
        EXPECT_TRUE(log.contains(c.logged));
    }
    // Shows that the older frame is good by itself and gives three messages. The short results
    // above are therefore due to the reader stopping in time and not to a tail that could not be
    // read anyway.
    EXPECT_EQ(Read(stale).size(), 3u);
}

TEST(WireCodec, ReadingChecksTheRanges) {
    struct Case {
        const char* what;
        std::function<void(FrameWriter&)> write;
        std::vector<std::string> read;
    };
    // Makes a writer that changes one field of a default setup and puts a poke behind it. The poke
    // in the result shows that only the bad setup is dropped and reading goes on. The change is
    // captured by copy, as the writer runs after this lambda has returned.
    const auto setup = [](auto change) {
        return [change](FrameWriter& f) {
            MatchSetup m;
            change(m);
            m.write(f);
            Poke{}.write(f);
        };
    };
    const std::vector<Case> cases = {
        {"non-finite gravity", setup([](MatchSetup& m) { m.ballGrav = std::numeric_limits<float>::infinity(); }),
         {"poke"}},
        {"NaN size", setup([](MatchSetup& m) { m.ballSize = std::numeric_limits<float>::quiet_NaN(); }), {"poke"}},
        {"no balls", setup([](MatchSetup& m) { m.balls = 0; }), {"poke"}},
        {"three balls", setup([](MatchSetup& m) { m.balls = 3; }), {"poke"}},
        {"hp 0", setup([](MatchSetup& m) { m.playerHp = 0; }), {"poke"}},
        {"hp 4", setup([](MatchSetup& m) { m.playerHp = 4; }), {"poke"}},
        {"score 0", setup([](MatchSetup& m) { m.maxScore = 0; }), {"poke"}},
        {"buttons 2", setup([](MatchSetup& m) { m.buttons = 2; }), {"poke"}},
        {"two balls, hp 3, buttons 1", setup([](MatchSetup& m) {
             // The largest accepted values at once, so the limits checked above do not also shut
             // out valid settings.
             m.balls = 2;
             m.playerHp = 3;
             m.buttons = 1;
             m.level = "levelCity";
         }),
         {"setup -1 3 2 levelCity", "poke"}},
        {"ball index 2", [](FrameWriter& f) {
             // Two balls are numbered 0 and 1, so index 2 is refused. The good state behind it
             // must still come through.
             BallState::From(2, 1, 1, 0, 0).write(f);
             BallState::From(1, 1, 1, 0, 0).write(f);
         },
         {"ball 1 1 1 0 0"}},
        {"greeting slot 2", [](FrameWriter& f) {
             Greeting{2, 2, "default"}.write(f);
             Greeting{2, 1, "santa"}.write(f);
         },
         {"greeting 2 1 santa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(Frame(c.write)), c.read);
    }
}

TEST(WireCodec, EachReaderKnowsItsOwnForms) {
    // The relay's position and outfit: bare from a client, with a 64-bit id from the server.
    const Bytes own = Frame([](FrameWriter& f) {
        Position::From(300, 400, -1, 3, -2).write(f);
        Outfit{false, 0, "grannyWolf"}.write(f);
        Poke{}.write(f);
    });
    // The bare form carries no id, so client stays 0 here. It does not mean that client 0 sent the
    // message.
    EXPECT_EQ(Read(own, Dialect::RelayServer),
              (std::vector<std::string>{"position 0 300 400", "outfit 0 grannyWolf", "poke"}));
    Position relayed = Position::From(300, 400, 1, 0, 0);
    relayed.hasId = true;
    // Each of the eight bytes is different, so an id that was cut to 32 bits or read in the wrong
    // byte order would give another number than 72623859790382856.
    relayed.client = 0x0102030405060708ull;
    const Bytes fromServer = Frame([&](FrameWriter& f) {
        relayed.write(f);
        Outfit{true, 9, "ladyWolf"}.write(f);
        PlayerList{3, {{0, "basicWolf"}, {3, "basicWolf"}}}.write(f);
    });
    EXPECT_EQ(Read(fromServer, Dialect::RelayClient),
              (std::vector<std::string>{"position 72623859790382856 300 400", "outfit 9 ladyWolf", "list 3 2"}));
    // The match reader takes the server's forms as well, with the same result as the relay
    // client's reader.
    EXPECT_EQ(Read(fromServer, Dialect::Match), Read(fromServer, Dialect::RelayClient));
    // The relay server knows no input: the rest is dropped.
    EXPECT_EQ(Read(Frame([](FrameWriter& f) {
                       // The input is unknown to this reader, so the poke behind it is lost too,
                       // although it would be accepted by itself.
                       Input{37}.write(f);
                       Poke{}.write(f);
                   }),
                   Dialect::RelayServer),
              std::vector<std::string>{});
}

TEST(WireCodec, TheAssemblerSplitsAStreamByLength) {
    const Bytes a = Frame([](FrameWriter& f) { Poke{}.write(f); });
    const Bytes b = Frame([](FrameWriter& f) { Input{40}.write(f); });
    Bytes stream = a;
    stream.insert(stream.end(), b.begin(), b.end());
    FrameAssembler asm1;
    std::vector<Bytes> got;
    Bytes frame;
    // Byte by byte: each frame comes out once it is whole.
    for (std::uint8_t byte : stream) {
        // The eight bytes go in one at a time. The first frame must come out after the third byte
        // and the second after the eighth, and a part of a frame must never be refused or handed
        // out.
        ASSERT_TRUE(asm1.push({&byte, 1}));
        while (asm1.next(frame)) got.push_back(frame);
    }
    EXPECT_EQ(got, (std::vector<Bytes>{a, b}));
    // Values on both sides of the accepted 3 to 128, with 129 just past the upper end and 0xFFFF
    // the largest the two bytes can hold.
    for (std::uint16_t bad : {0, 2, 129, 0xFFFF}) {
        FrameAssembler s;
        const Bytes head = {static_cast<std::uint8_t>(bad), static_cast<std::uint8_t>(bad >> 8), 0x06};
        // The push itself reports the bad length, as soon as both length bytes are there, and no
        // frame can be taken out afterwards.
        EXPECT_FALSE(s.push(head)) << bad;
        EXPECT_FALSE(s.next(frame));
    }
}
