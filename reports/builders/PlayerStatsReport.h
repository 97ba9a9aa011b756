// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <string>

namespace quil {

class ReportStreamWriter;

// Report type 14: the top players of the time frame per position with the chosen statistic columns.
void BuildPlayerStatsReport(ReportStreamWriter& writer, OutputKind kind);

// One statistic cell of a player's row: points, percentages, averages, sacks and points per game each in
// their own form, any other total as a whole number.
std::string PlayerStatsCell(int category, int player);

} // namespace quil
