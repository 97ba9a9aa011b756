// SPDX-License-Identifier: MIT
#include "league/Calendar.h"

#include "core/Error.h"

#include <string>

namespace quil {
namespace {

// Turns fixed league-year starts and opening dates into week tables that map any day to a season
// and week. BuildCalendar fills the shared calendar() state in dependency order: league-year
// starts, opening dates and week counts first, then the first day of each week, then a per-day
// look-up computed by DateToSeasonWeekScan. DateToSeasonWeek answers from that look-up and falls
// back to the scan while it is empty. Bye weeks are a separate table, read through ProTeamByeWeek.
constexpr int kEpoch = 1920;

// clang-format off
// League-year starts 1988..2002 ("mm/dd/yy", epoch 1920).
constexpr const char* kLeagueYearStarts[] = {
    "04/24/88", "04/23/89", "04/22/90", "04/28/91", "04/26/92", "04/25/93", "04/24/94", "04/22/95",
    "04/20/96", "04/19/97", "04/18/98", "04/17/99", "04/01/00", "04/01/01", "04/01/02",
};
// Opening dates 1988..2002.
constexpr const char* kOpeningDates[] = {
    "09/01/88", "09/01/89", "09/09/90", "09/01/91", "09/06/92", "09/05/93", "09/04/94", "09/03/95",
    "09/01/96", "08/31/97", "09/06/98", "09/12/99", "09/01/00", "09/01/01", "09/01/02",
};
// Bye weeks of pro teams 1..31 in the seasons 1996, 1997, 1998, 1999.
constexpr std::uint8_t kByeWeeks[31][4] = {
    {5, 5, 4, 13},  {5, 5, 8, 4},   {5, 5, 4, 3},   {5, 5, 4, 9},   {10, 9, 4, 8},  {4, 3, 5, 15},
    {4, 7, 5, 17},  {4, 3, 5, 7},   {10, 3, 5, 7},  {4, 3, 5, 8},   {7, 7, 7, 12},  {7, 7, 7, 6},
    {9, 7, 7, 9},   {7, 7, 9, 1},   {7, 7, 7, 5},   {6, 4, 8, 3},   {6, 10, 8, 9},  {6, 4, 8, 16},
    {6, 5, 8, 7},   {6, 4, 8, 5},   {8, 8, 9, 14},  {8, 9, 6, 4},   {8, 8, 6, 4},   {8, 8, 6, 11},
    {6, 8, 6, 6},   {3, 6, 3, 10},  {3, 6, 3, 5},   {3, 6, 5, 2},   {9, 10, 3, 3},  {3, 6, 3, 8},
    {4, 7, 5, 6},
};
// clang-format on

DayNumber parseFixed(const char* text)
{
    const DayNumber day = parseDate(text, "mm/dd/yy", kEpoch);
    require(day != kNoDate, ErrorCode::BadValue, std::string("calendar date ") + text + " does not parse");
    return day;
}

// Highest week slot in use, 22 or, for 1993, 23, which is exactly kLastWeekSlot. WeeksPerSeason
// must be filled before this is called.
int lastWeek(int season)
{
    return calendar().WeeksPerSeason[season] + 1;
}

} // namespace

void CalendarState::reset()
{
    LeagueYearStart.reset();
    SeasonOpenDates.reset();
    WeeksPerSeason.reset();
    SeasonWeekDates.reset();
    ProTeamByeWeeks.reset();
    lookupFirst = 0;
    lookup.clear();
}

void BuildCalendar()
{
    CalendarState& c = calendar();
    c.reset();
    // Years before 1988 get a plain April 1 start and no week dates.
    for (int year = kFirstLeagueYear; year < kFirstSeason; ++year) {
        c.LeagueYearStart[year] = dayNumber(year, 4, 1);
    }
    for (int s = kFirstSeason; s <= kLastSeason; ++s) {
        const auto i = static_cast<std::size_t>(s - kFirstSeason);
        c.LeagueYearStart[s] = parseFixed(kLeagueYearStarts[i]);
        c.SeasonOpenDates[s] = parseFixed(kOpeningDates[i]) - 1;
        c.WeeksPerSeason[s] = s == 1993 ? 22 : 21;
    }
    for (int s = kFirstSeason; s <= kLastSeason; ++s) {
        SeasonWeeks& weeks = c.SeasonWeekDates[s];
        weeks[0] = c.LeagueYearStart[s];
        weeks[1] = c.SeasonOpenDates[s];
        // Week 1 lasts three days, later weeks seven. For 1999 the opening date 09/12 gives week 1
        // from 09/11, week 2 from 09/14 and week 3 from 09/21.
        weeks[2] = weeks[1] + 3;
        for (int w = 3; w <= lastWeek(s); ++w) {
            // The week before the marked one lasts 14 days. In 1998 week 20 starts on January 12
            // and week 21 on January 26; from 1999 on there is no such gap.
            const bool offWeek = (s < 1999 && s != 1993 && w == 21) || (s == 1993 && w == 22);
            weeks[w] = weeks[w - 1] + 7 + (offWeek ? 7 : 0);
        }
    }
    for (int team = 1; team <= kMaxProTeam; ++team) {
        for (int s = 1996; s <= 1999; ++s) {
            c.ProTeamByeWeeks[team][s] = kByeWeeks[team - 1][s - 1996];
        }
    }

    // The look-up covers every day from the 1988 league year to the 2002 postseason start; dates outside
    // it give the scan's answers for the two ends.
    c.lookupFirst = c.LeagueYearStart[kFirstSeason];
    const DayNumber last = c.SeasonWeekDates[kLastSeason][lastWeek(kLastSeason)];
    c.lookup.resize(static_cast<std::size_t>(last - c.lookupFirst + 1));
    for (DayNumber d = c.lookupFirst; d <= last; ++d) {
        // The scan reads the week tables and never the look-up, so it can fill the look-up while
        // that is still incomplete.
        c.lookup[static_cast<std::size_t>(d - c.lookupFirst)] = DateToSeasonWeekScan(d);
    }
}

SeasonWeek DateToSeasonWeekScan(DayNumber date)
{
    const CalendarState& c = calendar();
    int season = kLastSeason;
    // Stops at 1988 even for earlier dates, which then run down to week 0 below.
    while (season > kFirstSeason && date < c.LeagueYearStart[season]) {
        --season;
    }
    int week = lastWeek(season);
    // Days after the last week's start stay in that week until the next league year: March 1, 1999
    // is week 22 of 1998.
    while (week > 0 && date < c.SeasonWeekDates[season][week]) {
        --week;
    }
    return {static_cast<std::int16_t>(season), static_cast<std::uint8_t>(week)};
}

SeasonWeek DateToSeasonWeek(DayNumber date)
{
    const CalendarState& c = calendar();
    if (c.lookup.empty()) {
        return DateToSeasonWeekScan(date);
    }
    if (date < c.lookupFirst) {
        return {static_cast<std::int16_t>(kFirstSeason), 0};
    }
    // The check above keeps this difference from going negative, which the unsigned cast would
    // turn into a huge offset.
    const auto offset = static_cast<std::size_t>(date - c.lookupFirst);
    if (offset >= c.lookup.size()) {
        return c.lookup.back();
    }
    return c.lookup[offset];
}

std::uint8_t ProTeamByeWeek(int team, int season)
{
    // The season is checked but the team is not: callers pass 0..31. Seasons without data, such as
    // 1995, give 0.
    if (season < kFirstByeSeason || season > kLastByeSeason) {
        return 0;
    }
    return calendar().ProTeamByeWeeks[team][season];
}

} // namespace quil
