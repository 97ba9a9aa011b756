// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Hooks of the league opening that later Parts fill. Each is a named function called at its
// place in OpenLeague; today they do nothing.

// Step 6.3: LoadReportSettings(false), the use-commissioner's-reports switch off, LoadReportSettings(true)
//.
void LoadReportSettingsAfterMembers();

// Step 6.5: clear the flag that the stored results are computed.
void ClearResultsComputed();

// Step 6.6 (and step 4 after a conversion): RebuildRosters for all teams as of the league date,
// BuildPlayerIndex with the league's positions, UpdatePlayerStatus as of LeagueDate.
void RebuildAfterLeagueOpen();

// The weekly archive import, before it opens another league over the one in memory: SaveReportSettings(true),
// writing only the personal report archive of the league in memory.
void SaveReportSettingsBeforeImport();

// OpenLeagueFile's follow-up on success: UpdatePlayerStatus as of LeagueDate.
void UpdatePlayerStatusAfterOpen();

} // namespace quil
