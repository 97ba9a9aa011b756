// SPDX-License-Identifier: MIT
// Placeholder until the units' load order lands.
#include "league/ProgramLoad.h"

namespace quil {

void InitializeProgramUnits()
{
}

} // namespace quil
