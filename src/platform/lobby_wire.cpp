/*
 * Turns lobby messages into bytes and back. Encode repairs what it can, by shortening lists and
 * packets and replacing unusable names, while Decode refuses the whole message at the first thing
 * wrong. Both must read and write the fields of a kind in the same order.
 */
#include "platform/lobby_wire.h"

#include <algorithm>

#include "engine/data/buffer.h"

namespace platform::lobby {

std::vector<std::uint8_t> Encode(const Message& m) {
    engine::ByteBuffer b;
    b.writeU8(static_cast<std::uint8_t>(m.kind));
    const auto name = [&](const std::string& s) {
        // A name past 32 bytes, or one the buffer refuses, is replaced so that the field is still
        // present for the reader.
        if (s.size() > kMaxName || !b.writeString(s)) b.writeString("PLAYER");
    };
    switch (m.kind) {
    case Kind::Join:
        b.writeU64(m.lobby);
        b.writeU64(m.user);
        name(m.persona);
        break;
    case Kind::Refused:
    case Kind::Leave:
        b.writeU64(m.lobby);
        break;
    case Kind::Members:
        b.writeU64(m.lobby);
        b.writeU64(m.owner);
        // The count is capped just as the loop below is; if the two differed, the reader would
        // look for members that were not written.
        b.writeU8(static_cast<std::uint8_t>(std::min(m.members.size(), kMaxMembers)));
        for (std::size_t i = 0; i < m.members.size() && i < kMaxMembers; ++i) {
            b.writeU64(m.members[i].user);
            name(m.members[i].persona);
        }
        break;
    case Kind::Packet:
        // Bytes past kMaxPacket are cut off without any sign to the caller.
        b.writeBytes(m.payload.data(), std::min(m.payload.size(), kMaxPacket));
        break;
    }
    return b.bytes();
}

std::optional<Message> Decode(std::span<const std::uint8_t> bytes) {
    // The extra 1 is the kind byte, so the longest accepted message is 1025 bytes.
    if (bytes.empty() || bytes.size() > 1 + kMaxPacket) return std::nullopt;
    engine::ByteBuffer b(bytes.data(), bytes.size());
    Message m;
    const auto u64 = [&](std::uint64_t& v) {
        auto r = b.readU64();
        if (r) v = *r;
        return r.has_value();
    };
    const auto name = [&](std::string& s) {
        auto r = b.readString();
        if (!r || r->size() > kMaxName) return false;
        s = std::move(*r);
        return true;
    };
    // Reading without a check is fine, as empty input has already returned.
    const std::uint8_t kind = *b.readU8();
    bool ok = false;
    switch (kind) {
    case static_cast<std::uint8_t>(Kind::Join):
        ok = u64(m.lobby) && u64(m.user) && name(m.persona);
        break;
    case static_cast<std::uint8_t>(Kind::Refused):
    case static_cast<std::uint8_t>(Kind::Leave):
        ok = u64(m.lobby);
        break;
    case static_cast<std::uint8_t>(Kind::Members): {
        auto n = std::optional<std::uint8_t>();
        // The count is read last and checked before use: 0 members is refused, and so is 3.
        ok = u64(m.lobby) && u64(m.owner) && (n = b.readU8()) && *n >= 1 && *n <= kMaxMembers;
        // Stops at the first bad member; the partly filled list is dropped with the message.
        for (int i = 0; ok && i < *n; ++i) {
            Member mem;
            ok = u64(mem.user) && name(mem.persona);
            m.members.push_back(std::move(mem));
        }
        break;
    }
    case static_cast<std::uint8_t>(Kind::Packet):
        m.payload.assign(bytes.begin() + 1, bytes.end());
        // The payload was copied from the span, so the buffer is moved to its end to pass the
        // leftover check below.
        b.seek(bytes.size());
        ok = true;
        break;
    default:
        return std::nullopt;
    }
    // A Leave is exactly 9 bytes, kind and lobby; a tenth byte makes it invalid.
    if (!ok || b.remaining() != 0) return std::nullopt;
    m.kind = static_cast<Kind>(kind);
    return m;
}

}  // namespace platform::lobby
