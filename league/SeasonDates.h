// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

namespace quil {

// The few calendar facts the league header, season and schedule code needs, computed on their own.
// Seasons 1988..2002; anything else throws RangeError.
namespace season_dates {

inline constexpr int kFirstSeason = 1988;
inline constexpr int kLastSeason = 2002;

// Regular weeks W of a season: 21, 22 in 1993.
int weeksPerSeason(int season);
// First day of the league year (week 0).
DayNumber leagueYearStart(int season);
// The day of the season's first game.
DayNumber openingDate(int season);
// First day of week 0..W + 1; 0 for the weeks past W + 1 up to 23.
DayNumber seasonWeekStart(int season, int week);

} // namespace season_dates
} // namespace quil
