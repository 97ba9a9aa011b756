// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnit.h"

#include "league/LeagueData.h"
#include "league/LoadSteps.h"
#include "league/OwnerArchiveImport.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

namespace quil {
namespace {

// The weekly archive import writes edited statistics before new files replace them.
void saveEditedStats()
{
    StatsStore& s = statsStore();
    if (s.StatsChanged) {
        SaveSeasonStats(s.LoadedStatsSeason, false);
        s.StatsChanged = false;
    }
}

void reloadLoadedStats()
{
    if (statsStore().LoadedStatsSeason != 0) {
        ReloadSeasonStats(statsStore().LoadedStatsSeason);
    }
}

} // namespace

void InitializeScoringUnit()
{
    ResetScoringDefinitions();
    setResetStep("scoring definitions", ResetScoringDefinitions);
    setReadStep("ZELKDATA.LSD", ReadScoringFile);
    setResetStep("manual scores", ClearManualScores);
    setReadStep("ZELKDATA.MSC", ReadManualScoresFile);
    setResetStep("computed points", ResetComputedSeason);

    LeagueHooks& hooks = leagueHooks();
    hooks.storeSeasonScoring = StoreSeasonScoring;
    hooks.selectSeasonScoring = SelectSeasonScoring;
    hooks.clearComputedPoints = ResetComputedSeason;

    OwnerImportHooks& import = ownerImportHooks();
    import.saveEditedStats = saveEditedStats;
    import.reloadSeasonStats = ReloadSeasonStats;
    import.reloadLoadedStats = reloadLoadedStats;
}

} // namespace quil
