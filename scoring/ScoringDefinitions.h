// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/FixedTable.h"
#include "league/MemberReader.h"
#include "scoring/ScoringCategories.h"
#include "scoring/ScoringRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kMaxScoringRules = 800;
inline constexpr int kFirstSettingsSeason = 1990;
inline constexpr int kLastSettingsSeason = 2000;
inline constexpr int kMaxPositionCategories = 103;
inline constexpr int kLastIndexPosition = kIndexPositions - 1;
inline constexpr std::string_view kScoringMember = "ZELKDATA.LSD";

// One entry of `RuleIndex`: whether the current season has a rule for (position, category), and which.
struct RuleIndexEntry
{
    bool defined = false;
    std::int16_t rule = 0; // 1-based index into ScoringRules
};

// One entry of `PositionCategories`: the categories that have a rule for a position, in list order.
struct PositionCategoryList
{
    std::uint8_t count = 0;
    std::array<std::int16_t, kMaxPositionCategories> ids{};

    // The category at place 1..count.
    std::int16_t at(int place) const;
    // Appends when there is room; a full list takes no more (the index still holds the rule).
    void append(std::int16_t category);
};

// The tables of the scoring definitions (unit F_Score): the rules of every season, the current season's
// index over them, and the scoring and result settings, current and per season.
struct ScoringDefinitions
{
    FixedTable<TScoringRule, 1, kMaxScoringRules> ScoringRules;
    FixedTable<FixedTable<RuleIndexEntry, kFirstCategory, kLastCategory>, 0, kLastIndexPosition> RuleIndex;
    FixedTable<PositionCategoryList, 0, kLastIndexPosition> PositionCategories;
    TScoringSettings ScoringSettings;
    TResultSettings ResultSettings;
    FixedTable<TScoringSettings, kFirstSettingsSeason, kLastSettingsSeason> SeasonScoringSettings;
    FixedTable<TResultSettings, kFirstSettingsSeason, kLastSettingsSeason> SeasonResultSettings;
    // Raised whenever the rules, the index or the current settings are replaced.
    std::uint64_t Revision = 0;
};

// The one program-wide instance.
ScoringDefinitions& scoringDefinitions();

// The number of rules in use, kept in the league header.
long ScoringRuleCount();
void SetScoringRuleCount(long count);

// Defaults of a season's scoring settings (season field 0).
TScoringSettings DefaultScoringSettings();

// Empties the rules and the index, sets the default settings for every season and clears the computed weeks.
void ResetScoringDefinitions();

// Loads the scoring definitions of all seasons from the league member (ZELKDATA.LSD), with the reading
// rule's messages; then rebuilds and sorts the index and recounts the team points.
void ReadScoringFile(const ZipReader& zip, std::string_view member);
// The same over the member's bytes already extracted (null: the member is missing).
void ReadScoringMember(std::optional<ByteView> member);

// Rebuilds `RuleIndex` and `PositionCategories` for `CurrentSeason`, in rule order.
void BuildScoringIndex();
// Puts each position's category list (positions 1 to 22) into display order; equal places keep their order.
void SortScoringCategories();

// Season change: the settings of the season being left go back to its per-season copy...
void StoreSeasonScoring(int season);
// ...and the chosen season's copies become current, then the index is rebuilt (not sorted) for
// `CurrentSeason`, which the caller has already set. A season without copies gets the defaults.
void SelectSeasonScoring(int season);

} // namespace quil
