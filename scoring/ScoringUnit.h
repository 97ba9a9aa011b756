// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Program load of the scoring units: their tables start empty, the scoring definitions' reset and
// member reader take their places in the league opening, and a change of season carries the
// scoring settings along.
void InitializeScoringUnit();

} // namespace quil
