// SPDX-License-Identifier: MIT
#include "reports/builders/PositionGroups.h"

#include "league/Positions.h"
#include "reports/ReportOptions.h"

namespace quil {
namespace {

// Turns a report definition's position switches into groups of positions, each led by a position
// that is not combined into another. PositionGroups walks the position table as it is currently
// sorted, so that order decides the order of the groups. InPositionGroup holds the membership
// rule, and PositionGroups fills its member lists through it, so a list and a later test of one
// player agree as long as the definition is the same.
constexpr int kLastPlayerPosition = 22;

bool byTeamUnit(int position)
{
    return position == 2 || position == 5 || position == 6 || position == 7;
}

bool included(const ReportOptions& definition, int position)
{
    const ReportPositionOption& o = definition.PositionOptions[static_cast<std::size_t>(position)];
    return o.Use || (byTeamUnit(position) && o.TeamPos);
}

} // namespace

std::vector<PositionGroup> PositionGroups(const ReportOptions& definition)
{
    std::vector<PositionGroup> groups;
    const auto& table = positions().Positions;
    // Entry 0 too: whatever the order, every position 1..22 is visited once.
    for (int entry = 0; entry <= kLastPlayerPosition; ++entry) {
        const int g = table[entry].id;
        if (g < 1 || g > kLastPlayerPosition || !included(definition, g) ||
            definition.PositionOptions[static_cast<std::size_t>(g)].Combine != 0) {
            continue;
        }
        PositionGroup group{g, {g}};
        // Walks ids, not table entries, so the members after the first are in id order. If 3 and 4
        // are used with Combine 8, the group of 8 is {8, 3, 4}.
        for (int q = 1; q <= kLastPlayerPosition; ++q) {
            if (q != g && InPositionGroup(group, definition, q)) {
                group.members.push_back(q);
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

bool InPositionGroup(const PositionGroup& group, const ReportOptions& definition, int q)
{
    // Comes before the look at Use, because a group may exist through TeamPos alone.
    if (q == group.position) {
        return true;
    }
    if (q < 0 || q >= kPositionOptionCount) {
        return false;
    }
    const ReportPositionOption& o = definition.PositionOptions[static_cast<std::size_t>(q)];
    // Only a direct link counts, and TeamPos is not enough to join another group.
    return o.Use && o.Combine == group.position;
}

} // namespace quil
