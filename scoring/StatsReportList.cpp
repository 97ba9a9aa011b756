// SPDX-License-Identifier: MIT
#include "scoring/StatsReportList.h"

#include "league/PlayerTables.h"
#include "scoring/PlayerStatTotals.h"

#include <algorithm>

namespace quil {
namespace {

// Builds the sorted rows of a Player Stats report in the shared StatsReportList. Each included
// player is first tested against the options, then given one key per sort category, and the
// finished rows are sorted with the greater key first. Categories where less is better get negated
// keys, so a single comparison serves them all.
constexpr int kFirstManualPlayer = 800;
constexpr int kLastSortableCategory = 74;

// Quarterbacks, tight ends, kickers and punters: individuals by Use, their team units by TeamPos.
struct UnitRule
{
    int position, unitBase;
};
// A unit's numbers run from unitBase + 1 to unitBase + 31, so position 5 has 401 to 431.
constexpr UnitRule kUnitRules[] = {{2, 650}, {5, 400}, {6, 700}, {7, 750}};

bool listed(int player, const StatsListOptions& o)
{
    const int position = players().PlayerData[player].position();
    for (const UnitRule& rule : kUnitRules) {
        if (position != rule.position) {
            continue;
        }
        const auto p = static_cast<std::size_t>(position);
        if (player >= kFirstManualPlayer) {
            return o.use[p];
        }
        // For position 2, player 660 goes by teamPos, 812 by use, and 690 is in neither range and
        // is left out.
        return player > rule.unitBase && player <= rule.unitBase + 31 && o.teamPos[p];
    }
    // Other positions go by the fantasy position, checked first because it indexes a 24-place
    // array.
    const int counted = players().PlayerFantasy[player].position;
    return counted >= 0 && counted < static_cast<int>(o.use.size()) && o.use[static_cast<std::size_t>(counted)];
}

float key(int category, int player, const TPlayerStatTotals& t)
{
    const double seasonPoints = players().PlayerFantasy[player].seasonPoints;
    double value = t.at(category);
    if (category == 1) {
        value = seasonPoints;
    } else if (category == 2) {
        value = t.starterPoints;
    } else if (category == 72 && t.gamesDivisor != 0) {
        // With a divisor of 0 the value read from the totals stands, which avoids a division by
        // zero.
        value = seasonPoints / t.gamesDivisor;
    }
    const bool fewestFirst = category == 10 || category == 57 || (category >= 60 && category <= 65);
    // Negation puts 3 interceptions ahead of 7, as -3 is greater than -7.
    return static_cast<float>(fewestFirst ? -value : value);
}

} // namespace

bool CompareStatsReportRows(const TStatsReportEntry& a, const TStatsReportEntry& b)
{
    return a.keys > b.keys;
}

void BuildStatsReportList(int position, StatsListOptions& options)
{
    (void)position; // the options are the position's
    PlayerStatsState& s = playerStats();
    s.StatsReportList.clear();
    if (options.sortIds.size() > 3) {
        options.sortIds.resize(3);
    }
    for (std::uint8_t& id : options.sortIds) {
        if (id == 0 || id > kLastSortableCategory) {
            id = 1;
        }
    }
    for (int player = kFirstStatsPlayer; player <= kLastStatsPlayer; ++player) {
        const TPlayerStatTotals& t = s.PlayerStatTotals[player];
        if (t.included == 0 || !listed(player, options)) {
            continue;
        }
        TStatsReportEntry row{player, {}};
        for (std::size_t k = 0; k < options.sortIds.size(); ++k) {
            row.keys[k] = key(options.sortIds[k], player, t);
        }
        s.StatsReportList.push_back(row);
    }
    // Players were added in ascending number, and a stable sort keeps that order among equal rows.
    std::stable_sort(s.StatsReportList.begin(), s.StatsReportList.end(), CompareStatsReportRows);
}

} // namespace quil
