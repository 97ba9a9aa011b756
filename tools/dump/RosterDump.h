// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// Writes the replayed state as keys of the open JSON object: Rosters (teams 1..team count),
// PlayerIndex, PositionCounts, OwnerCounts (the players any team owns) and PlayerStatus (the players
// with a pro team, health or body part).
void dumpRosterTables(JsonWriter& json);

} // namespace quil::tools
