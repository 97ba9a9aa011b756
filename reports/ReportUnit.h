// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Program load of the report unit: the lists start empty and the work folder is made.
void InitializeReportUnit();

// Shut-down: the work folder is removed with its files.
void FinalizeReportUnit();

// The definitions of a league just opened, while definition files are not read: the 20 standard
// definitions with the opened league's positions and salary options, as the active, the commissioner's
// and the personal list; the commissioner's list not in use.
void LoadReportSettingsAtOpen();

} // namespace quil
