// SPDX-License-Identifier: MIT
#include "reports/ReportUnit.h"

#include "core/ResetInPlace.h"
#include "platform/ReportWorkDir.h"
#include "reports/ReportFiles.h"
#include "reports/ReportState.h"

namespace quil {

void InitializeReportUnit()
{
    ReportState& s = reportState();
    s = ReportState{};
    // The work folder is made by the first report that needs it: most runs make none.
}

void ResetReportUnit()
{
    resetInPlace(reportState());
    useReportWorkDir(nullptr);
}

void FinalizeReportUnit()
{
    useReportWorkDir(nullptr);
}

} // namespace quil
