// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Throws RangeError when storing the current teams for `season` would overflow the team history.
void checkTeamHistoryRoom(int season);

} // namespace quil
