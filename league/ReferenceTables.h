// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// load-time work, in the program's order: the pro-team, position and pro schedule tables
// (zeroed), NFLSCHED.Z99 read; then the calendar, the positions (sorted by id) and the pro teams.
void InitializeReferenceTables();

} // namespace quil
