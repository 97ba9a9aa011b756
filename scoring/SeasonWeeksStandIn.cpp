// SPDX-License-Identifier: MIT
#include "scoring/SeasonWeeksStandIn.h"

#include "core/Error.h"

#include <string>

namespace quil {

// Rejects an unsupported season before choosing a length, so a year such as 2003 never silently
// gets 21 weeks.
int StandInWeeksPerSeason(int season)
{
    if (season < 1988 || season > 2002) {
        throw RangeError("season " + std::to_string(season) + " outside 1988..2002");
    }
    return season == 1993 ? 22 : 21;
}

} // namespace quil
