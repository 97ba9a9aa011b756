// SPDX-License-Identifier: MIT
#include "reports/ReportRun.h"

#include "reports/builders/AllStarsReport.h"
#include "reports/builders/BoxScoresReport.h"
#include "reports/builders/DraftCheatSheetReport.h"
#include "reports/builders/DraftSummaryReport.h"
#include "reports/builders/FantasyScheduleReport.h"
#include "reports/builders/KittySummaryReport.h"
#include "reports/builders/NFLInjuriesReport.h"
#include "reports/builders/NFLRostersReport.h"
#include "reports/builders/NFLScheduleReport.h"
#include "reports/builders/PlayerStatsReport.h"
#include "reports/builders/RostersReport.h"
#include "reports/builders/SalaryCapReport.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "reports/builders/ScoringBreakdownReport.h"
#include "reports/builders/ScoringHistoryReport.h"
#include "reports/builders/ScoringRulesReport.h"
#include "reports/builders/StartingLineupsReport.h"
#include "reports/builders/TeamInfoReport.h"
#include "reports/builders/TransactionsReport.h"

namespace quil {
namespace {

// The builder of every report type built so far, by type.
constexpr ReportBuilderTable kReportBuilders = [] {
    ReportBuilderTable table{};
    table[1] = BuildScoresStandingsReport;
    table[2] = BuildScoringBreakdownReport;
    table[3] = BuildScoringHistoryReport;
    table[4] = BuildAllStarsReport;
    table[5] = BuildStartingLineupsReport;
    // The builders that can be narrowed to one team run over the definition's range from the menu.
    table[6] = [](ReportStreamWriter& writer, OutputKind kind) { BuildRostersReport(writer, kind, 0); };
    table[7] = [](ReportStreamWriter& writer, OutputKind kind) { BuildTransactionsReport(writer, kind, 0); };
    table[8] = [](ReportStreamWriter& writer, OutputKind kind) { BuildKittySummaryReport(writer, kind, 0); };
    table[9] = BuildTeamInfoReport;
    table[10] = BuildScoringRulesReport;
    table[11] = BuildDraftSummaryReport;
    table[12] = BuildDraftCheatSheetReport;
    table[13] = BuildFantasyScheduleReport;
    table[14] = BuildPlayerStatsReport;
    table[16] = BuildNFLRostersReport;
    table[17] = BuildNFLScheduleReport;
    table[18] = BuildBoxScoresReport;
    table[19] = BuildNFLInjuriesReport;
    table[20] = [](ReportStreamWriter& writer, OutputKind kind) { BuildSalaryCapReport(writer, kind, 0); };
    return table;
}();

} // namespace

const ReportBuilderTable& reportBuilders()
{
    return kReportBuilders;
}

} // namespace quil
