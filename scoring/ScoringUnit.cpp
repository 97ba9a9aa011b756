// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnit.h"

#include "league/LeagueData.h"
#include "league/LoadSteps.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/WeekPoints.h"

namespace quil {
namespace {

void clearComputedPoints()
{
    weekPointsCache().ComputedSeason = 0;
}

} // namespace

void InitializeScoringUnit()
{
    ResetScoringDefinitions();
    setResetStep("scoring definitions", ResetScoringDefinitions);
    setReadStep("ZELKDATA.LSD", ReadScoringFile);
    setResetStep("manual scores", ClearManualScores);
    setReadStep("ZELKDATA.MSC", ReadManualScoresFile);
    setResetStep("computed points", clearComputedPoints);

    LeagueHooks& hooks = leagueHooks();
    hooks.storeSeasonScoring = StoreSeasonScoring;
    hooks.selectSeasonScoring = SelectSeasonScoring;
    hooks.clearComputedPoints = clearComputedPoints;
}

} // namespace quil
