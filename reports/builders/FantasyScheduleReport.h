// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 13: the fantasy games of each week, with their scores and the teams without a game when
// the definition asks for them.
void BuildFantasyScheduleReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
