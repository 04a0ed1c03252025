#pragma once
// The two-player wire format. A frame is a uint16 total length (counting itself) followed by
// messages, each a uint8 id and that id's body; numbers little-endian, texts UTF-8 ending in
// a zero byte. A frame is at most kMaxFrame bytes, built in place in a fixed buffer.
//
// Each message is a record with its own codec: `write` appends it to an open frame, `read`
// takes its body. The readers decode into these records and hand them to a WireHandler; what
// a record does to the match is the handler's business. A message whose body runs past the
// frame is never handed out, and neither is anything after an id the reader does not know.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DebugLog;
}

namespace game::wire {

// The size of the send and receive buffers: longer frames are refused at both ends.
inline constexpr std::size_t kMaxFrame = 128;
// The longest outfit id or character kind a message carries.
inline constexpr std::size_t kMaxName = 32;

namespace id {
inline constexpr std::uint8_t kGreeting = 2, kPlayerList = 3, kPosition = 4, kAction = 5, kPoke = 6,
                              kOutfit = 7, kInput = 8, kBallState = 9, kMatchSetup = 10;
}

// One outgoing frame in a fixed buffer. Every writer opens it when none is open; a message
// that would not fit is left out whole (and logged), so a frame never passes kMaxFrame.
class FrameWriter {
public:
    explicit FrameWriter(engine::DebugLog* log = nullptr) : log_(log) {}
    // Opens the frame when none is open, else counts one more message. Starts a message:
    // the bytes written until the next begin() belong to it.
    void begin(std::uint8_t messageId);
    void u8(std::uint8_t v) { put(&v, 1); }
    void i8(std::int8_t v) { put(&v, 1); }
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u64(std::uint64_t v);
    void f32(float v);
    // The text and its zero byte.
    void text(std::string_view s);
    // Ends the open message; false (and the message taken back) when it did not fit.
    bool end();

    bool open() const { return open_; }
    int msgCount() const { return msgCount_; }
    // Writes the length at the front and closes the frame: the bytes to send (empty when no
    // frame was open). Valid until the next begin().
    std::span<const std::uint8_t> finish();
    std::size_t lastLength() const { return lastLength_; }

private:
    void put(const void* data, std::size_t n);

    std::array<std::uint8_t, kMaxFrame> buf_{};
    std::size_t pos_ = 0, mark_ = 0, lastLength_ = 0;
    bool open_ = false, overflow_ = false;
    int msgCount_ = 0;
    engine::DebugLog* log_;
};

// Reads one message body within the frame's end; every read fails past it.
class FrameReader {
public:
    FrameReader(std::span<const std::uint8_t> bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    bool u8(std::uint8_t& v);
    bool i8(std::int8_t& v);
    bool u16(std::uint16_t& v);
    bool i16(std::int16_t& v);
    bool u64(std::uint64_t& v);
    bool f32(float& v);
    // A text of at most `max` bytes before its zero byte, valid UTF-8.
    bool text(std::string& s, std::size_t max = kMaxName);
    std::size_t tell() const { return pos_; }
    bool atEnd() const { return pos_ >= end_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t end_, pos_ = 2;
};

// --- the messages ---

struct Greeting {
    static constexpr std::uint8_t kId = id::kGreeting;
    std::uint16_t code = 2;
    std::uint16_t slot = 0;
    std::string outfit = "default";
    // An outfit id longer than kMaxName goes as "default".
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, Greeting& out);
};

struct Action {
    static constexpr std::uint8_t kId = id::kAction;
    enum : std::uint16_t { kStart = 1, kButton = 3, kScore = 5 };
    std::uint16_t action = 0, code = 0, value = 0;
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, Action& out);
};

struct Poke {
    static constexpr std::uint8_t kId = id::kPoke;
    void write(FrameWriter& f) const;
    static bool read(FrameReader&, Poke&) { return true; }
};

struct Input {
    static constexpr std::uint8_t kId = id::kInput;
    std::uint16_t key = 0;
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, Input& out);
};

