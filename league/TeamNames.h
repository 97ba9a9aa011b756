// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// A team's name in one of the team-name formats, padded to the format's width when `pad`.
std::string FormatTeamName(int team, int format, bool pad);
// The slot (1..teams in use) of the season's team with that id; 0 when none holds it.
int TeamSlotOfId(int teamId);
void CalcTeamNameWidths();
void SortTeams(int mode);
void BuildTeamOrder(int conference);

} // namespace quil
