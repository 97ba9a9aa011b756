// SPDX-License-Identifier: MIT
#pragma once

#include "league/Calendar.h"
#include "league/Colleges.h"
#include "league/DraftHistory.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProSchedule.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Salaries.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "league/WeekMatchups.h"

namespace quil {

// The state of every league-level unit in one object, its caches and indexes included: the program's
// calendar position and open league, the reference tables, the players and colleges, the league's
// records and history, the rosters. The units' accessors (program(), calendar(), league(),
// transactions(), rosterState(), ...) return references into it. It is one part of the program's state
// (owner/ProgramUnits.h), which resets it with the rest.
struct LeagueUnits
{
    ProgramState program;
    CalendarState calendar;
    ProTeamsState proTeams;
    PositionsState positions;
    ProScheduleState proSchedule;
    PlayerUnitState players;
    CollegeState colleges;
    LeagueData league;
    ScheduleData schedule;
    WeekMatchupsState weekMatchups;
    DraftData draft;
    TransactionTables transactions;
    KittyTables kitty;
    SalaryTables salaries;
    ManualPlayerTables manualPlayers;
    RosterState rosters;
};

LeagueUnits& leagueUnits();
// Every league-level unit back to its state before program load.
void ResetLeagueUnits();

} // namespace quil
