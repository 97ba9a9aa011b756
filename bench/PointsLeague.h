// SPDX-License-Identifier: MIT
#pragma once

namespace quil::bench {

// The largest league opened as Quil99 opens it, every player number with a position and a pro team, 800
// rules with tables and conditions as the scoring system, 21 weeks of statistics of 2200 lines each,
// bye averages, decimals, rounded totals, the top-scorer and all-play options on. Built once per run.
void openPointsLeague();

} // namespace quil::bench
