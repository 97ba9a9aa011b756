// SPDX-License-Identifier: MIT
#include "owner/ProgramLoad.h"

#include "league/Colleges.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/ReferenceTables.h"
#include "owner/LeagueOpen.h"
#include "platform/ZipArchive.h"
#include "scoring/ScoringUnit.h"

namespace quil {

void InitializeProgramUnits()
{
    // Step 1, AllShare: ProgramDir is already set by the caller; the two ZIP readers; LastFindText.
    LeagueZip().close();
    ImportZip().close();
    program().LastFindText.clear();

    // Step 2, ProTeams and NFL: reference tables, calendar, pro schedule.
    InitializeReferenceTables();

    // Step 3: the league-data units, the scoring units (the report units join them here), then the
    // college table.
    InitializePlayerUnit();
    InitializeLeagueUnit();
    InitializeScoringUnit();
    InitializeCollegeUnit();
}

} // namespace quil
