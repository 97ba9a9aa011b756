// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// Writes the history tables as keys of the open JSON object, each with its count: ManualPlayers,
// ChangedPlayers, ManualScores, Kitty, Salaries, PredefinedSalaries, Transactions, Trades, Starters.
void dumpHistoryTables(JsonWriter& json);

} // namespace quil::tools
