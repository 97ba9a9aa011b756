// SPDX-License-Identifier: MIT
// Layouts pinned to hand-computed bytes, so that a reader and its writer cannot share one mistake.
#include "league/ProSchedule.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ProScheduleWriter.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

Bytes hex(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(GoldenBytes, memberHeaderIsVersionThenRecordSize)
{
    // clang-format off
    const Bytes expected = concat(hex({
        0x03, 0x00, 0x00, 0x00,   // 0: version 3
        0x02, 0x01, 0x00, 0x00,   // 4: record size 0x0102
    }), Bytes(32));               // 8: 32 bytes not interpreted
    // clang-format on
    EXPECT_EQ(test::MemberBuilder::withHeader(3, 0x0102).bytes(), expected);
}

TEST(GoldenBytes, leagueMemberHeaderIsFlagRecordSizeVersion)
{
    // clang-format off
    const Bytes expected = concat(hex({
        0x01, 0x00, 0x00, 0x00,   // 0: format flag 1 (current format)
        0x02, 0x0B, 0x00, 0x00,   // 4: record size 2818
        0x07, 0x00, 0x00, 0x00,   // 8: version 7
    }), Bytes(28));
    // clang-format on
    EXPECT_EQ(test::MemberBuilder::leagueHeader(1, 2818, 7).bytes(), expected);
}

TEST(GoldenBytes, proScheduleFileIsAHeaderRecordThenGames)
{
    TProGameRec g;
    g.field0 = 0x0007;
    g.date = 0x0002A1B2;
    g.attrA = 0xA1;
    g.attrB = 0xB2;
    g.home = 1;
    g.visitor = 2;
    g.homeScore = 21;
    g.visitorScore = 14;
    g.field12 = 0xBEEF;
    // clang-format off
    const Bytes expected = hex({
        0x05, 0x00,               // header 0: first field 5
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // header 2..13: not used
        0x07, 0x00,               // 0: not interpreted
        0xB2, 0xA1, 0x02, 0x00,   // 2: game date 0x0002A1B2
        0xA1,                     // 6: attribute A
        0xB2,                     // 7: attribute B
        0x01,                     // 8: home team 1
        0x02,                     // 9: visiting team 2
        0x15,                     // 10: home score 21
        0x0E,                     // 11: visiting score 14
        0xEF, 0xBE,               // 12: not interpreted
    });
    // clang-format on
    const Bytes bytes = test::writeProSchedule({g}, 5);
    EXPECT_EQ(bytes, expected);

    ProScheduleTable table;
    int count = 0;
    ASSERT_EQ(decodeProSchedule(bytes, table, count), ProScheduleStatus::Ok);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(table[1], g);
}

} // namespace
} // namespace quil
