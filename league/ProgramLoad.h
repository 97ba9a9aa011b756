// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Placeholder until the units' load order lands: every unit's initialisation, once, before any window.
void InitializeProgramUnits();

} // namespace quil
