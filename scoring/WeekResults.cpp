// SPDX-License-Identifier: MIT
#include "scoring/WeekResults.h"

namespace quil {

WeekResultsState& weekResults()
{
    static WeekResultsState state;
    return state;
}

} // namespace quil
