// SPDX-License-Identifier: MIT
#pragma once

// The line-up window's opening and closing around its modal run: the team it starts from, the player
// status it shows, the snapshot of the history tables, and what OK keeps or Cancel puts back.

#include "league/Transactions.h"

namespace quil {

// Before the window is made: CurrentTeam outside 1..team count becomes 1.
void prepareLineupSession();
// After the window is made (its creation chose CurrentTeam): the position filter, the player status as
// of LeagueDate, the at-owner-limit flags in the scope of CurrentTeam's conference and division, and
// the player index.
void refreshLineupPlayers();
// OK: the league is noted as changed; the starter changes are sorted by date and the old ones purged.
void acceptLineupSession();
// Cancel: the history tables and their counts as they were at the opening (the next ids stay advanced).
void cancelLineupSession(const TransactionSnapshot& snapshot);

} // namespace quil
