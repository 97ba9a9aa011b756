// SPDX-License-Identifier: MIT
#include "league/ProgramLoad.h"

#include "core/ProgramState.h"
#include "league/Colleges.h"
#include "league/LeagueData.h"
#include "league/LeagueOpen.h"
#include "league/PlayerTables.h"
#include "league/ReferenceTables.h"
#include "league/Rosters.h"
#include "platform/ZipArchive.h"

namespace quil {

void InitializeProgramUnits(std::initializer_list<void (*)()> upperUnits)
{
    // Step 1, AllShare: ProgramDir is already set by the caller; the two ZIP readers; LastFindText.
    LeagueZip().close();
    ImportZip().close();
    program().LastFindText.clear();

    // Step 2, ProTeams and NFL: reference tables, calendar, pro schedule.
    InitializeReferenceTables();

    // Step 3: the league-data units, the scoring units and the report units, then the college table.
    InitializePlayerUnit();
    InitializeLeagueUnit();
    InitializeRosterUnit();
    for (void (*initialize)() : upperUnits) {
        initialize();
    }
    InitializeCollegeUnit();
}

} // namespace quil
