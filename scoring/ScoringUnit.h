// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Program load of the scoring units: their tables start empty.
void InitializeScoringUnit();

} // namespace quil
