// SPDX-License-Identifier: MIT
#include "scoring/WeekPoints.h"

namespace quil {

WeekPointsCache& weekPointsCache()
{
    static WeekPointsCache cache;
    return cache;
}

void ClearComputedPoints()
{
    weekPointsCache().ComputedSeason = 0;
}

} // namespace quil
