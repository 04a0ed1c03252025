/*
 * Packs messages into length-prefixed frames and reads them back. A frame is two length bytes, low
 * byte first and counting themselves, then one or more messages, each an id byte and its body. A
 * FrameWriter gathers messages between begin() and finish(); a FrameAssembler cuts a byte stream
 * back into frames; ReadFrame walks one frame and calls the handler for each message its dialect
 * accepts. Messages carry no length of their own, so write() and read() must keep the same fields
 * in the same order, and reading cannot go on past an unknown or broken message.
 */
#include "game/online/wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/log.h"
#include "engine/data/utf8.h"

namespace game::wire {

namespace {

void Log(engine::DebugLog* log, const std::string& text) {
    if (log) log->line(text);
}

// A real as the whole number a field holds: toward zero, clamped, 0 for NaN.
template <class T>
T Whole(double v) {
    // NaN has to be caught first, since clamping would let it through and its conversion to a
    // whole number is undefined.
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    // Clamped while still a double, because converting a value out of range is undefined too. For
    // an int8 300.7 becomes 127; for a uint8 -5 becomes 0.
    return static_cast<T>(std::clamp(t, lo, hi));
}

// NaN and both infinities become 0, unlike in Whole, where an infinity becomes the nearest limit.
float Real(double v) {
    constexpr double hi = std::numeric_limits<float>::max();
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -hi, hi)) : 0.0f;
}

// A name that is too long is replaced as a whole, not cut, so no half name or split UTF-8
// character is sent.
std::string NameOrDefault(std::string_view s) {
    return s.size() > kMaxName ? std::string("default") : std::string(s);
}

}  // namespace

// --- writer ---

void FrameWriter::begin(std::uint8_t messageId) {
    // The first message opens the frame; later ones join it until finish().
    if (!open_) {
        pos_ = 2;  // the length's place
        open_ = true;
        msgCount_ = 0;
    }
    ++msgCount_;
    // Remembers where this message starts, so that end() can take it out again without harming
    // those before it.
    mark_ = pos_;
    overflow_ = false;
    put(&messageId, 1);
}

// After one field fails to fit, the rest of the message is refused as well. Otherwise a shorter
// field could still fit and stand where the reader expects the missing one.
void FrameWriter::put(const void* data, std::size_t n) {
    if (n == 0) return;  // an empty text's data may be null
    if (overflow_ || pos_ + n > buf_.size()) {
        overflow_ = true;
        return;
    }
    std::memcpy(buf_.data() + pos_, data, n);
    pos_ += n;
}

void FrameWriter::u16(std::uint16_t v) {
    // The low byte goes first whatever the machine's own order: 300 is written as 44, 1.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    put(b, 2);
}

void FrameWriter::u64(std::uint64_t v) {
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    put(b, 8);
}

void FrameWriter::f32(float v) {
    std::uint32_t bits = 0;
    // Copies the float's bit pattern, which then travels low byte first like a whole number.
    std::memcpy(&bits, &v, 4);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    put(b, 4);
}

void FrameWriter::text(std::string_view s) {
    // A zero inside would end the text early at the reader: the text stops there.
    s = s.substr(0, s.find('\0'));
    // Without a zero the whole text is kept. An empty text still writes its closing zero and so
    // takes one byte.
    put(s.data(), s.size());
    const std::uint8_t zero = 0;
    put(&zero, 1);
}

// Must follow the fields of each message. One that did not fit is removed whole, and the messages
// before it stay in the frame.
bool FrameWriter::end() {
    if (!overflow_) return true;
    Log(log_, "Frame full: message " + std::to_string(buf_[mark_]) + " of " + std::to_string(pos_ - mark_) +
                  "+ bytes left out");
    pos_ = mark_;
    overflow_ = false;
    // When the removed message was the only one, the frame closes too, and finish() returns
    // nothing instead of a bare length.
    if (--msgCount_ == 0) open_ = false;
    return false;
}

