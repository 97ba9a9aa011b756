// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Part 1.101's load-time work, in the Part's order: the pro-team, position and pro schedule tables
// (zeroed), NFLSCHED.Z99 read; then the calendar, the positions (sorted by id) and the pro teams.
void InitializeReferenceTables();

} // namespace quil
