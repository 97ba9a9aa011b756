// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/StatsRecords.h"

namespace quil::test {

// Statistics and players written straight into the loaded tables, for the points engine's and the
// reports' tests.

// The player's position (PlayerData and the counted one) and pro team.
void setStatsPlayer(int player, int position, int proTeam);
// Appends an individual entry to the week of the loaded season.
void addStatsEntry(int week, int player, int kind, int value, int a = 0, int b = 0, int c = 0);
// The pro team's record of the week in the loaded season.
TTeamWeekStats& teamWeekRecord(int week, int proTeam);
// Appends a scoring play to a team-week record.
void addScoringPlay(TTeamWeekStats& record, int type, int pointsAfter, int length);
// Appends a manual score of a player (or of fantasy team t as -t).
void addPlayerManualScore(int season, int week, int player, float points);

} // namespace quil::test
