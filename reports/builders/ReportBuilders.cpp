// SPDX-License-Identifier: MIT
#include "reports/builders/ReportBuilders.h"

#include "reports/ReportRun.h"
#include "reports/builders/ScoresStandingsReport.h"

namespace quil {

void RegisterReportBuilders()
{
    RegisterReportBuilder(1, BuildScoresStandingsReport);
}

} // namespace quil
