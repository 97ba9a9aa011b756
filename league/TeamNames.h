// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// A team's name in one of the team-name formats, padded to the format's width when `pad`.
std::string FormatTeamName(int team, int format, bool pad);
void CalcTeamNameWidths();
void SortTeams(int mode);
void BuildTeamOrder(int conference);

} // namespace quil
