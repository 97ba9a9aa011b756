// SPDX-License-Identifier: MIT
#include "reports/ReportRun.h"

#include "reports/builders/BoxScoresReport.h"
#include "reports/builders/DraftSummaryReport.h"
#include "reports/builders/NFLScheduleReport.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "reports/builders/ScoringRulesReport.h"
#include "reports/builders/TeamInfoReport.h"

namespace quil {
namespace {

// The builder of every report type built so far, by type.
constexpr ReportBuilderTable kReportBuilders = [] {
    ReportBuilderTable table{};
    table[1] = BuildScoresStandingsReport;
    table[9] = BuildTeamInfoReport;
    table[10] = BuildScoringRulesReport;
    table[11] = BuildDraftSummaryReport;
    table[17] = BuildNFLScheduleReport;
    table[18] = BuildBoxScoresReport;
    return table;
}();

} // namespace

const ReportBuilderTable& reportBuilders()
{
    return kReportBuilders;
}

} // namespace quil
