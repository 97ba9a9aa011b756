// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Program load of the report unit: the lists start empty and the work folder is made.
void InitializeReportUnit();

// Back to the state before program load: the report state as new, the work folder removed with its files.
void ResetReportUnit();

// Shut-down: the work folder is removed with its files.
void FinalizeReportUnit();

} // namespace quil
