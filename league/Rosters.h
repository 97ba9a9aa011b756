// SPDX-License-Identifier: MIT
#pragma once

// Rosters, player status and owner counts, replayed from the history tables up to a date.

#include "core/DayNumber.h"
#include "league/RosterState.h"

#include <cstdint>

namespace quil {

inline constexpr int kStatusByDate = 255; // UpdatePlayerStatus: the first argument is a day number

// Rebuilds the roster of `team` (1..64), or of every team of the date's season (0), as of `asOf`
// (0: LeagueDate). One pass replays the history for every team at once; the rejected flags of every
// transaction and trade row are recomputed as of `asOf`. A date in a season without settings (or
// before the first season's roster start) gives empty rosters. RangeError for a team outside 0..64.
// The last pass is reused while its date, the current season and the revisions of the tables it reads
// are unchanged: single-team rebuilds in a loop cost one pass.
void RebuildRosters(int team, DayNumber asOf);

// RebuildRosters(0, asOf) and UpdatePlayerStatus(asOf, kStatusByDate) together, with one pass over the
// history for both (the week and date commands).
void RebuildRostersAndStatus(DayNumber asOf);

// Pro team, health and body part of every player, and the owner counters, as of a date. With
// `week` kStatusByDate the first argument is a day number (0: LeagueDate); otherwise it is a season
// and the date is the first day of that week (RangeError when the calendar has no such week).
void UpdatePlayerStatus(int dateOrSeason, int week);

// Owners of `player` within the ownership scope of `team` (0 counts 0 in the conference and division
// scopes). RangeError for a player outside 0..6000 or a team outside 0..64.
int PlayerOwnerCount(int player, int team);
// Sets the at-owner-limit flag of every player whose owner count in the scope of that conference and
// division reaches the season's owner limit, and clears it for every other player.
void FlagPlayersAtOwnerLimit(int conference, int division);
// The last team within the scope whose roster holds a flagged player; 0 for an unflagged one.
int FindRosterOfPlayer(int player, int conference, int division);
// The slot (1..count) of the player on the team's roster, 0 when absent.
int FindRosterSlot(int player, int team);

// Zero-fills Rosters and the manual- and changed-player tables (a new league).
void ClearRosterTables();
// Zero-fills the replayed status fields of every player (pro team, health, body part, counters, flag).
void ClearPlayerStatus();

} // namespace quil
