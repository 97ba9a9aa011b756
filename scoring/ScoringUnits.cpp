// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnits.h"

#include <memory>

namespace quil {

ScoringUnits& scoringUnits()
{
    static ScoringUnits units;
    return units;
}

void ResetScoringUnits()
{
    ScoringUnits& units = scoringUnits();
    std::destroy_at(&units);
    std::construct_at(&units);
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
