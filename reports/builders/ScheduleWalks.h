// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <vector>

namespace quil {

struct TScheduleGame;

// The games 1..count of the current schedule's week, in schedule order, whose two teams are both set.
// A team outside 1..64 is a RangeError. A week outside the schedule has no games.
std::vector<const TScheduleGame*> GamesWithBothTeams(int week);

// Whether `day` lies in the week: from its first day up to, not including, the next week's first day.
// When the next week has no first day (past the season's weeks) the window has no end.
bool DateInWeek(int season, int week, DayNumber day);

} // namespace quil
