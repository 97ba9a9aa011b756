// SPDX-License-Identifier: MIT
#pragma once

// The standings: each team's record from the first fantasy week up to a week, and their order by the
// season's tie-break criteria.

namespace quil {

// Fills `StandingsTotals` (slot t := team t) from the stored game scores and week scores of the first
// fantasy week up to `week`, the top-scorer and all-play options and the manual standings.
void AccumulateStandings(int week);

// Puts `StandingsTotals` in standings order (slot 1 the leader), finding each team's record by its team.
void OrderStandings();

} // namespace quil
