// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quil {

// the season calendar.
inline constexpr int kFirstSeason = 1988;
inline constexpr int kLastSeason = 2002;
inline constexpr int kFirstLeagueYear = 1970;
inline constexpr int kLastWeekSlot = 23; // weeks 0..23 of SeasonWeekDates
inline constexpr int kFirstByeSeason = 1990;
inline constexpr int kLastByeSeason = 2000;
inline constexpr int kMaxProTeam = 31;

using SeasonWeeks = FixedTable<DayNumber, 0, kLastWeekSlot>;

struct SeasonWeek
{
    std::int16_t season = kFirstSeason;
    std::uint8_t week = 0;

    friend bool operator==(const SeasonWeek&, const SeasonWeek&) = default;
};

// The calendar unit's tables, built once at load and only read afterwards.
struct CalendarState
{
    FixedTable<DayNumber, kFirstLeagueYear, kLastSeason> LeagueYearStart;
    FixedTable<DayNumber, kFirstSeason, kLastSeason> SeasonOpenDates; // the day before the opening date
    FixedTable<std::uint8_t, kFirstSeason, kLastSeason> WeeksPerSeason;
    FixedTable<SeasonWeeks, kFirstSeason, kLastSeason> SeasonWeekDates; // first day of each week; 0 past W + 1
    // [pro team 0..31][season 1990..2000]; 0 = no bye week recorded.
    FixedTable<FixedTable<std::uint8_t, kFirstByeSeason, kLastByeSeason>, 0, kMaxProTeam> ProTeamByeWeeks;

    // DateToSeasonWeek's look-up: one packed entry per day from m_lookupFirst on.
    DayNumber lookupFirst = 0;
    std::vector<SeasonWeek> lookup;

    // Every table back to zero (before BuildCalendar).
    void reset();
};

CalendarState& calendar();

// Fills every calendar table as builds them (parsing the dates with "mm/dd/yy", epoch 1920).
void BuildCalendar();

// The season and week a date falls in: a table look-up.
SeasonWeek DateToSeasonWeek(DayNumber date);
// The Part's own scan, step by step; the reference that the look-up is tested against.
SeasonWeek DateToSeasonWeekScan(DayNumber date);

// The week of `season` in which pro team `team` has no game (0 = none recorded; 0 outside 1990..2000).
std::uint8_t ProTeamByeWeek(int team, int season);

} // namespace quil
