// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/ManualScores.h"
#include "scoring/PlayerStatTotals.h"
#include "scoring/PointsEngine.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

namespace quil {

// The state of every scoring unit in one object: the scoring definitions, the manual scores, the
// statistics store, the points engine, the week points, the week results, the results history and the player stat
// totals. Their accessors return references into it. It is one part of the program's state (owner/ProgramUnits.h),
// which resets it with the rest.
struct ScoringUnits
{
    ScoringDefinitions definitions;
    ManualScoreTables manualScores;
    StatsStore stats;
    WeekPointsCache weekPoints;
    WeekResultsState weekResults;
    PointsEngineState pointsEngine;
    ResultsHistoryTables resultsHistory;
    PlayerStatsState playerStats;
};

ScoringUnits& scoringUnits();
// Every scoring unit back to its state before program load.
void ResetScoringUnits();

} // namespace quil
