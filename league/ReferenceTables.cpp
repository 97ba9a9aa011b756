// SPDX-License-Identifier: MIT
#include "league/ReferenceTables.h"

#include "league/Calendar.h"
#include "league/Positions.h"
#include "league/ProSchedule.h"
#include "league/ProTeams.h"
#include "league/WeekMatchups.h"

namespace quil {

void InitializeReferenceTables()
{
    // All four tables are emptied before any is filled, so a repeated call keeps no old entries.
    // SortPositions needs the entries BuildPositions makes.
    proTeams().reset();
    positions().reset();
    proSchedule().reset();
    weekMatchups().reset();
    LoadProSchedule();
    BuildCalendar();
    BuildPositions();
    SortPositions(true);
    BuildProTeamTable();
}

} // namespace quil
