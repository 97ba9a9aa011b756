// SPDX-License-Identifier: MIT
#pragma once

namespace quil::bench {

// The largest league, in memory: 64 teams in 8 conferences of 8 divisions, every history table at
// capacity, 6000 players. Built once per run; later calls do nothing.
void buildCapacityLeague();

} // namespace quil::bench