// x and y travel signed: a ball above the room's top (a view taller than 16:9) stays above it.
struct BallState {
    static constexpr std::uint8_t kId = id::kBallState;
    std::uint8_t index = 0;
    std::int16_t x = 0, y = 0, direction = 0, speed = 0;
    // From the ball's real values: whole numbers toward zero, clamped to the fields.
    static BallState From(int index, double x, double y, double direction, double speed);
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, BallState& out);
};

struct MatchSetup {
    static constexpr std::uint8_t kId = id::kMatchSetup;
    float ballGrav = 0.3f, ballSize = 0.9f;
    std::int8_t maxHits = -1;
    std::uint8_t maxSpeed = 25, maxScore = 3, balls = 1, playerHp = 1, buttons = 0;
    std::string level = "levelForest";
    // From the match's settings, clamped to the fields.
    static MatchSetup From(double ballGrav, double ballSize, double maxHits, double maxSpeed, double maxScore,
                           double balls, double playerHp, double buttons, std::string level);
    void write(FrameWriter& f) const;
    // Refuses a setup no match can play: non-finite reals, balls outside 1-2, playerHp
    // outside 1-3, maxScore 0, buttons outside 0-1.
    static bool read(FrameReader& r, MatchSetup& out);
};

// The relay's messages. Client ids are 64-bit in every one.
struct PlayerList {
    static constexpr std::uint8_t kId = id::kPlayerList;
    struct Entry {
        std::uint64_t id = 0;
        std::string kind;
    };
    std::uint64_t own = 0;
    std::vector<Entry> entries;  // at most 255 travel
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, PlayerList& out);
};

// A position: a client's own (no id) or relayed by the server (with the sender's id).
struct Position {
    static constexpr std::uint8_t kId = id::kPosition;
    bool hasId = false;
    std::uint64_t client = 0;
    std::int16_t x = 0, y = 0;
    std::int8_t dir = 1, hSpeed = 0, vSpeed = 0;
    static Position From(double x, double y, double dir, double hSpeed, double vSpeed);
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, Position& out, bool withId);
};

// A character kind: a client's own (no id) or relayed (with the sender's id).
struct Outfit {
    static constexpr std::uint8_t kId = id::kOutfit;
    bool hasId = false;
    std::uint64_t client = 0;
    std::string kind;
    void write(FrameWriter& f) const;
    static bool read(FrameReader& r, Outfit& out, bool withId);
};

// What a reader hands out, message by message, in frame order.
class WireHandler {
public:
    virtual ~WireHandler() = default;
    virtual void onGreeting(const Greeting&) {}
    virtual void onAction(const Action&) {}
    virtual void onPoke() {}
    virtual void onInput(const Input&) {}
    virtual void onBallState(const BallState&) {}
    virtual void onMatchSetup(const MatchSetup&) {}
    virtual void onPlayerList(const PlayerList&) {}
    virtual void onPosition(const Position&) {}
    virtual void onOutfit(const Outfit&) {}
};

// Who reads: which ids a reader knows and which body each has.
enum class Dialect {
    Match,        // the two-player reader: every id above, relayed forms of 4 and 7
    RelayServer,  // the relay server: a client's 4 and 7, 5 and 6 without bodies
    RelayClient,  // a relay client: 3, relayed 4 and 7, 5 without a body
    StoreOld,     // the old store-packet reader: 2 without a body, relayed 4
};

// Reads one received frame: to its length or the bytes received, whichever is less.
// Frames shorter than 3 or longer than kMaxFrame bytes are refused (logged). Returns the
// number of messages handed out.
int ReadFrame(std::span<const std::uint8_t> received, Dialect dialect, WireHandler& handler,
              engine::DebugLog* log = nullptr);

// The frame length written at the front of a frame's first two bytes (0 when fewer).
std::size_t FrameLength(std::span<const std::uint8_t> bytes);

// Splits a byte stream into frames by their lengths, per link. A length below 3 or above
// kMaxFrame breaks the stream: push() answers false and the link should be closed.
class FrameAssembler {
public:
    bool push(std::span<const std::uint8_t> bytes);
    // The next whole frame, or false when none is complete.
    bool next(std::vector<std::uint8_t>& frame);

private:
    std::vector<std::uint8_t> pending_;
    std::size_t read_ = 0;
    bool broken_ = false;
};

}  // namespace game::wire
