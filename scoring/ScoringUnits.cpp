// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnits.h"

#include "core/ResetInPlace.h"

namespace quil {

ScoringUnits& scoringUnits()
{
    // Never destroyed: its tables are plain memory, which the end of the process hands back at once where
    // destroying them would unmap them one by one.
    static ScoringUnits& units = *new ScoringUnits;
    return units;
}

void ResetScoringUnits()
{
    resetInPlace(scoringUnits());
}

ScoringDefinitions& scoringDefinitions()
{
    return scoringUnits().definitions;
}

ManualScoreTables& manualScores()
{
    return scoringUnits().manualScores;
}

PlayerStatsState& playerStats()
{
    return scoringUnits().playerStats;
}

StatsStore& statsStore()
{
    return scoringUnits().stats;
}

WeekPointsCache& weekPointsCache()
{
    return scoringUnits().weekPoints;
}

WeekResultsState& weekResults()
{
    return scoringUnits().weekResults;
}

PointsEngineState& pointsEngine()
{
    return scoringUnits().pointsEngine;
}

ResultsHistoryTables& resultsHistory()
{
    return scoringUnits().resultsHistory;
}

} // namespace quil
