// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

namespace quil {

// The state of every scoring unit in one object: the scoring definitions, the manual scores, the
// statistics store, the week points and the week results. Their accessors return references into it.
// It is one part of the program's state (owner/ProgramUnits.h), which resets it with the rest.
struct ScoringUnits
{
    ScoringDefinitions definitions;
    ManualScoreTables manualScores;
    StatsStore stats;
    WeekPointsCache weekPoints;
    WeekResultsState weekResults;
};

ScoringUnits& scoringUnits();
// Every scoring unit back to its state before program load.
void ResetScoringUnits();

} // namespace quil
