// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 12: the players ranked by their points over the time frame, per position or as one list,
// with this season's rookies after the ranked players when asked for.
void BuildDraftCheatSheetReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
