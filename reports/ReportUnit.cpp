// SPDX-License-Identifier: MIT
#include "reports/ReportUnit.h"

#include "platform/ReportWorkDir.h"
#include "reports/ReportFiles.h"
#include "reports/ReportState.h"

#include <exception>

namespace quil {

void InitializeReportUnit()
{
    ReportState& s = reportState();
    s = ReportState{};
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
