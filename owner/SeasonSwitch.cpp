// SPDX-License-Identifier: MIT
#include "owner/SeasonSwitch.h"

#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Schedule.h"
#include "league/SeasonSwitch.h"
#include "owner/MainWindowView.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"

namespace quil {

void StoreSeason(int season)
{
    checkStoreSeason(season);
    // First: it refuses, changing nothing, when the history has no room.
    StoreSeasonResults(season);
    StoreLeagueSeason(season);
    StoreSeasonScoring(season);
    StoreSeasonSchedule(season);
}

void SelectSeason(int season)
{
    SelectLeagueSeason(season);
    ProgramState& p = program();
    BuildPlayerIndex(false);
    RebuildRostersAndStatus(p.LeagueDate);
    SelectSeasonScoring(season);
    ExtractSeasonSchedule(season);
    LoadSeasonResults(season);
    mainWindowView().showLeagueDate(p.LeagueDate);
    p.StatsSeason = static_cast<std::int16_t>(season == 1999 && p.Settings.UseLastSeason ? 1998 : season);
}

} // namespace quil
