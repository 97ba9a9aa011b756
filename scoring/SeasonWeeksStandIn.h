// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Stand-in for the calendar's `WeeksPerSeason` until the calendar unit is merged: 21 weeks, 22 in 1993.
// A season outside 1988..2002 has no calendar and throws RangeError.
int StandInWeeksPerSeason(int season);

} // namespace quil
