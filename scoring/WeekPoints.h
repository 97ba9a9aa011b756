// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <cstdint>

namespace quil {

// The week-points cache flags: which weeks of `ComputedSeason` are computed. The points themselves come
// with the points engine; the flags are here already because resetting the scoring definitions clears them.
struct WeekPointsCache
{
    FixedTable<std::uint8_t, 1, 22> WeekComputed; // non-zero: computed
    std::int16_t ComputedSeason = 0;
};

WeekPointsCache& weekPointsCache();

// The computed-points season := none (opening a league).
void ClearComputedPoints();

} // namespace quil
