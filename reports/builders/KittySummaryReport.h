// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 8: each team's kitty entries of the season with their sums and balance. `position` (an
// order position of the teams, 0 for the definition's range) narrows it to one team.
void BuildKittySummaryReport(ReportStreamWriter& writer, OutputKind kind, int position);

} // namespace quil
