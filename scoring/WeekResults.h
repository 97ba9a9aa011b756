// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// State of the week results. `ScoresCurrent`: the current week's results were computed since the league
// was opened or the scoring definitions were read.
struct WeekResultsState
{
    bool ScoresCurrent = false;
};

WeekResultsState& weekResults();

} // namespace quil
