// SPDX-License-Identifier: MIT
#include "league/ProgramLoad.h"

#include "core/ProgramState.h"
#include "league/LeagueOpen.h"
#include "league/ReferenceTables.h"
#include "platform/ZipArchive.h"

namespace quil {

void InitializeProgramUnits()
{
    // Step 1, AllShare: ProgramDir is already set by the caller; the two ZIP readers; LastFindText.
    // (The day number of 1 January 1920, kept for Part 1.107, comes with that Part.)
    LeagueZip().close();
    ImportZip().close();
    program().LastFindText.clear();

    // Step 2, ProTeams and NFL (Part 1.101): reference tables, calendar, pro schedule.
    InitializeReferenceTables();

    // Step 3: the league-data units, the scoring units and the report units, then the college table.
    // --- plug-in point: league data (Part 1.103: LeagueDate, fantasy team name formats) ---
    // --- plug-in point: InitializePlayerUnit() (Part 1.121: reads the pro data files) ---
    // --- plug-in point: schedule, draft, salary, kitty and transaction units (zero-filled tables) ---
    // --- plug-in point: scoring units (F_Score, F_Stats) ---
    // --- plug-in point: report units (Part 4.101: the report catalog) ---
    // --- plug-in point: college table (Part 1.106) ---
}

} // namespace quil
