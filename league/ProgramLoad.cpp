// SPDX-License-Identifier: MIT
#include "league/ProgramLoad.h"

#include "core/ProgramState.h"
#include "league/Colleges.h"
#include "league/LeagueOpen.h"
#include "league/PlayerTables.h"
#include "league/ReferenceTables.h"
#include "platform/ZipArchive.h"

namespace quil {

void InitializeProgramUnits()
{
    // Step 1, AllShare: ProgramDir is already set by the caller; the two ZIP readers; LastFindText.
    LeagueZip().close();
    ImportZip().close();
    program().LastFindText.clear();

    // Step 2, ProTeams and NFL: reference tables, calendar, pro schedule.
    InitializeReferenceTables();

    // Step 3: the league-data units, the scoring units and the report units, then the college table.
    // --- plug-in point: league data ---
    InitializePlayerUnit();
    // --- plug-in point: schedule, draft, salary, kitty and transaction units (zero-filled tables) ---
    // --- plug-in point: scoring units (F_Score, F_Stats) ---
    // --- plug-in point: report units ---
    InitializeCollegeUnit();
}

} // namespace quil
