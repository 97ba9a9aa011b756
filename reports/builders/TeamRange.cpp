// SPDX-License-Identifier: MIT
#include "reports/builders/TeamRange.h"

#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "reports/ReportOptions.h"

namespace quil {

// Rebuilds the team order before reading its count, which bounds both tests. With 10 teams,
// position 0 and GroupTeam 12 give 1 to 10; position 3 gives just 3. Without teams the list is
// empty.
std::vector<int> TeamRange(const ReportOptions& definition, int position)
{
    BuildTeamOrder(0);
    const int count = league().TeamOrderCount;
    const auto inRange = [count](int p) { return p >= 1 && p <= count; };
    if (inRange(position)) {
        return {position};
    }
    if (inRange(definition.GroupTeam)) {
        return {definition.GroupTeam};
    }
    std::vector<int> all;
    for (int p = 1; p <= count; ++p) {
        all.push_back(p);
    }
    return all;
}

} // namespace quil
