// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <vector>

namespace quil {

struct TScheduleGame;

// The games 1..count of the current schedule's week, in schedule order, whose two teams are both set.
// A team outside 1..64 is a RangeError. A week outside the schedule has no games.
std::vector<const TScheduleGame*> GamesWithBothTeams(int week);

// The games 1..count of the current schedule's week, in schedule order, with at least one team set; every
// team set is checked as above.
std::vector<const TScheduleGame*> GamesWithAnyTeam(int week);

// The fantasy weeks of the current season up to `last`: from week 0 when the league reports its preseason
// week (the report option of the season settings), else from week 1.
std::vector<int> SeasonWeeksUpTo(int last);

// Whether `day` lies in the week: from its first day up to, not including, the next week's first day.
// When the next week has no first day (past the season's weeks) the window has no end.
bool DateInWeek(int season, int week, DayNumber day);

} // namespace quil
