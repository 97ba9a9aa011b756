// SPDX-License-Identifier: MIT
#include "league/OpenFollowUp.h"

namespace quil {

void LoadReportSettingsAfterMembers()
{
    // --- plug-in point: Part 4.102 LoadReportSettings(false); UseCommissionerReports := false;
    //     LoadReportSettings(true) ---
}

void ClearResultsComputed()
{
    // --- plug-in point: Part 2.120, the stored results' computed flag := false ---
}

void RebuildAfterLeagueOpen()
{
    // --- plug-in point: Part 1.122 RebuildRosters(all teams, LeagueDate); BuildPlayerIndex(league
    //     positions); UpdatePlayerStatus(LeagueDate) ---
}

void UpdatePlayerStatusAfterOpen()
{
    // --- plug-in point: Part 1.122 UpdatePlayerStatus(LeagueDate) ---
}

} // namespace quil
