// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 3: per fantasy team, every player it held in the time frame with his points week by week.
void BuildScoringHistoryReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
