// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Program load of the report unit: the lists start empty and the work folder is made.
void InitializeReportUnit();

// Shut-down: the work folder is removed with its files.
void FinalizeReportUnit();

} // namespace quil
