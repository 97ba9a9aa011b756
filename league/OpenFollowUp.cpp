// SPDX-License-Identifier: MIT
#include "league/OpenFollowUp.h"

#include "league/PlayerIndex.h"
#include "league/Rosters.h"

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
    RebuildRosters(0, 0);
    BuildPlayerIndex(false);
    UpdatePlayerStatus(0, kStatusByDate);
}

void SaveReportSettingsBeforeImport()
{
    // --- plug-in point: SaveReportSettings(true) for the league in memory ---
}

void UpdatePlayerStatusAfterOpen()
{
    UpdatePlayerStatus(0, kStatusByDate);
}

} // namespace quil
