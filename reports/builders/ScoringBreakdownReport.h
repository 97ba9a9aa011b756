// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"
#include "reports/builders/LayoutBuilder.h"

#include <optional>

namespace quil {

class ReportStreamWriter;
struct ReportFormatContext;
struct ReportOptions;

// The three tables of the Scoring Breakdown: the players (1), their details below them (2, only with
// IncDetail and Below) and the totals (3), with the group widths they are made from.
struct BreakdownLayout
{
    LayoutBuilder players;
    std::optional<LayoutBuilder> details;
    LayoutBuilder totals;
    int A = 0;        // the identity columns (position, name, pro team, IR, protected) with their gaps
    int identity = 0; // how many columns they are
    int K = 0;        // the weekly points column
    int B = 0;        // the trailing columns (sign, cumulative, bye, a detail to the right) with their gaps
    int widening = 0; // added to the last player column so that the details below fit under the row
};

BreakdownLayout ComputeBreakdownLayout(const ReportOptions& definition, const ReportFormatContext& context);

// Report type 2: every team's line-up of the week with each player's points and statistics, and the
// team's point totals.
void BuildScoringBreakdownReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
