// SPDX-License-Identifier: MIT
#pragma once

#include "league/RosterState.h"

namespace quil {

// Whether a player of `position` (0..23, RangeError outside) may join `roster`, asking where the
// position limit is reached. The position count comes from PositionCounts.
bool CheckRosterLimit(const TRosterRec& roster, int position);

} // namespace quil
