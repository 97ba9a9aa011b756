// SPDX-License-Identifier: MIT
// Golden bytes: the record layouts pinned to hand-computed bytes, so that the readers and the fixture
// writers cannot share one mistake.
#include "league/PackedName.h"
#include "league/PlayerRecords.h"
#include "tests/support/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quil::test {
namespace {

// Compares whole records and files with bytes written out by hand, then reads the same bytes back
// through the record accessors. A writer is checked against the literal bytes first, so an
// accessor that agrees with it afterwards agrees with the fixed layout too. Numbers are
// little-endian and fields follow one another without padding.
Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

TEST(PlayerRecordLayout, playerRecordMatchesHandComputedBytes)
{
    // The 42 bytes cover offsets 44 to 85. Marking just the first and the last one shows a block
    // that is shifted by a byte at either end.
    Bytes high(42);
    high[0] = std::byte{0x5A};  // offset 44
    high[41] = std::byte{0xA5}; // offset 85
    // Neighbouring fields get different values, such as position 3 and delivered position 9, so
    // that two swapped offsets cannot give the same bytes.
    const PlayerSpec desc{.number = 1234,
                          .name = "ABC",
                          .position = 3,
                          .deliveredPosition = 9,
                          .jersey = 28,
                          .finalSeason = 1997,
                          .height = 71,
                          .weightLess100 = 115,
                          .birthDate = 0x00012345,
                          .college1 = 9,
                          .college2 = 7,
                          .draftTeam = 12,
                          .draftYear = 1995,
                          .draftRound = 2,
                          .draftPick = 300,
                          .unused2to5 = bytesOf({1, 2, 3, 4}),
                          .unused44to85 = high};
    // clang-format off
    Bytes expected = bytesOf({
        0xD2, 0x04,             //  0  2 player number 1234
        0x01, 0x02, 0x03, 0x04, //  2  4 not used
        0x12,                   //  6  1 packed name: length 18
        0x86, 0x28, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 7 18 "ABC"
        0x03,                   // 25  1 position
        0x09,                   // 26  1 delivered position (as in the file)
        0x1C,                   // 27  1 jersey 28
        0xCD, 0x07,             // 28  2 final season 1997
        0x47,                   // 30  1 height 71
        0x73,                   // 31  1 weight 215 - 100
        0x45, 0x23, 0x01, 0x00, // 32  4 birth day number
        0x09, 0x07,             // 36  2 college key (9, 7)
        0x0C,                   // 38  1 draft team 12
        0xCB, 0x07,             // 39  2 draft year 1995
        0x02,                   // 41  1 draft round
        0x2C, 0x01,             // 42  2 draft pick 300
    });
    // clang-format on
    expected.insert(expected.end(), high.begin(), high.end()); // 44 42 not used
    // The hand-written part is 44 bytes long and the tail adds 42, which makes the 86 bytes of a
    // player record.
    ASSERT_EQ(expected.size(), TPlayerRec::kSize);
    const Bytes written = playerRecord(desc);
    EXPECT_EQ(written, expected);

    TPlayerRec rec;
    std::copy(written.begin(), written.end(), rec.raw.begin());
    EXPECT_EQ(rec.number(), 1234);
    // Characters take six bits each: 86 28 C0 is 100001 100010 100011 000000, which is A, B, C and
    // a blank. The fourth character shows that zero bits unpack to a blank.
    EXPECT_EQ(UnpackName(rec.packedName()).substr(0, 4), "ABC ");
    EXPECT_EQ(rec.position(), 3);
    EXPECT_EQ(rec.deliveredPosition(), 9);
    EXPECT_EQ(rec.jersey(), 28);
    EXPECT_EQ(rec.finalSeason(), 1997);
    EXPECT_EQ(rec.height(), 71);
    EXPECT_EQ(rec.weightLess100(), 115);
    // The bytes 45 23 01 00 are read lowest first, which gives 0x00012345.
    EXPECT_EQ(rec.birthDate(), 0x12345);
    EXPECT_EQ(rec.college1(), 9);
    EXPECT_EQ(rec.college2(), 7);
    EXPECT_EQ(rec.draftTeam(), 12);
    EXPECT_EQ(rec.draftYear(), 1995);
    EXPECT_EQ(rec.draftRound(), 2);
    EXPECT_EQ(rec.draftPick(), 300);
}

TEST(PlayerRecordLayout, smallRecordsMatchHandComputedBytes)
{
    // clang-format off
    EXPECT_EQ(injuryRecord({1001, 0x00015A2B, 3, 23}), bytesOf({
        0xE9, 0x03,             // 0 2 player 1001
        0x2B, 0x5A, 0x01, 0x00, // 2 4 date
        0x03,                   // 6 1 status
        0x17,                   // 7 1 body part 23
    }));
    // A negative player number is kept in two's complement, so -2 is 0xFFFE and is stored as FE
    // FF. The date starts at the odd offset 3, right after the one-byte type.
    EXPECT_EQ(transactionRecord({-2, 9, 0x00015A2B, 31, 6}), bytesOf({
        0xFE, 0xFF,             // 0 2 player -2
        0x09,                   // 2 1 type
        0x2B, 0x5A, 0x01, 0x00, // 3 4 date
        0x1F,                   // 7 1 team 31
        0x06,                   // 8 1 source
    }));
    EXPECT_EQ(gamePlayedRecord({6000, 1999, 17, 1}), bytesOf({
        0x70, 0x17, // 0 2 player 6000
        0xCF, 0x07, // 2 2 season 1999
        0x11,       // 4 1 week 17
        0x01,       // 5 1 value
    }));
    // A ranking takes four bytes even when its value would fit in one, so 255 is followed by three
    // zero bytes.
    EXPECT_EQ(rankingRecord({512, 255, 0x01020304}), bytesOf({
        0x00, 0x02,             // 0 2 player 512
        0xFF, 0x00, 0x00, 0x00, // 2 4 ranking 1
        0x04, 0x03, 0x02, 0x01, // 6 4 ranking 2
    }));
    // clang-format on

    TProTransactionRec t;
    // Here the transaction accessors get a positive player number, and every field is read back
    // from the raw bytes.
    const Bytes raw = transactionRecord({1500, 1, 0x00015A2B, 12, 1});
    std::copy(raw.begin(), raw.end(), t.raw.begin());
    EXPECT_EQ(t.player(), 1500);
    EXPECT_EQ(t.type(), 1);
    EXPECT_EQ(t.date(), 0x15A2B);
    EXPECT_EQ(t.team(), 12);
    EXPECT_EQ(t.source(), 1);
}

TEST(PlayerRecordLayout, filesStartWithAHeaderRecordOfTheirRecordSize)
{
    // With no players the file is just its 86-byte header record, which starts with the given word
    // 0x1234, and 3 extra bytes at the end.
    const Bytes players = playersFile({}, 0x1234, 3);
    ASSERT_EQ(players.size(), 86u + 3u);
    EXPECT_EQ(std::to_integer<int>(players[0]), 0x34);
    EXPECT_EQ(std::to_integer<int>(players[1]), 0x12);
    // One header record and one injury record of 8 bytes each make 16.
    EXPECT_EQ(injuryFile({{1, 2, 3, 4}}).size(), 16u);
    EXPECT_EQ(transactionFile({}).size(), 9u);
    // The 6-byte header record is followed by 5 extra bytes, less than one whole record.
    EXPECT_EQ(gamesPlayedFile({}, 5).size(), 11u);
    EXPECT_EQ(rankingFile({{1, 2, 3}}).size(), 20u);
}

} // namespace
} // namespace quil::test
