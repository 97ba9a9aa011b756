// SPDX-License-Identifier: MIT
#include "league/LeagueUnits.h"

#include "core/ResetInPlace.h"

namespace quil {

LeagueUnits& leagueUnits()
{
    // Never destroyed: its tables are plain memory, which the end of the process hands back at once where
    // destroying them would unmap them one by one.
    static LeagueUnits& units = *new LeagueUnits;
    return units;
}

void ResetLeagueUnits()
{
    resetInPlace(leagueUnits());
}

ProgramState& program()
{
    return leagueUnits().program;
}

CalendarState& calendar()
{
    return leagueUnits().calendar;
}

ProTeamsState& proTeams()
{
    return leagueUnits().proTeams;
}

PositionsState& positions()
{
    return leagueUnits().positions;
}

ProScheduleState& proSchedule()
{
    return leagueUnits().proSchedule;
}

PlayerUnitState& players()
{
    return leagueUnits().players;
}

CollegeState& colleges()
{
    return leagueUnits().colleges;
}

LeagueData& league()
{
    return leagueUnits().league;
}

ScheduleData& schedule()
{
    return leagueUnits().schedule;
}

WeekMatchupsState& weekMatchups()
{
    return leagueUnits().weekMatchups;
}

DraftData& draft()
{
    return leagueUnits().draft;
}

TransactionTables& transactions()
{
    return leagueUnits().transactions;
}

KittyTables& kitty()
{
    return leagueUnits().kitty;
}

SalaryTables& salaries()
{
    return leagueUnits().salaries;
}

ManualPlayerTables& manualPlayers()
{
    return leagueUnits().manualPlayers;
}

RosterState& rosterState()
{
    return leagueUnits().rosters;
}

} // namespace quil
