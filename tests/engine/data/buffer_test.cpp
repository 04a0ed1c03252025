/*
 * Pins down the byte layout of ByteBuffer and its behaviour at the edges. Reads and writes share
 * one position: a write leaves it after the bytes it put down, so a buffer just written must seek
 * back to 0 before it is read, while one built from a vector starts at 0. Reads give optionals,
 * and a failed read leaves the position where it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/data/buffer.h"

using namespace engine;

TEST(ByteBuffer, MixedMessageHasExactLittleEndianBytes) {
    ByteBuffer b;
    b.writeU8(1);
    b.writeI16(-2);
    b.writeU32(0xDEADBEEF);
    b.writeF32(1.5f);
    ASSERT_TRUE(b.writeString("hi"));
    b.writeF64(1.5);
    b.writeU64(0x0102030405060708ull);

    // The sizes add up to 1+2+4+4+3+8+8 = 30 bytes, with no padding; text has no length in front
    // and ends in one zero byte.
    const std::vector<std::uint8_t> want = {
        0x01,                                            // u8 1
        0xFE, 0xFF,                                      // i16 -2
        0xEF, 0xBE, 0xAD, 0xDE,                          // u32 0xDEADBEEF
        0x00, 0x00, 0xC0, 0x3F,                          // f32 1.5
        'h',  'i',  0x00,                                // "hi"
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // f64 1.5
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // u64
    };
    EXPECT_EQ(b.bytes(), want);
    EXPECT_EQ(b.tell(), want.size());

    ByteBuffer r(want);
    EXPECT_EQ(r.readU8(), 1);
    EXPECT_EQ(r.readI16(), -2);
    EXPECT_EQ(r.readU32(), 0xDEADBEEFu);
    EXPECT_EQ(r.readF32(), 1.5f);
    EXPECT_EQ(r.readString(), "hi");
    EXPECT_EQ(r.readF64(), 1.5);
    EXPECT_EQ(r.readU64(), 0x0102030405060708ull);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteBuffer, ExtremesRoundTrip) {
    ByteBuffer b;
    b.writeI8(std::numeric_limits<std::int8_t>::min());
    b.writeU16(0xFFFF);
    b.writeI32(std::numeric_limits<std::int32_t>::min());
    b.writeU64(std::numeric_limits<std::uint64_t>::max());
    b.writeF64(-0.1);
    // The second text reads back as empty only if the first read stops just past its own
    // terminator.
    ASSERT_TRUE(b.writeString("ünï 🙂"));
    ASSERT_TRUE(b.writeString(""));
    ASSERT_TRUE(b.seek(0));
    EXPECT_EQ(b.readI8(), std::numeric_limits<std::int8_t>::min());
    EXPECT_EQ(b.readU16(), 0xFFFF);
    EXPECT_EQ(b.readI32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(b.readU64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(b.readF64(), -0.1);
    EXPECT_EQ(b.readString(), "ünï 🙂");
    EXPECT_EQ(b.readString(), "");
}

TEST(ByteBuffer, TruncatedReadsFailWithoutMoving) {
    // Position 1 of three bytes: two bytes left, none of them zero.
    using Read = std::function<bool(ByteBuffer&)>;
    const struct {
        const char* what;
        Read read;
    } cases[] = {
        {"u32", [](ByteBuffer& b) { return b.readU32().has_value(); }},
        {"i32", [](ByteBuffer& b) { return b.readI32().has_value(); }},
        {"u64", [](ByteBuffer& b) { return b.readU64().has_value(); }},
        {"f32", [](ByteBuffer& b) { return b.readF32().has_value(); }},
        {"f64", [](ByteBuffer& b) { return b.readF64().has_value(); }},
        {"unterminated text", [](ByteBuffer& b) { return b.readString().has_value(); }},
    };
    for (const auto& c : cases) {
        // A new buffer per case, since the U16 read below moves the position. From 1, 'o' (0x6F)
        // and 'k' (0x6B) give 0x6B6F, low byte first.
        ByteBuffer b(std::vector<std::uint8_t>{0xAA, 'o', 'k'});
        ASSERT_TRUE(b.seek(1));
        EXPECT_FALSE(c.read(b)) << c.what;
        EXPECT_EQ(b.tell(), 1u) << c.what;
        // What is there is still readable afterwards.
        EXPECT_EQ(b.readU16(), 0x6B6F) << c.what;
    }

    // The terminator is there, so the read fails on the encoding and not for want of bytes.
    ByteBuffer bad(std::vector<std::uint8_t>{0xC0, 0xAF, 0x00});  // overlong '/'
    EXPECT_FALSE(bad.readString());
    EXPECT_EQ(bad.tell(), 0u);

    ByteBuffer empty;
    EXPECT_FALSE(empty.readU8());
    EXPECT_FALSE(empty.readString());
}

TEST(ByteBuffer, SeekBoundsAndOverwrite) {
    ByteBuffer b;
    b.writeU32(0);
    EXPECT_TRUE(b.seek(4));   // the end is a valid place
    EXPECT_FALSE(b.seek(5));
    EXPECT_EQ(b.tell(), 4u);

    // Patch a length field written ahead of time, then grow past the end.
    ASSERT_TRUE(b.seek(2));
    // Starting at 2 of 4, two bytes overwrite and two append, which makes the size 6.
    b.writeU32(0x11223344);
    EXPECT_EQ(b.bytes(), (std::vector<std::uint8_t>{0, 0, 0x44, 0x33, 0x22, 0x11}));

    const std::string withNul("a\0b", 3);
    EXPECT_FALSE(b.writeString(withNul));
    EXPECT_FALSE(b.writeString("\xff"));
    // The position is at the end, so a refused write that put down even one byte would show here.
    EXPECT_EQ(b.size(), 6u);
}
