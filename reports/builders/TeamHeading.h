// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

class ReportRow;
struct ReportOptions;

// A team's heading as text lines of table 1: the team's number and name, then (on a line of its own
// when the name is shown) the owner and co-owner; the last line takes `rule`.
void WriteTeamHeading(ReportRow& row, const ReportOptions& definition, int team, int rule);

} // namespace quil
