// SPDX-License-Identifier: MIT
#pragma once

// Every player's fantasy points of each week, computed on demand and cached per season, and the season
// totals summed from them.

#include "core/FixedTable.h"
#include "scoring/PointsEngine.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

namespace quil {

inline constexpr int kPointsWeeks = 22;

using PlayerWeekPoints = FixedTable<double, kFirstScoredPlayer, kLastScoredPlayer>;

// One season's computed weeks: the points, which weeks are current, and a stamp of the inputs each
// week was computed under.
struct SeasonWeekPoints
{
    FixedTable<PlayerWeekPoints, 1, kPointsWeeks> WeekPoints;
    FixedTable<std::uint8_t, 1, kPointsWeeks> WeekComputed; // non-zero: computed
    FixedTable<std::uint64_t, 1, kPointsWeeks> stamps;
};

// The week-points cache. `ComputedSeason` is the season whose flags hold as computed, whatever the inputs
// did since; another season's weeks are kept for a later return only while their inputs stay the same.
struct WeekPointsCache
{
    std::map<int, std::unique_ptr<SeasonWeekPoints>> seasons;
    std::int16_t ComputedSeason = 0;
    // The season that last computed each week: what a single table of week points would hold.
    FixedTable<std::int16_t, 1, kPointsWeeks> lastComputedBy;
    // Weeks of `ComputedSeason` kept from before the change to it, valid while the inputs stay as they
    // were at the change (`keptStamp`); a week computed since the change leaves the set.
    std::bitset<kPointsWeeks + 1> keptWeeks;
    std::uint64_t keptStamp = 0;
};

WeekPointsCache& weekPointsCache();

// Makes the week's points current for the season; without Force a week already computed stays as it is.
// Week 0 does nothing; a week above 22 throws RangeError.
void ComputeWeekPoints(int season, int week, bool force);

// The points of a player in a week of a season (0 when not computed).
double WeekPoints(int season, int week, int player);
// The points of the season that last computed the week.
double WeekPoints(int week, int player);

// Whether a week of a season is held as computed.
bool IsWeekComputed(int season, int week);

// Every player's season points := the sum of his week points over the range.
void ComputeSeasonTotals(int fromSeason, int fromWeek, int toSeason, int toWeek, bool includePostseason);

// Drops every season's computed weeks (a new league, a new header, the recalculate command).
void ResetComputedSeason();
// Marks every week of every season as not computed (the recalculate command, new scoring definitions).
void ClearWeekComputed();

// A fingerprint of everything the week points of `season` are computed from.
std::uint64_t WeekPointsInputStamp(int season);

} // namespace quil
