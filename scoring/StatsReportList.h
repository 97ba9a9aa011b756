// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quil {

struct TStatsReportEntry;

// A Player Stats report's selections for one position: who is listed, and the sort categories.
struct StatsListOptions
{
    std::array<bool, 24> use{};        // [position]
    std::array<bool, 24> teamPos{};    // [position]
    std::vector<std::uint8_t> sortIds; // at most 3
};

// Fills StatsReportList with the included players the options list for `position`, sorted by the sort
// categories (greater first; 10, 57 and 60..65 smaller first), equal rows in player-number order. A sort
// id of 0 or above 74 is first replaced by 1 in `options`.
void BuildStatsReportList(int position, StatsListOptions& options);

// Whether row a comes before row b: the greater first key, then second, then third.
bool CompareStatsReportRows(const TStatsReportEntry& a, const TStatsReportEntry& b);

} // namespace quil
