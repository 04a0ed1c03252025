#pragma once
// What two local store services say to each other over their ENet link: the first byte names
// the message, then its fields (numbers little-endian, texts ending in a zero byte).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::lobby {

// The largest peer packet the store carries, and the longest persona name it keeps.
inline constexpr std::size_t kMaxPacket = 1024;
inline constexpr std::size_t kMaxName = 32;
inline constexpr std::size_t kMaxMembers = 2;

enum class Kind : std::uint8_t {
    Join = 1,     // joiner to owner: lobby, user, persona
    Refused = 2,  // owner to joiner: lobby
    Members = 3,  // owner to every member: lobby, owner, the members oldest first
    Packet = 4,   // a peer packet: its bytes (the sender is the link's member)
    Leave = 5,    // lobby
};

struct Member {
    std::uint64_t user = 0;
    std::string persona;
};

struct Message {
    Kind kind = Kind::Leave;
    std::uint64_t lobby = 0, user = 0, owner = 0;
    std::string persona;
    std::vector<Member> members;  // at most kMaxMembers
    std::vector<std::uint8_t> payload;
};

std::vector<std::uint8_t> Encode(const Message& m);
// Nothing for anything malformed: an unknown kind, a cut field, trailing bytes, a name too
// long or not UTF-8, more members than a lobby holds, a packet past kMaxPacket.
std::optional<Message> Decode(std::span<const std::uint8_t> bytes);

}  // namespace platform::lobby
