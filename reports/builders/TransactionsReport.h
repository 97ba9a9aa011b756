// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <string>

namespace quil {

class ReportStreamWriter;
struct TStarterRec;
struct TTradeRec;

// Report type 7: the season's transactions, trades and line-up changes, by team or by week. `position`
// as for the Kitty Summary; a position forces the report by team.
void BuildTransactionsReport(ReportStreamWriter& writer, OutputKind kind, int position);

// "Wk 5:", "Wk12:": the week of a transaction.
std::string TransactionWeekPrefix(int week);
// A trade row as one of its teams sees it: traded to, or received from, the other (a row the team both
// gives and receives reads as given).
std::string TeamTradeText(int team, const TTradeRec& row);
// A line-up change: benched, started, or (a backup move) the player alone.
std::string StarterChangeText(const TStarterRec& change);

} // namespace quil
