// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace quil {

struct ReportOptions;

// The positions of TeamOrder (after BuildTeamOrder(0)) a team report lists: `position` when it lies in
// 1..TeamOrderCount, else the definition's GroupTeam when it does, else every position. A GroupTeam from a
// definition file may exceed the league's teams: it then means all of them.
std::vector<int> TeamRange(const ReportOptions& definition, int position);

} // namespace quil
