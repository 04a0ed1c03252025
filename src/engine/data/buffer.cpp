/*
 * Typed writes and reads reduce each number to its unsigned bit pattern and hand it to put or
 * take, which move it a byte at a time. Text travels as raw bytes that writeString checks before
 * storing and readString checks again before returning. Both directions share pos_, so data just
 * written is read back only after a seek to its start, in the order and widths it was written. No
 * method leaves pos_ beyond the end of bytes_, and remaining() relies on that to not wrap below
 * zero.
 */
#include "engine/data/buffer.h"

#include <bit>
#include <cstring>

#include "engine/data/utf8.h"

namespace engine {

ByteBuffer::ByteBuffer(const void* data, std::size_t size) {
    if (data && size > 0) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.assign(p, p + size);
    }
}

void ByteBuffer::put(std::uint64_t v, std::size_t width) {
    // Grows only when the write runs past the end, so overwriting in the middle keeps the bytes
    // after it.
    if (bytes_.size() < pos_ + width) bytes_.resize(pos_ + width);
    // Lowest byte first: 0x1234 with width 2 is stored as 0x34, 0x12.
    for (std::size_t i = 0; i < width; ++i) bytes_[pos_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
    pos_ += width;
}

std::optional<std::uint64_t> ByteBuffer::take(std::size_t width) {
    if (remaining() < width) return std::nullopt;
    std::uint64_t v = 0;
    // Widened before the shift, since a byte promoted to int could not be shifted by up to 56
    // bits.
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += width;
    return v;
}

void ByteBuffer::writeU8(std::uint8_t v) { put(v, 1); }
void ByteBuffer::writeI8(std::int8_t v) { put(static_cast<std::uint8_t>(v), 1); }
void ByteBuffer::writeU16(std::uint16_t v) { put(v, 2); }
void ByteBuffer::writeI16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
void ByteBuffer::writeU32(std::uint32_t v) { put(v, 4); }
void ByteBuffer::writeI32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
void ByteBuffer::writeU64(std::uint64_t v) { put(v, 8); }
void ByteBuffer::writeF32(float v) { put(std::bit_cast<std::uint32_t>(v), 4); }
void ByteBuffer::writeF64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }

void ByteBuffer::writeBytes(const void* data, std::size_t size) {
    if (!data || size == 0) return;
    if (bytes_.size() < pos_ + size) bytes_.resize(pos_ + size);
    std::memcpy(bytes_.data() + pos_, data, size);
    pos_ += size;
}

bool ByteBuffer::writeString(std::string_view text) {
    // Checked before anything is stored: an inner zero would end the text early in readString and
    // leave its tail to be read as the next value.
    if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) return false;
    writeBytes(text.data(), text.size());
    // Empty text still takes this one byte.
    put(0, 1);
    return true;
}

std::optional<std::uint8_t> ByteBuffer::readU8() {
    const auto v = take(1);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}
std::optional<std::int8_t> ByteBuffer::readI8() {
    const auto v = take(1);
    if (!v) return std::nullopt;
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(*v));
}
std::optional<std::uint16_t> ByteBuffer::readU16() {
    const auto v = take(2);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}
std::optional<std::int16_t> ByteBuffer::readI16() {
    const auto v = take(2);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*v));
}
std::optional<std::uint32_t> ByteBuffer::readU32() {
    const auto v = take(4);
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}
std::optional<std::int32_t> ByteBuffer::readI32() {
    const auto v = take(4);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
}
std::optional<std::uint64_t> ByteBuffer::readU64() { return take(8); }
std::optional<float> ByteBuffer::readF32() {
    const auto v = take(4);
    if (!v) return std::nullopt;
    return std::bit_cast<float>(static_cast<std::uint32_t>(*v));
}
std::optional<double> ByteBuffer::readF64() {
    const auto v = take(8);
    if (!v) return std::nullopt;
    return std::bit_cast<double>(*v);
}

std::optional<std::string> ByteBuffer::readString() {
    const auto* begin = bytes_.data() + pos_;
    // At the end of the data the search is skipped, as begin may be null for an empty buffer.
    const void* zero = remaining() > 0 ? std::memchr(begin, 0, remaining()) : nullptr;
    if (!zero) return std::nullopt;
    const auto len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - begin);
    std::string text(reinterpret_cast<const char*>(begin), len);
    if (!IsValidUtf8(text)) return std::nullopt;
    // Moves only once the text is accepted; "ab" advances by 3, terminator included.
    pos_ += len + 1;
    return text;
}

bool ByteBuffer::seek(std::size_t pos) {
    // The end itself is allowed, so a following write appends.
    if (pos > bytes_.size()) return false;
    pos_ = pos;
    return true;
}

}  // namespace engine
