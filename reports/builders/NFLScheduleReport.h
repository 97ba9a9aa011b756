// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 17: the pro schedule of the current season by week or by team.
void BuildNFLScheduleReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
