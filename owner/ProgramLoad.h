// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// The load phase of Quil99: every unit's initialisation, once, in the order of dependence. The caller
// sets program().ProgramDir first. Failures are message boxes through the UI port.
void InitializeProgramUnits();

} // namespace quil
