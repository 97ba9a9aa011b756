// SPDX-License-Identifier: MIT
#include "reports/ReportUnit.h"

#include "platform/ReportWorkDir.h"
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

} // namespace quil
