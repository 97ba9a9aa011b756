// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace quil {

// What a scoring category's value measures.
enum class CategoryKind : std::uint8_t {
    Count = 0,
    TouchdownCount = 1,
    Yards = 2,
    Percentage = 3,
    Points = 4,
    Attempts = 5,
};

// The scoring categories by their numbers in `ScoringCategories` (1..102), as the scoring rules store them:
// one name for each entry of the catalogue's names, in the same order.
enum class ScoringCategory : std::uint8_t {
    PassingTds = 1,
    PassingTdLength,
    PassingYards,
    YardsPerPass,
    PassAttempts,
    PassCompletions,
    CompletionPercentage,
    InterceptionsThrown,
    PassRating,
    RushingTds,
    RushingTdLength,
    RushingYards,
    YardsPerRush,
    Rushes,
    ReceivingTds,
    ReceivingTdLength,
    ReceivingYards,
    YardsPerReception,
    Receptions,
    TotalYards,
    YardsPerTouch,
    TwoPointPass,
    TwoPointRush,
    TwoPointReceive,
    FieldGoalsMade,
    FieldGoalDistance,
    FieldGoalsMissed,
    MissedFieldGoalDistance,
    FieldGoalPercentage,
    ExtraPointsMade,
    ExtraPointsMissed,
    ExtraPointPercentage,
    Punts,
    PuntYards,
    YardsPerPunt,
    PuntReturnTds,
    PuntReturnTdLength,
    PuntReturnYards,
    YardsPerPuntReturn,
    KickoffReturnTds,
    KickoffReturnTdLength,
    KickoffReturnYards,
    YardsPerKickoffReturn,
    Fumbles,
    FumblesLost,
    FumbleRecoveries,
    FumbleRecoveryTds,
    FumbleRecoveryTdLength,
    Interceptions,
    InterceptionReturnYards,
    InterceptionReturnTds,
    InterceptionReturnTdLength,
    BlockedFieldGoals,
    BlockedFieldGoalTds,
    BlockedFieldGoalTdLength,
    BlockedPunts,
    BlockedPuntTds,
    BlockedPuntTdLength,
    Tackles,
    Assists,
    Sacks,
    Safeties,
    PointsScored,
    PointDifferential,
    FirstDowns,
    SacksAllowed,
    TwoPointConversionsMade,
    TwoPointConversionsMissed,
    ReturnYards,
    YardsPerReturn,
    PointsAgainst,
    YardsAgainst,
    PassingYardsAgainst,
    RushingYardsAgainst,
    TdsAllowed,
    FirstDownsAllowed,
    ForcedPunts,
    Penalties,
    PenaltyYards,
    FumbleRecoveryYards,
    SackYards,
    PassIncompletions,
    TimesSacked,
    PuntReturns,
    KickoffReturns,
    Touches,
    TwoPointConversionsPrevented,
    Touchdowns,
    OffensivePoints,
    TwoPointConversionsAllowed,
    SackedYards,
    PuntsInside20,
    BlockedExtraPoints,
    TdAllowedLength,
    SpecialTeamsTdsAllowed,
    ForcedFumbles,
    PassesDefensed,
    RushingTdsAllowed,
    RushingTdAllowedLength,
    PassingTdsAllowed,
    PassingTdAllowedLength,
    FourthDownsPrevented,
};

// One entry of `ScoringCategories`: 1..102 the scoring categories, 186..199 display group headers.
struct TScoringCategory
{
    std::string name; // at most 32 characters
    CategoryKind kind = CategoryKind::Count;
    bool fractional = false;
};

inline constexpr int kFirstCategory = 1;
inline constexpr int kLastCategory = 200;
inline constexpr int kScoringCategoryCount = 102;
inline constexpr int kCategoryOrderCount = 116;
// The display place of a category the display order does not hold: after all others.
inline constexpr int kPlaceAfterAll = kCategoryOrderCount + 1;

using ScoringCategoryTable = FixedTable<TScoringCategory, kFirstCategory, kLastCategory>;

// The fixed catalogue, filled once.
const ScoringCategoryTable& ScoringCategories();

// The display order of the categories and headers, with its count.
struct CategoryOrder
{
    std::array<std::int16_t, kCategoryOrderCount> ids;
    int count;
};
const CategoryOrder& ScoringCategoryOrder();

// 1-based place of a category in the display order; kPlaceAfterAll when it is not there.
int DisplayPlace(int category);

} // namespace quil
