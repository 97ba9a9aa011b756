// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <string>

namespace quil {

class ReportStreamWriter;

// Report type 1: the week's scores, the standings, the week's transactions and next week's fantasy and
// NFL schedules, each part as the running definition switches it on.
void BuildScoresStandingsReport(ReportStreamWriter& writer, OutputKind kind);

// Its parts, each a section of its own.
void WriteWeeklyScores(ReportStreamWriter& writer, OutputKind kind);
void WriteStandingsTable(ReportStreamWriter& writer, OutputKind kind);
void WriteWeekTransactions(ReportStreamWriter& writer, OutputKind kind);
void WriteNextFantasySchedule(ReportStreamWriter& writer, OutputKind kind);
void WriteNextNFLSchedule(ReportStreamWriter& writer, OutputKind kind);

// The win percentage cell: ".ddd" below 1, else the value with two decimals ("1.00", "1.50").
std::string WinPercentageText(double wins, double ties, int games);

} // namespace quil
