// SPDX-License-Identifier: MIT
#include "league/OpenFollowUp.h"

namespace quil {

void LoadReportSettingsAfterMembers()
{
    // --- plug-in point: LoadReportSettings(false); UseCommissionerReports := false;
    //     LoadReportSettings(true) ---
}

void ClearResultsComputed()
{
    // --- plug-in point: the stored results' computed flag := false ---
}

void RebuildAfterLeagueOpen()
{
    // --- plug-in point: RebuildRosters(all teams, LeagueDate); BuildPlayerIndex(league
    //     positions); UpdatePlayerStatus(LeagueDate) ---
}

void SaveReportSettingsBeforeImport()
{
    // --- plug-in point: SaveReportSettings(true) for the league in memory ---
}

void UpdatePlayerStatusAfterOpen()
{
    // --- plug-in point: UpdatePlayerStatus(LeagueDate) ---
}

} // namespace quil
