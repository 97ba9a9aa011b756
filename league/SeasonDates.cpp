// SPDX-License-Identifier: MIT
#include "league/SeasonDates.h"

#include "core/Error.h"

#include <array>
#include <string>

namespace quil::season_dates {
namespace {

// The year is left out because both dates fall in the calendar year that names the season.
struct MonthDay
{
    int month;
    int day;
};

// League-year starts and opening dates of 1988..2002.
constexpr std::array<MonthDay, 15> kYearStart = {{{4, 24},
                                                  {4, 23},
                                                  {4, 22},
                                                  {4, 28},
                                                  {4, 26},
                                                  {4, 25},
                                                  {4, 24},
                                                  {4, 22},
                                                  {4, 20},
                                                  {4, 19},
                                                  {4, 18},
                                                  {4, 17},
                                                  {4, 1},
                                                  {4, 1},
                                                  {4, 1}}};
// Entry 0 is 1988, so 1993 is entry 5, September 5. Both tables must cover every season up to
// kLastSeason; a row left out of the initializer would become month 0, day 0.
constexpr std::array<MonthDay, 15> kOpening = {{{9, 1},
                                                {9, 1},
                                                {9, 9},
                                                {9, 1},
                                                {9, 6},
                                                {9, 5},
                                                {9, 4},
                                                {9, 3},
                                                {9, 1},
                                                {8, 31},
                                                {9, 6},
                                                {9, 12},
                                                {9, 1},
                                                {9, 1},
                                                {9, 1}}};

std::size_t seasonSlot(int season)
{
    if (season < kFirstSeason || season > kLastSeason) {
        throw RangeError("season " + std::to_string(season) + " outside 1988..2002");
    }
    return static_cast<std::size_t>(season - kFirstSeason);
}

} // namespace

int weeksPerSeason(int season)
{
    // Called only for its range check; the slot is not used.
    seasonSlot(season);
    return season == 1993 ? 22 : 21;
}

DayNumber leagueYearStart(int season)
{
    const MonthDay md = kYearStart[seasonSlot(season)];
    return dayNumber(season, md.month, md.day);
}

DayNumber openingDate(int season)
{
    const MonthDay md = kOpening[seasonSlot(season)];
    return dayNumber(season, md.month, md.day);
}

// Counts forward from the opening date. In 1990 the opening is September 9, so week 1 starts on
// September 8, week 2 on September 11 and week 3 on September 18.
DayNumber seasonWeekStart(int season, int week)
{
    const int w = weeksPerSeason(season);
    if (week < 0 || week > 23) {
        throw RangeError("week " + std::to_string(week) + " outside 0..23");
    }
    // Week 0 has its own table and does not depend on the opening date.
    if (week == 0) {
        return leagueYearStart(season);
    }
    // With 21 weeks, week 22 still gets a date and week 23 gives 0; in 1993 week 23 has a date as
    // well.
    if (week > w + 1) {
        return 0;
    }
    // Week 1 starts the day before the opening game, week 2 three days later, then a week apart, with an
    // off week before the final game in the older seasons.
    DayNumber day = openingDate(season) - 1;
    for (int k = 2; k <= week; ++k) {
        if (k == 2) {
            day += 3;
            continue;
        }
        day += 7;
        // The off week falls before week W, 21 or, in 1993, 22. The extra seven days stay in
        // `day`, so week W + 1 moves too. For 1990 week 20 starts on January 15 and week 21 on
        // January 29; from 1999 on the step is seven days.
        if ((season < 1999 && season != 1993 && k == 21) || (season == 1993 && k == 22)) {
            day += 7;
        }
    }
    return day;
}

} // namespace quil::season_dates
