// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/PlayerStatTotals.h"

#include <iosfwd>

namespace quil::tools {

// Totals the players' statistics of the range as the Player Stats report does (the season totals, then
// AccumulatePlayerStats) and writes every included player's totals as one JSON object: "players", each
// with its number, name, non-zero categories by id, starter points and games divisor.
void dumpStatTotals(std::ostream& out, const StatsRange& range, const StatsScope& scope);

} // namespace quil::tools
