// SPDX-License-Identifier: MIT
#include "scoring/WeekPoints.h"

namespace quil {

void ClearComputedPoints()
{
    weekPointsCache().ComputedSeason = 0;
}

} // namespace quil
