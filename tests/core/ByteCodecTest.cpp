// SPDX-License-Identifier: MIT
#include "core/ByteReader.h"
#include "core/Cp1252.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace quil {
namespace {

Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

TEST(ByteReader, readsLittleEndianFields)
{
    // clang-format off
    const Bytes data = bytesOf({
        0x34, 0x12,             // 0 u16 0x1234
        0xFE, 0xFF, 0xFF, 0xFF, // 2 i32 -2
        0x00, 0x00, 0xC0, 0x3F, // 6 f32 1.5
    });
    // clang-format on
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.u8(), QuilError);
}

TEST(ByteReader, refusesReadsPastTheEndWithoutMoving)
{
    const Bytes data = bytesOf({1, 2, 3});
    ByteReader r(data);
    EXPECT_THROW(r.u32(), QuilError);
    EXPECT_EQ(r.position(), 0u);
    EXPECT_THROW(r.skip(4), QuilError);
    EXPECT_THROW(r.seek(4), QuilError);
}

TEST(ShortString, clampsTheLengthToTheField)
{
    // Length byte 200 in a field of 3 characters: only 3 are taken.
    const Bytes data = bytesOf({200, 'A', 'B', 'C', 'D'});
    EXPECT_EQ(le::shortString(data, 0, 3), "ABC");
    EXPECT_THROW(le::shortString(data, 0, 5), QuilError);
}

TEST(ShortString, convertsWindows1252BothWays)
{
    const Bytes data = bytesOf({3, 0xE9, 0x80, 0x93});
    EXPECT_EQ(le::shortString(data, 0, 3), "\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C"); // é € “

    ByteWriter w;
    w.shortString("\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C toolong", 3);
    EXPECT_EQ(w.bytes(), data);
}

TEST(Cp1252, roundTripsEveryDefinedByteAndReplacesTheRest)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    // Runs of ASCII are taken eight bytes at a time: a byte above them anywhere in a word is still seen.
    EXPECT_EQ(cp1252ToUtf8("ABCDEFGHIJK\x80xyzABCDEFG\xE9"), "ABCDEFGHIJK\xE2\x82\xACxyzABCDEFG\xC3\xA9");
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD"), "?"); // a CJK character has no Windows-1252 form
    EXPECT_EQ(utf8ToCp1252("\xFF"
                           "A"),
              "?A"); // invalid UTF-8
}

// One byte with its high bit set at every place of texts whose lengths straddle the steps of 64 and 32 bytes
// in which the prefix is measured.
TEST(Cp1252, findsTheAsciiPrefixWhereverTheFirstHighByteStands)
{
    for (const std::size_t size : {0, 1, 31, 32, 33, 63, 64, 65, 95, 96, 127, 128, 129, 200}) {
        const std::string ascii(size, 'a');
        EXPECT_EQ(asciiPrefixLength(ascii), size);
        for (std::size_t at = 0; at < size; ++at) {
            std::string text = ascii;
            text[at] = static_cast<char>(at % 2 == 0 ? 0x80 : 0xFF);
            ASSERT_EQ(asciiPrefixLength(text), at) << "size " << size;
        }
    }
}

TEST(ByteWriter, writesWhatTheReaderReads)
{
    ByteWriter w;
    w.u8(7);
    w.i16(-300);
    w.u32(0xDEADBEEF);
    w.f64(2.25);
    w.zeros(2);
    const Bytes out = w.take();
    ASSERT_EQ(out.size(), 17u);
    ByteReader r(out);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.i16(), -300);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.f64(), 2.25);
}

} // namespace
} // namespace quil
