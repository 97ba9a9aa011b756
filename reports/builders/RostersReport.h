// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 6: every team's roster (or only team id `team` when it is not 0) with the columns the
// definition switches on. A team outside 0..64 is a RangeError.
void BuildRostersReport(ReportStreamWriter& writer, OutputKind kind, int team);

// One team's block: its heading lines, the column headings and a row per roster slot.
void WriteTeamRoster(ReportStreamWriter& writer, int team);

} // namespace quil
