// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <string>

namespace quil {

class ReportStreamWriter;

// Report type 18: for each pro game of the current week the scoring plays, the team statistics and the
// player statistics of the loaded statistics season.
void BuildBoxScoresReport(ReportStreamWriter& writer, OutputKind kind);

// Half of a count kept in halves: "1.5" when odd, the plain number when even ("2", "0").
std::string HalfText(int halves);

} // namespace quil
