// SPDX-License-Identifier: MIT
#include "league/OpenFollowUp.h"

#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/Rosters.h"

namespace quil {

// Carries out the follow-up work around a league opening by passing it on to the roster, index and
// status functions. Report settings go through optional hooks, and an unset hook is passed over.
void LoadReportSettingsAfterMembers()
{
    if (leagueHooks().loadReportSettings) {
        leagueHooks().loadReportSettings();
    }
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
    if (leagueHooks().saveReportSettings) {
        leagueHooks().saveReportSettings();
    }
}

// Rosters and the player index stay untouched here.
void UpdatePlayerStatusAfterOpen()
{
    UpdatePlayerStatus(0, kStatusByDate);
}

} // namespace quil
