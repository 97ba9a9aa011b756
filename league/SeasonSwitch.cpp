// SPDX-License-Identifier: MIT
// The league's own steps of a season change: the working copies go back into their season's history and
// come out of it.
#include "league/SeasonSwitch.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/FantasyTeams.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"

#include <algorithm>
#include <string>

namespace quil {
namespace {

void requireFanSeason(int season)
{
    if (season < kFirstFanSeason || season > kLastFanSeason) {
        throw RangeError("season " + std::to_string(season) + " outside 1990..2000");
    }
}

} // namespace

void checkStoreSeason(int season)
{
    requireFanSeason(season);
    checkTeamHistoryRoom(season);
    checkScheduleRoom(season);
}

void StoreLeagueSeason(int season)
{
    league().Revision = newRevision();
    requireFanSeason(season);
    LeagueData& L = league();
    L.FanSeasons[season] = L.CurrentFanSeason;
    StoreTeamHistory(season);
}

void SelectLeagueSeason(int season)
{
    requireFanSeason(season);
    LeagueData& L = league();
    ProgramState& p = program();
    // The revision moves only when the working copies change: selecting the season that is already
    // selected (as every opening of a league does) keeps what was replayed for it.
    const TFanSeason settingsBefore = L.CurrentFanSeason;
    L.CurrentFanSeason = L.FanSeasons[season];
    // A week past the season's postseason (week 23 of 1993 into another season) takes the last week
    // there is, so the date is a real one.
    p.CurrentWeek = static_cast<std::uint8_t>(std::min<int>(p.CurrentWeek, calendar().WeeksPerSeason[season] + 1));
    p.LeagueDate = calendar().SeasonWeekDates[season][p.CurrentWeek];
    // The season's team identities first: player status counts owners by conference and division.
    bool teamsChanged = false;
    try {
        teamsChanged = RestoreTeamHistory(season);
    } catch (...) {
        L.Revision = newRevision();
        throw;
    }
    if (teamsChanged || !(L.CurrentFanSeason == settingsBefore)) {
        L.Revision = newRevision();
    }
}

} // namespace quil
