// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quil {

inline constexpr int kFirstStatsPlayer = 400;
inline constexpr int kLastStatsPlayer = 6000;
inline constexpr int kStatTotalCategories = 74; // 1..74; 74 is never used

// One player's statistics over a range of weeks. Averages and percentages are in hundredths (an average
// of 4.25 yards is 425). 32-bit totals: several seasons of passing yards pass 32767.
struct TPlayerStatTotals
{
    float starterPoints = 0; // fantasy points scored in a starting line-up
    float gamesDivisor = 0;  // the games of the average points per game
    std::uint8_t included = 0;
    std::array<std::int32_t, kStatTotalCategories + 1> totals{}; // [category]; 0 unused

    std::int32_t& at(int category);
    std::int32_t at(int category) const;
};

// The weeks of statistics to total.
struct StatsRange
{
    int fromSeason = 0;
    int fromWeek = 0;
    int toSeason = 0;
    int toWeek = 0;
    bool includePostseason = false;
    bool operator==(const StatsRange&) const = default;
};

// The conference and division whose fantasy teams' starters count, as the ownership scope says.
struct StatsScope
{
    int conference = 1;
    int division = 1;
    bool operator==(const StatsScope&) const = default;
};

// One row of the Player Stats list: a player and his three sort keys.
struct TStatsReportEntry
{
    int player = 0;
    std::array<float, 3> keys{};
};

// What a total was computed from; equal keys give equal totals.
struct PlayerStatsKey
{
    StatsRange range;
    StatsScope scope;
    int ownershipScope = 0;
    std::vector<std::uint64_t> stamp;
    bool operator==(const PlayerStatsKey&) const = default;
};

// The Player Stats state (unit F_Stats): the totals of the last range, the last list and what the
// totals were computed from.
struct PlayerStatsState
{
    FixedTable<TPlayerStatTotals, kFirstStatsPlayer, kLastStatsPlayer> PlayerStatTotals;
    std::vector<TStatsReportEntry> StatsReportList;
    std::optional<PlayerStatsKey> reuseKey;
};

PlayerStatsState& playerStats();

// The (season, week) pairs a range walks: seasons 1988..2002 within the range, weeks from 1 (from the
// range's first week in its first season) up to 18 in 1993, 17 in 1994 and 21 otherwise (the range's
// last week in its last season); post-season weeks (19 and up in 1993, 18 and up otherwise) only with
// includePostseason.
std::vector<std::pair<int, int>> StatsRangeWeeks(const StatsRange& range);

// Fills PlayerStatTotals for the range. Nothing happens when the range, the scope, the league's
// ownership scope and every input of the totals are as at the last call.
void AccumulatePlayerStats(const StatsRange& range, const StatsScope& scope);

// Forgets what the totals were computed from (a league was opened).
void ClearPlayerStatsReuse();

} // namespace quil
