// SPDX-License-Identifier: MIT
#pragma once

namespace quil::bench {

// The generated largest league, built once per run: 64 teams in 8 conferences of 8 divisions, every
// history table at capacity, players 1000..6000 with their pro history.
void buildCapacityLeague();

} // namespace quil::bench
