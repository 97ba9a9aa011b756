// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 11: the current season's draft of the definition's conference, round by round.
void BuildDraftSummaryReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
