// SPDX-License-Identifier: MIT
#include "reports/ReportRun.h"

#include "reports/builders/ScoresStandingsReport.h"
#include "reports/builders/ScoringBreakdownReport.h"

namespace quil {
namespace {

// The builder of every report type built so far, by type.
constexpr ReportBuilderTable kReportBuilders = [] {
    ReportBuilderTable table{};
    table[1] = BuildScoresStandingsReport;
    table[2] = BuildScoringBreakdownReport;
    return table;
}();

} // namespace

const ReportBuilderTable& reportBuilders()
{
    return kReportBuilders;
}

} // namespace quil