// Fills in the length and closes the frame: a lone poke gives 3, 0 and its id. The span points
// into the writer's own buffer, so it must be used or copied before the next begin().
std::span<const std::uint8_t> FrameWriter::finish() {
    if (!open_) return {};
    buf_[0] = static_cast<std::uint8_t>(pos_);
    buf_[1] = static_cast<std::uint8_t>(pos_ >> 8);
    lastLength_ = pos_;
    open_ = false;
    msgCount_ = 0;
    return {buf_.data(), pos_};
}

// --- reader ---

bool FrameReader::u8(std::uint8_t& v) {
    // The readers share this rule: when too few bytes are left they return false and do not move.
    // The bound is `end_`, which may lie before the end of the received bytes.
    if (pos_ + 1 > end_) return false;
    v = bytes_[pos_++];
    return true;
}

bool FrameReader::i8(std::int8_t& v) {
    std::uint8_t u = 0;
    if (!u8(u)) return false;
    v = static_cast<std::int8_t>(u);
    return true;
}

bool FrameReader::u16(std::uint16_t& v) {
    if (pos_ + 2 > end_) return false;
    v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool FrameReader::i16(std::int16_t& v) {
    std::uint16_t u = 0;
    if (!u16(u)) return false;
    v = static_cast<std::int16_t>(u);
    return true;
}

bool FrameReader::u64(std::uint64_t& v) {
    if (pos_ + 8 > end_) return false;
    v = 0;
    // Starts at the highest byte, the last one in the frame, and shifts it up as the lower ones
    // follow.
    for (int i = 7; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 8;
    return true;
}

bool FrameReader::f32(float& v) {
    if (pos_ + 4 > end_) return false;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes_[pos_]) | (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
                               (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
                               (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
    std::memcpy(&v, &bits, 4);
    pos_ += 4;
    return true;
}

bool FrameReader::text(std::string& s, std::size_t max) {
    std::size_t zero = pos_;
    while (zero < end_ && bytes_[zero] != 0) ++zero;
    // The closing zero must lie inside the frame, and `max` counts the text without it.
    if (zero >= end_ || zero - pos_ > max) return false;
    std::string t(reinterpret_cast<const char*>(bytes_.data() + pos_), zero - pos_);
    if (!engine::IsValidUtf8(t)) return false;
    // Only now do the result and the place change, so a refused text leaves both as they were.
    s = std::move(t);
    pos_ = zero + 1;
    return true;
}

// --- messages ---

void Greeting::write(FrameWriter& f) const {
    f.begin(kId);
    f.u16(code);
    f.u16(slot);
    f.text(NameOrDefault(outfit));
    f.end();
}

// The chain stops at the first field that fails, so `out` may be half filled then; it counts only
// when the result is true.
bool Greeting::read(FrameReader& r, Greeting& out) { return r.u16(out.code) && r.u16(out.slot) && r.text(out.outfit); }

void Action::write(FrameWriter& f) const {
    f.begin(kId);
    f.u16(action);
    f.u16(code);
    f.u16(value);
    f.end();
}

bool Action::read(FrameReader& r, Action& out) { return r.u16(out.action) && r.u16(out.code) && r.u16(out.value); }

void Poke::write(FrameWriter& f) const {
    f.begin(kId);
    f.end();
}

void Input::write(FrameWriter& f) const {
    f.begin(kId);
    f.u16(key);
    f.end();
}

bool Input::read(FrameReader& r, Input& out) { return r.u16(out.key); }

// Values out of range are clamped, not wrapped: an x of 40000 becomes 32767, and a negative index
// becomes 0.
BallState BallState::From(int index, double x, double y, double direction, double speed) {
    BallState b;
    b.index = Whole<std::uint8_t>(index);
    b.x = Whole<std::int16_t>(x);
    b.y = Whole<std::int16_t>(y);
    b.direction = Whole<std::int16_t>(direction);
    b.speed = Whole<std::int16_t>(speed);
    return b;
}

void BallState::write(FrameWriter& f) const {
    f.begin(kId);
    f.u8(index);
    f.i16(x);
    f.i16(y);
    f.i16(direction);
    f.i16(speed);
    f.end();
}

bool BallState::read(FrameReader& r, BallState& out) {
    return r.u8(out.index) && r.i16(out.x) && r.i16(out.y) && r.i16(out.direction) && r.i16(out.speed);
}

MatchSetup MatchSetup::From(double ballGrav, double ballSize, double maxHits, double maxSpeed, double maxScore,
                            double balls, double playerHp, double buttons, std::string level) {
    MatchSetup m;
    m.ballGrav = Real(ballGrav);
    m.ballSize = Real(ballSize);
    // Kept signed, unlike the counts below, so a negative limit survives the trip; a negative
    // count would turn into 0.
    m.maxHits = Whole<std::int8_t>(maxHits);
    m.maxSpeed = Whole<std::uint8_t>(maxSpeed);
    m.maxScore = Whole<std::uint8_t>(maxScore);
    m.balls = Whole<std::uint8_t>(balls);
    m.playerHp = Whole<std::uint8_t>(playerHp);
    m.buttons = Whole<std::uint8_t>(buttons);
    m.level = std::move(level);
    return m;
}

void MatchSetup::write(FrameWriter& f) const {
    f.begin(kId);
    f.f32(ballGrav);
    f.f32(ballSize);
    f.i8(maxHits);
    f.u8(maxSpeed);
    f.u8(maxScore);
    f.u8(balls);
    f.u8(playerHp);
    f.u8(buttons);
    // A level name over the limit goes out as an empty text, where an outfit in a greeting would
    // become "default".
    f.text(level.size() > kMaxName ? std::string_view() : std::string_view(level));
    f.end();
}

bool MatchSetup::read(FrameReader& r, MatchSetup& out) {
    // Read into a local first, so a message cut short leaves `out` unchanged.
    MatchSetup m;
    if (!(r.f32(m.ballGrav) && r.f32(m.ballSize) && r.i8(m.maxHits) && r.u8(m.maxSpeed) && r.u8(m.maxScore) &&
          r.u8(m.balls) && r.u8(m.playerHp) && r.u8(m.buttons) && r.text(m.level)))
        return false;
    out = std::move(m);
    return true;
}

namespace {
// A setup the match can play (read() has taken its bytes either way).
bool Playable(const MatchSetup& m) {
    // f32() accepts whatever bits arrive, NaN and infinity included, so the finite check has to be
    // made here.
    return std::isfinite(m.ballGrav) && std::isfinite(m.ballSize) && m.balls >= 1 && m.balls <= 2 &&
           m.playerHp >= 1 && m.playerHp <= 3 && m.maxScore >= 1 && m.buttons <= 1;
}
}  // namespace

void PlayerList::write(FrameWriter& f) const {
    f.begin(kId);
    f.u64(own);
    // As many records as the frame holds, in the order given.
    std::size_t room = kMaxFrame - 2 - 1 - 8 - 1;
    // The count is written before the entries, so it has to be worked out first. With a limit of
    // 128 bytes there is room for 116: entries named "ladyWolf" need 8 + 8 + 1 = 17 each, so six
    // fit, using 102, and a seventh does not.
    std::size_t n = 0;
    for (const Entry& e : entries) {
        const std::size_t need = 8 + std::min(e.kind.size(), kMaxName) + 1;
        // The count travels in one byte, hence 255. The room is reckoned for a list that is alone
        // in its frame; behind other messages it may not fit, and end() then drops it whole.
        if (n == 255 || need > room) break;
        room -= need;
        ++n;
    }
    f.u8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        f.u64(entries[i].id);
        f.text(NameOrDefault(entries[i].kind));
    }
    f.end();
}

bool PlayerList::read(FrameReader& r, PlayerList& out) {
    PlayerList l;
    std::uint8_t n = 0;
    if (!r.u64(l.own) || !r.u8(n)) return false;
    // The count is only a claim: each entry is still checked against the frame's end, and one bad
    // entry rejects the list.
    for (int i = 0; i < n; ++i) {
        Entry e;
        if (!r.u64(e.id) || !r.text(e.kind)) return false;
        l.entries.push_back(std::move(e));
    }
    out = std::move(l);
    return true;
}

Position Position::From(double x, double y, double dir, double hSpeed, double vSpeed) {
    Position p;
    p.x = Whole<std::int16_t>(x);
    p.y = Whole<std::int16_t>(y);
    p.dir = Whole<std::int8_t>(dir);
    // The direction and speeds have one signed byte each, so they stay within -128 to 127 and lose
    // their fraction: -2.9 becomes -2.
    p.hSpeed = Whole<std::int8_t>(hSpeed);
    p.vSpeed = Whole<std::int8_t>(vSpeed);
    return p;
}

void Position::write(FrameWriter& f) const {
    f.begin(kId);
    // With an id the body is 15 bytes, without one 7. Nothing in the message tells which it is, so
    // the reader must know from its dialect.
    if (hasId) f.u64(client);
    f.i16(x);
    f.i16(y);
    f.i8(dir);
    f.i8(hSpeed);
    f.i8(vSpeed);
    f.end();
}

bool Position::read(FrameReader& r, Position& out, bool withId) {
    out.hasId = withId;
    return (!withId || r.u64(out.client)) && r.i16(out.x) && r.i16(out.y) && r.i8(out.dir) && r.i8(out.hSpeed) &&
           r.i8(out.vSpeed);
}

void Outfit::write(FrameWriter& f) const {
    f.begin(kId);
    if (hasId) f.u64(client);
    f.text(kind.size() > kMaxName ? std::string_view() : std::string_view(kind));
    f.end();
}

bool Outfit::read(FrameReader& r, Outfit& out, bool withId) {
    out.hasId = withId;
    return (!withId || r.u64(out.client)) && r.text(out.kind);
}

// --- reading frames ---

std::size_t FrameLength(std::span<const std::uint8_t> bytes) {
    // Bytes 44, 1 give 300. Zero stands for a length that cannot be read yet, and since no frame
    // is that short the callers refuse it.
    return bytes.size() < 2 ? 0 : static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
}

namespace {

// One message of `d`'s table: false when the id is unknown to it. `ok` tells whether its
// body was whole; `handed` whether it went to the handler.
bool ReadOne(FrameReader& r, std::uint8_t msg, Dialect d, WireHandler& h, bool& ok, bool& handed,
             engine::DebugLog* log) {
    ok = true;
    handed = false;
    const bool match = d == Dialect::Match;
    // Each case goes through this to reach the handler, so a message with a broken body is never
    // handed on.
    const auto take = [&](bool whole, auto&& apply) {
        ok = whole;
        if (whole) {
            apply();
            handed = true;
        }
    };
    switch (msg) {
    case id::kGreeting: {
        if (d == Dialect::StoreOld) {
            // No body is read in this dialect; the handler gets a Greeting with its default
            // values.
            take(true, [&] { h.onGreeting(Greeting{}); });
            return true;
        }
        if (!match) return false;
        Greeting g;
        ok = Greeting::read(r, g);
        // `ok` stays true here: the body was read whole, so reading can go on with the next
        // message although this one is not handed on. Ball states and match setups out of range
        // are treated alike.
        if (ok && g.slot > 1) {
            Log(log, "Greeting ignored: slot " + std::to_string(g.slot));
            return true;
        }
        take(ok, [&] { h.onGreeting(g); });
        return true;
    }
    case id::kAction: {
        if (!match) return true;  // the relay's readers pass over it: it has no body there
        Action a;
        take(Action::read(r, a), [&] { h.onAction(a); });
        return true;
    }
    case id::kPoke:
        if (d == Dialect::RelayClient || d == Dialect::StoreOld) return false;
        take(true, [&] { h.onPoke(); });
        return true;
    case id::kInput: {
        if (!match) return false;
        Input in;
        take(Input::read(r, in), [&] { h.onInput(in); });
        return true;
    }
    case id::kBallState: {
        if (!match) return false;
        BallState b;
        ok = BallState::read(r, b);
        if (ok && b.index >= 2) {
            Log(log, "Ball state ignored: index " + std::to_string(b.index));
            return true;
        }
        take(ok, [&] { h.onBallState(b); });
        return true;
    }
    case id::kMatchSetup: {
        if (!match) return false;
        MatchSetup m;
        ok = MatchSetup::read(r, m);
        if (ok && !Playable(m)) {
            Log(log, "Match setup refused: out of range");
            return true;
        }
        take(ok, [&] { h.onMatchSetup(m); });
        return true;
    }
    case id::kPlayerList: {
        if (d != Dialect::Match && d != Dialect::RelayClient) return false;
        PlayerList l;
        take(PlayerList::read(r, l), [&] { h.onPlayerList(l); });
        return true;
    }
    case id::kPosition: {
        Position p;
        // Only frames sent to the relay come without an id; in the other dialects one is expected.
        // Outfits follow the same rule.
        take(Position::read(r, p, d != Dialect::RelayServer), [&] { h.onPosition(p); });
        return true;
    }
    case id::kOutfit: {
        if (d == Dialect::StoreOld) return false;
        Outfit o;
        take(Outfit::read(r, o, d != Dialect::RelayServer), [&] { h.onOutfit(o); });
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

// Returns how many messages reached the handler. Messages are handled as they are read, so those
// before a broken one have already taken effect.
int ReadFrame(std::span<const std::uint8_t> received, Dialect dialect, WireHandler& handler, engine::DebugLog* log) {
    if (received.size() > kMaxFrame) {
        Log(log, "Frame refused: " + std::to_string(received.size()) + " bytes received");
        return 0;
    }
    const std::size_t length = FrameLength(received);
    // Three bytes is the least a frame can have: its length and one message id.
    if (received.size() < 3 || length < 3 || length > kMaxFrame) {
        Log(log, "Frame refused: length " + std::to_string(length) + ", " + std::to_string(received.size()) +
                     " bytes received");
        return 0;
    }
    if (length > received.size()) Log(log, "Needs more buffer! length " + std::to_string(length));
    // A frame that came short is read as far as it goes, and bytes beyond its stated length are
    // ignored.
    const std::size_t end = std::min(length, received.size());
    FrameReader r(received, end);
    int handed = 0;
    while (!r.atEnd()) {
        const std::size_t at = r.tell();
        std::uint8_t msg = 0;
        r.u8(msg);
        bool whole = true, used = false;
        if (!ReadOne(r, msg, dialect, handler, whole, used, log)) {
            Log(log, "UNKNOWN MESSAGE: " + std::to_string(msg) + " tell:" + std::to_string(at) +
                         "; the rest of the frame is dropped");
            // Without knowing the message its size is unknown as well, so the start of the next
            // one cannot be found.
            break;
        }
        if (!whole) {
            Log(log, "Message " + std::to_string(msg) + " is cut short or a field is too long; dropped");
            break;
        }
        // Adds 1 only for a message that was handed on; one that was ignored or passed over adds
        // 0.
        handed += used;
    }
    return handed;
}

// --- reassembly ---

bool FrameAssembler::push(std::span<const std::uint8_t> bytes) {
    // A wrong length loses the start of each later frame, so the state is final: push() and next()
    // refuse from then on.
    if (broken_) return false;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    // Every length now readable must be one a frame may have.
    for (std::size_t at = read_; at + 2 <= pending_.size();) {
        // With 3, 0, id, 10, 0 pending, the walk reads 3 at the start and 10 at offset 3, then
        // stops at 13, past the bytes so far.
        const std::size_t len = FrameLength({pending_.data() + at, 2});
        if (len < 3 || len > kMaxFrame) {
            broken_ = true;
            return false;
        }
        at += len;
    }
    return true;
}

// Hands out one frame a call, its length bytes included, and returns false while the next one is
// incomplete. Call it until it does, as a single push may complete several.
bool FrameAssembler::next(std::vector<std::uint8_t>& frame) {
    if (broken_ || read_ + 2 > pending_.size()) return false;
    const std::size_t len = FrameLength({pending_.data() + read_, 2});
    if (read_ + len > pending_.size()) return false;
    frame.assign(pending_.begin() + static_cast<std::ptrdiff_t>(read_),
                 pending_.begin() + static_cast<std::ptrdiff_t>(read_ + len));
    read_ += len;
    // Used bytes stay in place behind `read_` until all are taken; then the buffer and the place
    // must be reset together.
    if (read_ == pending_.size()) {
        pending_.clear();
        read_ = 0;
    }
    return true;
}

}  // namespace game::wire
