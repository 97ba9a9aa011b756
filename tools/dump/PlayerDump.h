// SPDX-License-Identifier: MIT
#pragma once

#include "tools/JsonWriter.h"

namespace quil::tools {

// Writes the player unit's and the college unit's tables as keys of the current JSON object:
// PlayerData, PlayerFantasy, Injuries, ProTransactions, GamesPlayed, PlayedFlags, InjuryStatusNames,
// BodyParts and Colleges. Empty player slots and all-zero league views are left out.
void dumpPlayerTables(JsonWriter& w);

} // namespace quil::tools
