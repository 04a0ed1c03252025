#pragma once
// A growable byte buffer with one position for reads and writes. Numbers are little-endian,
// text is UTF-8 ending in a zero byte. The layout is the wire format between two players, so it
// never depends on the host. Reads are bounds-checked: a failed read returns nullopt and leaves the
// position where it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    ByteBuffer(const void* data, std::size_t size);

    // Writes go at the position, overwriting what is there and growing the buffer as needed.
    void writeU8(std::uint8_t v);
    void writeI8(std::int8_t v);
    void writeU16(std::uint16_t v);
    void writeI16(std::int16_t v);
    void writeU32(std::uint32_t v);
    void writeI32(std::int32_t v);
    void writeU64(std::uint64_t v);
    void writeF32(float v);
    void writeF64(double v);
    // False (nothing written) for text that holds a zero byte or is not UTF-8.
    bool writeString(std::string_view text);
    void writeBytes(const void* data, std::size_t size);

    std::optional<std::uint8_t> readU8();
    std::optional<std::int8_t> readI8();
    std::optional<std::uint16_t> readU16();
    std::optional<std::int16_t> readI16();
    std::optional<std::uint32_t> readU32();
    std::optional<std::int32_t> readI32();
    std::optional<std::uint64_t> readU64();
    std::optional<float> readF32();
    std::optional<double> readF64();
    // Fails without a terminating zero or on invalid UTF-8.
    std::optional<std::string> readString();

    // False (position unchanged) outside [0, size].
    bool seek(std::size_t pos);
    std::size_t tell() const { return pos_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    void clear() {
        bytes_.clear();
        pos_ = 0;
    }

private:
    void put(std::uint64_t v, std::size_t width);
    std::optional<std::uint64_t> take(std::size_t width);

    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace engine
