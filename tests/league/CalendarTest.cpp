// SPDX-License-Identifier: MIT
#include "league/Calendar.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Checks the league calendar's tables and its date lookup against fixed dates. The fixture builds
// the calendar before each test; the tests then read the week starts directly, map dates to a
// season and week on both sides of the boundaries, and compare the lookup with a plain scan day by
// day. Bye weeks are checked on their own, including the seasons and team numbers at the edge of
// their table.
DayNumber d(int y, int m, int day)
{
    return dayNumber(y, m, day);
}

class CalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Building must come before calendar() is read. Doing it for each test keeps the tests
        // independent of their order.
        BuildCalendar();
    }
};

TEST_F(CalendarTest, buildsTheWeekStartsAsThePartDoes)
{
    const CalendarState& c = calendar();
    EXPECT_EQ(c.LeagueYearStart[1970], d(1970, 4, 1));
    EXPECT_EQ(c.LeagueYearStart[1987], d(1987, 4, 1));
    EXPECT_EQ(c.LeagueYearStart[1991], d(1991, 4, 28));
    EXPECT_EQ(c.LeagueYearStart[2000], d(2000, 4, 1));
    EXPECT_EQ(c.SeasonOpenDates[1999], d(1999, 9, 11)); // the day before the opening date
    EXPECT_EQ(c.SeasonOpenDates[1997], d(1997, 8, 30));
    // The week count W differs by season and sets where a row ends: entries run from 0 to W + 1,
    // so 1993 fills up to 23 and 1999 up to 22.
    EXPECT_EQ(c.WeeksPerSeason[1993], 22);
    EXPECT_EQ(c.WeeksPerSeason[1999], 21);

    const SeasonWeeks& w1999 = c.SeasonWeekDates[1999];
    // Entry 0 is the start of the league year and entry 1 the season's opening, a Saturday here.
    // Week 1 thus lasts three days, until the Tuesday in entry 2; from there the steps are seven
    // days.
    EXPECT_EQ(w1999[0], d(1999, 4, 17));
    EXPECT_EQ(w1999[1], d(1999, 9, 11));
    EXPECT_EQ(w1999[2], d(1999, 9, 14));
    for (int w = 3; w <= 22; ++w) {
        EXPECT_EQ(w1999[w] - w1999[w - 1], 7) << "week " << w;
        EXPECT_EQ(dayOfWeek(w1999[w]), 2) << "week " << w; // a Tuesday
    }
    EXPECT_EQ(w1999[22], d(2000, 2, 1));
    EXPECT_EQ(w1999[23], 0); // past W + 1

    const SeasonWeeks& w1998 = c.SeasonWeekDates[1998];
    EXPECT_EQ(w1998[20], d(1999, 1, 12));
    EXPECT_EQ(w1998[21], d(1999, 1, 26)); // 14 days after week 20
    EXPECT_EQ(w1998[22], d(1999, 2, 2));
    EXPECT_EQ(w1998[23], 0);

    const SeasonWeeks& w1993 = c.SeasonWeekDates[1993];
    EXPECT_EQ(w1993[21], d(1994, 1, 18));
    EXPECT_EQ(w1993[22], d(1994, 2, 1)); // 14 days after week 21
    EXPECT_EQ(w1993[23], d(1994, 2, 8)); // the postseason

    const SeasonWeeks& w2002 = c.SeasonWeekDates[2002];
    EXPECT_EQ(w2002[21] + 7, w2002[22]); // no off week from 1999 on
}

TEST_F(CalendarTest, mapsDatesToSeasonAndWeekOnEveryBoundary)
{
    // Most rows come in pairs, the last day of one week and the first of the next. Dates before
    // 1988 give 1988 week 0, and dates past the last season stay in 2002 week 22.
    struct Case
    {
        DayNumber date;
        int season;
        int week;
    };
    // clang-format off
    const Case cases[] = {
        {d(1988, 3, 1), 1988, 0},    {d(1970, 6, 1), 1988, 0},    {d(1600, 1, 1), 1988, 0},
        {d(1988, 4, 24), 1988, 0},   {d(1988, 8, 30), 1988, 0},   {d(1988, 8, 31), 1988, 1},
        {d(1999, 4, 16), 1998, 22},  {d(1999, 4, 17), 1999, 0},
        {d(1999, 9, 10), 1999, 0},   {d(1999, 9, 11), 1999, 1},   {d(1999, 9, 13), 1999, 1},
        {d(1999, 9, 14), 1999, 2},   {d(1999, 9, 20), 1999, 2},   {d(1999, 9, 21), 1999, 3},
        {d(2000, 1, 31), 1999, 21},  {d(2000, 2, 1), 1999, 22},   {d(2000, 3, 31), 1999, 22},
        {d(2000, 4, 1), 2000, 0},
        // The 1998 off week: week 20 lasts 14 days.
        {d(1999, 1, 11), 1998, 19},  {d(1999, 1, 12), 1998, 20},  {d(1999, 1, 25), 1998, 20},
        {d(1999, 1, 26), 1998, 21},  {d(1999, 2, 1), 1998, 21},   {d(1999, 2, 2), 1998, 22},
        // 1993: 22 weeks, the off week before week 22, the postseason is week 23.
        {d(1994, 1, 17), 1993, 20},  {d(1994, 1, 18), 1993, 21},  {d(1994, 1, 31), 1993, 21},
        {d(1994, 2, 1), 1993, 22},   {d(1994, 2, 7), 1993, 22},   {d(1994, 2, 8), 1993, 23},
        {d(1994, 4, 23), 1993, 23},  {d(1994, 4, 24), 1994, 0},
        // The last season and past it.
        {d(2003, 1, 20), 2002, 21},  {d(2003, 1, 21), 2002, 22},  {d(2010, 1, 1), 2002, 22},
    };
    // clang-format on
    for (const Case& c : cases) {
        const SeasonWeek sw = DateToSeasonWeek(c.date);
        EXPECT_EQ(sw.season, c.season) << formatDate(c.date);
        EXPECT_EQ(sw.week, c.week) << formatDate(c.date);
    }
}

TEST_F(CalendarTest, lookUpAgreesWithThePartsScanOnEveryDay)
{
    // The range starts before the first season and ends after the last, so both ends are compared
    // too. ASSERT stops at the first day that differs instead of reporting thousands.
    for (DayNumber day = d(1987, 1, 1); day <= d(2004, 1, 1); ++day) {
        ASSERT_EQ(DateToSeasonWeek(day), DateToSeasonWeekScan(day)) << formatDate(day);
    }
}

TEST_F(CalendarTest, byeWeeksHoldOnly1996To1999)
{
    EXPECT_EQ(ProTeamByeWeek(1, 1999), 13);
    EXPECT_EQ(ProTeamByeWeek(14, 1999), 1);
    EXPECT_EQ(ProTeamByeWeek(31, 1996), 4);
    EXPECT_EQ(ProTeamByeWeek(5, 1996), 10);
    EXPECT_EQ(ProTeamByeWeek(17, 1997), 10);
    EXPECT_EQ(ProTeamByeWeek(1, 1995), 0);
    EXPECT_EQ(ProTeamByeWeek(1, 2000), 0);
    // Team 0 is accepted and has no bye week, while 32, one past the highest team used above, is
    // refused with an exception.
    EXPECT_EQ(ProTeamByeWeek(0, 1999), 0);
    EXPECT_EQ(ProTeamByeWeek(1, 1989), 0); // outside the table: none
    EXPECT_THROW(ProTeamByeWeek(32, 1999), RangeError);
}

} // namespace
} // namespace quil
