// SPDX-License-Identifier: MIT
// Changing the current season: the working copies go back into their season's history and come out of it.
#include "core/Error.h"
#include "core/MainWindowPort.h"
#include "core/ProgramState.h"
#include "league/Calendar.h"
#include "league/FantasyTeams.h"
#include "league/LeagueData.h"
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

template <typename F, typename... Args> void callHook(const F& hook, Args... args)
{
    if (hook) {
        hook(args...);
    }
}

} // namespace

void StoreSeason(int season)
{
    // Every check first: a refused season change alters nothing.
    requireFanSeason(season);
    checkTeamHistoryRoom(season);
    checkScheduleRoom(season);

    LeagueData& L = league();
    const LeagueHooks& hooks = leagueHooks();
    callHook(hooks.storeSeasonResults, season);
    L.FanSeasons[season] = L.CurrentFanSeason;
    StoreTeamHistory(season);
    callHook(hooks.storeSeasonScoring, season);
    StoreSeasonSchedule(season);
}

void SelectSeason(int season)
{
    requireFanSeason(season);
    LeagueData& L = league();
    ProgramState& p = program();
    const LeagueHooks& hooks = leagueHooks();

    L.CurrentFanSeason = L.FanSeasons[season];
    // A week past the season's postseason (week 23 of 1993 into another season) takes the last week
    // there is, so the date is a real one.
    p.CurrentWeek = static_cast<std::uint8_t>(std::min<int>(p.CurrentWeek, calendar().WeeksPerSeason[season] + 1));
    p.LeagueDate = calendar().SeasonWeekDates[season][p.CurrentWeek];
    // The season's team identities first: player status counts owners by conference and division.
    RestoreTeamHistory(season);
    callHook(hooks.buildPlayerIndex);
    callHook(hooks.rebuildRosters);
    callHook(hooks.updatePlayerStatus, p.LeagueDate);
    callHook(hooks.selectSeasonScoring, season);
    ExtractSeasonSchedule(season);
    callHook(hooks.loadSeasonResults, season);
    mainWindowPort().showLeagueDate(p.LeagueDate);
    p.StatsSeason = static_cast<std::int16_t>(season == 1999 && p.Settings.UseLastSeason ? 1998 : season);
}

} // namespace quil
