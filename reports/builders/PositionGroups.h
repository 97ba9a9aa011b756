// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace quil {

struct ReportOptions;

// One group of a player report: an included position and the positions whose players it lists.
struct PositionGroup
{
    int position = 0;
    std::vector<int> members; // position itself, then every position combined into it
};

// The groups of a player report in the current order of the position table (id order unless a
// PositionOrderScope holds display order). Position p (1..22) is included when its Use is set, and the
// quarterbacks, tight ends, kickers and punters also by TeamPos; an included position whose Combine is 0
// forms a group. A position combined into another gets no group of its own.
std::vector<PositionGroup> PositionGroups(const ReportOptions& definition);

// Whether a player of position q belongs to the group: q is its position, or q is used and combined into it.
bool InPositionGroup(const PositionGroup& group, const ReportOptions& definition, int q);

} // namespace quil
