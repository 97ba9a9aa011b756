// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnits.h"

#include "core/ResetInPlace.h"

namespace quil {

ScoringUnits& scoringUnits()
{
    static ScoringUnits units;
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

} // namespace quil
