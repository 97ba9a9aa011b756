// SPDX-License-Identifier: MIT
#include "reports/ReportRun.h"

#include "reports/builders/BoxScoresReport.h"
#include "reports/builders/DraftCheatSheetReport.h"
#include "reports/builders/DraftSummaryReport.h"
#include "reports/builders/FantasyScheduleReport.h"
#include "reports/builders/NFLInjuriesReport.h"
#include "reports/builders/NFLRostersReport.h"
#include "reports/builders/NFLScheduleReport.h"
#include "reports/builders/RostersReport.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "reports/builders/ScoringRulesReport.h"
#include "reports/builders/TeamInfoReport.h"

namespace quil {
namespace {

// The builder of every report type built so far, by type.
constexpr ReportBuilderTable kReportBuilders = [] {
    ReportBuilderTable table{};
    table[1] = BuildScoresStandingsReport;
    // The menus run the rosters of every team.
    table[6] = [](ReportStreamWriter& writer, OutputKind kind) { BuildRostersReport(writer, kind, 0); };
    table[9] = BuildTeamInfoReport;
    table[10] = BuildScoringRulesReport;
    table[11] = BuildDraftSummaryReport;
    table[12] = BuildDraftCheatSheetReport;
    table[13] = BuildFantasyScheduleReport;
    table[16] = BuildNFLRostersReport;
    table[17] = BuildNFLScheduleReport;
    table[18] = BuildBoxScoresReport;
    table[19] = BuildNFLInjuriesReport;
    return table;
}();

} // namespace

const ReportBuilderTable& reportBuilders()
{
    return kReportBuilders;
}

} // namespace quil
