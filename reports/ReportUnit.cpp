// SPDX-License-Identifier: MIT
#include "reports/ReportUnit.h"

#include "league/LeagueData.h"
#include "platform/ReportWorkDir.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFiles.h"
#include "reports/ReportState.h"
#include "reports/builders/ReportBuilders.h"

#include <exception>

namespace quil {

void InitializeReportUnit()
{
    ReportState& s = reportState();
    s = ReportState{};
    RegisterReportBuilders();
    try {
        reportWorkFolder();
    } catch (const std::exception&) {
        // Made again at the first report, which then shows why it cannot be.
    }
}

void FinalizeReportUnit()
{
    useReportWorkDir(nullptr);
}

void LoadReportSettingsAtOpen()
{
    ReportState& s = reportState();
    setReportCount(kReportTypeCount);
    SetReportDefaults(0);
    s.CommishReports = s.ReportList;
    s.CommishReportCount = kReportTypeCount;
    s.UseCommishReports = false;
    s.PersonalReports = s.ReportList;
    s.PersonalReportCount = kReportTypeCount;
}

} // namespace quil
