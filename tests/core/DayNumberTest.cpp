// SPDX-License-Identifier: MIT
#include "core/DayNumber.h"
#include "core/FixedTable.h"
#include "core/Rounding.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace quil {
namespace {

// Checks three small core helpers by known values: conversions between dates and day numbers, the
// index checks and reset of a fixed table, and rounding from double to 64-bit integers. The date
// tests build their expected values with dayNumber, so the fixed numbers in the first test anchor
// the parsing and formatting tests that follow. The tests share no state.
TEST(DayNumber, countsFromFirstJanuary1600)
{
    EXPECT_EQ(dayNumber(1600, 1, 1), 0);
    EXPECT_EQ(dayNumber(1600, 12, 31), 365); // 1600 is a leap year
    EXPECT_EQ(dayNumber(1601, 1, 1), 366);
    EXPECT_EQ(dayNumber(1599, 12, 31), kNoDate);
    EXPECT_EQ(dayNumber(1999, 2, 29), kNoDate);
    // 2000 is divisible by 400 and so keeps its 29 February, unlike 1999 above; the day number
    // must convert back to the same date.
    const CivilDate c = civilDate(dayNumber(2000, 2, 29));
    EXPECT_EQ(c.year, 2000);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(dayOfWeek(dayNumber(1999, 9, 14)), 2); // a Tuesday
}

TEST(DayNumber, parsesAndFormatsByMask)
{
    struct Case
    {
        const char* text;
        const char* mask;
        int y, m, d;
    };
    // Two-digit years turn over between 19 and 20: 19 gives 2019, while 20 gives 1920.
    const Case cases[] = {
        {"09/12/99", "mm/dd/yy", 1999, 9, 12},     {"04/01/00", "mm/dd/yy", 2000, 4, 1},
        {"01/01/19", "mm/dd/yy", 2019, 1, 1},      {"01/01/20", "mm/dd/yy", 1920, 1, 1},
        {"02/29/2000", "mm/dd/yyyy", 2000, 2, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDate(c.text, c.mask), dayNumber(c.y, c.m, c.d)) << c.text;
    }
    // In turn: month 13, a day February lacks, missing leading zeros, a year longer than the mask,
    // empty text and letters. Each gives kNoDate instead of throwing.
    for (const char* bad : {"13/01/99", "02/30/99", "9/1/99", "09/01/1999", "", "ab/cd/ef"}) {
        EXPECT_EQ(parseDate(bad, "mm/dd/yy"), kNoDate) << bad;
    }
    EXPECT_EQ(formatDate(dayNumber(1999, 9, 14)), "09/14/1999");
    EXPECT_EQ(formatDate(dayNumber(2001, 1, 5), "mm/dd/yy"), "01/05/01");
    EXPECT_EQ(formatDate(kNoDate), "");
    EXPECT_EQ(formatDate(dayNumber(1999, 10, 5), "dd-nnn-yyyy"), "05-Oct-1999");
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(formatDate(dayNumber(2000, month, 1), "nnn"), months[month - 1]) << month;
    }
}

TEST(FixedTable, checksEveryIndex)
{
    FixedTable<int, 1, 64> teams;
    teams[1] = 5;
    teams[64] = 6;
    EXPECT_THROW(teams[0], RangeError);
    EXPECT_THROW(teams[65], RangeError);
    // The reset clears the slots but the index bounds, being template arguments, stay as they
    // were.
    teams.reset();
    EXPECT_EQ(teams[1], 0);
    FixedTable<int, 1990, 2000> seasons;
    EXPECT_NO_THROW(seasons[1990]);
    EXPECT_THROW(seasons[1989], RangeError);
}

TEST(Rounding, halvesGoToTheEvenNeighbourAndTruncationTowardZero)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.51), 3);
    EXPECT_EQ(truncToward0(-2.7), -2);
    EXPECT_EQ(truncToward0(2.7), 2);
}

TEST(Rounding, clampsWhatNoWholeNumberHolds)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Both functions must agree on these values, since none has a fraction to round. Doubles just
    // below 2^63 are 1024 apart, so the largest is 2^63 - 1024, which is kMax - 1023 and still
    // converts exactly; 2^63 itself is one above kMax and is clamped.
    const struct
    {
        double value;
        std::int64_t expected;
    } cases[] = {
        {6.5e23, kMax},
        {1.04e34, kMax},
        {-1.04e34, kMin},
        {9223372036854775808.0, kMax},        // 2^63
        {9223372036854774784.0, kMax - 1023}, // the largest double below 2^63
        {-9223372036854775808.0, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
        EXPECT_EQ(truncToward0(c.value), c.expected) << c.value;
    }
}

} // namespace
} // namespace quil
