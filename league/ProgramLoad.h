// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>

namespace quil {

// The load phase of Quil99: every unit's initialisation, once, in the order of
// dependence. The caller sets program().ProgramDir first. Failures are message boxes through the UI port.
// Units built on top of the league (scoring, reports) pass their initialisations, which run in the
// program's order between the league-data units and the college table.
void InitializeProgramUnits(std::initializer_list<void (*)()> upperUnits = {});

} // namespace quil
