// SPDX-License-Identifier: MIT
#pragma once

#include "core/RawRecord.h"

#include <cstdint>

namespace quil {

// Positions of the per-position arrays of the scoring settings (0..25); the rule index uses 0..23.
inline constexpr int kSettingsPositions = 26;
// The settings arrays run two positions further than the rule index, so positions 24 and 25 have
// settings but no place in the index. Check a position against the limit of the table it is used
// with, not against the larger one.
inline constexpr int kIndexPositions = 24;
// Score types counted in NFL points: 0..20.
inline constexpr int kCountedScoreTypes = 21;

// The one-byte underlying type matches the single byte the rule keeps at kMethod. The numbers are
// part of the stored format, so renumbering an enumerator changes the meaning of existing records.
enum class RuleMethod : std::uint8_t { Fixed = 0, Tiers = 1, Table = 2 };
// These values are also stored, in the operator byte of each condition. The setter takes this enum
// while the getter returns the plain byte, so a caller that reads a condition compares against
// these numbers.
enum class ConditionOperator : std::uint8_t {
    None = 0,
    Less = 1,
    LessEqual = 2,
    Equal = 3,
    Greater = 4,
    GreaterEqual = 5
};

// One scoring rule (353 bytes), in memory exactly as in the member file. Reals are singles.
class TScoringRule : public RawRecord<353>
{
public:
    // clang-format off
    static constexpr std::size_t kSeason = 0;          // int16
    static constexpr std::size_t kPosition = 3;        // byte
    static constexpr std::size_t kCategory = 4;        // int16
    static constexpr std::size_t kMethod = 6;          // byte
    static constexpr std::size_t kMirror = 7;          // byte
    static constexpr std::size_t kFixedPoints = 8;     // single
    // Threshold and points alternate, so a row takes 8 bytes. The 31 rows fill 12 + 31 * 8 = 260,
    // exactly where the tiers begin, which leaves no room for a further row.
    static constexpr std::size_t kTable = 12;          // 31 x (single threshold, single points)
    // Each tier is spread over four parallel arrays of 16 bytes instead of lying in one block.
    // Tier 3, for example, has its threshold at 260 + 2 * 4 = 268, its base at 284, its unit at
    // 300 and its per-unit points at 316.
    static constexpr std::size_t kTierThreshold = 260; // 4 singles each
    static constexpr std::size_t kTierBase = 276;
    static constexpr std::size_t kTierUnit = 292;
    static constexpr std::size_t kTierPerUnit = 308;
    static constexpr std::size_t kTopThreshold = 324;  // single
    static constexpr std::size_t kTopPoints = 328;     // single
    static constexpr std::size_t kConditionsInUse = 332;
    // The category is at 333, the operator at 334 and the value at 335..338. That value does not
    // start on a multiple of four, so it must be copied out bytewise and not read through a float
    // pointer.
    static constexpr std::size_t kCondition1 = 333;    // category byte, operator byte, single value
    static constexpr std::size_t kJoinAnd = 339;
    static constexpr std::size_t kCondition2 = 340;
    // clang-format on
    static constexpr int kTableRows = 31;
    static constexpr int kTiers = 4;

    std::int16_t season() const;
    std::uint8_t position() const;
    std::int16_t category() const;
    RuleMethod method() const;
    // The stored byte can hold numbers that have no enumerator. This form lets a caller tell such
    // a number apart without first turning it into a RuleMethod.
    std::uint8_t methodByte() const;
    bool mirrorNegatives() const;
    float fixedPoints() const;
    float tableThreshold(int row) const; // 1..31
    float tablePoints(int row) const;
    float tierThreshold(int tier) const; // 1..4
    float tierBase(int tier) const;
    float tierUnit(int tier) const;
    float tierPerUnit(int tier) const;
    float topThreshold() const;
    float topPoints() const;
    bool conditionsInUse() const;
    bool conditionsJoinedByAnd() const;
    std::uint8_t conditionCategory(int n) const; // 1..2
    std::uint8_t conditionOperator(int n) const;
    float conditionValue(int n) const;

    void setSeason(std::int16_t v);
    void setPosition(std::uint8_t v);
    void setCategory(std::int16_t v);
    void setMethod(RuleMethod v);
    void setMirrorNegatives(bool v);
    void setFixedPoints(float v);
    void setTableRow(int row, float threshold, float points);
    void setTier(int tier, float threshold, float base, float unit, float perUnit);
    void setTop(float threshold, float points);
    void setConditions(bool inUse, bool joinedByAnd);
    void setCondition(int n, std::uint8_t category, ConditionOperator op, float value);

private:
    // A condition takes six bytes, but the two start seven apart, at 333 and 340, because the join
    // byte at 339 lies between them. A plain six-byte stride would take the join byte for the
    // second category.
    static std::size_t conditionOffset(int n);
};

// A season's scoring settings (1076 bytes), in memory exactly as in the member file. Offsets that the
// program does not use stay as read.
class TScoringSettings : public RawRecord<1076>
{
public:
    // clang-format off
    static constexpr std::size_t kSeason = 0;             // int16
    static constexpr std::size_t kTieResolution = 6;
    static constexpr std::size_t kDecimalsAllowed = 8;
    static constexpr std::size_t kDecimals = 9;
    static constexpr std::size_t kNarrowTeamWidth = 10;
    static constexpr std::size_t kWideTeamWidth = 11;
    static constexpr std::size_t kNarrowPlayerWidth = 12;
    static constexpr std::size_t kWidePlayerWidth = 13;
    static constexpr std::size_t kPartialUnitMode = 14;
    static constexpr std::size_t kRoundWeekTotals = 15;
    static constexpr std::size_t kDefenseReducesOpponent = 16;
    static constexpr std::size_t kAssistValue = 17;       // single
    // The flags and the minimums are separate arrays indexed by the same position. For position 3
    // the flag is at 21 + 3 = 24 and the single at 47 + 3 * 4 = 59.
    static constexpr std::size_t kMinimumInUse = 21;      // 26 bytes
    static constexpr std::size_t kMinimum = 47;           // 26 singles
    static constexpr std::size_t kTeamMinimumInUse = 151;
    static constexpr std::size_t kTeamMinimum = 152;      // single
    static constexpr std::size_t kFirstTeamBonus = 156;   // single
    // The last counted type, 20, is at byte 180. Byte 181 already belongs to the bye-week average
    // of position 0, so an index of 21 would touch another setting.
    static constexpr std::size_t kCountedTypes = 160;     // 21 bytes
    static constexpr std::size_t kByeWeekAverage = 181;   // 26 signed bytes
    static constexpr std::size_t kBenchPercentage = 208;  // signed byte
    static constexpr std::size_t kBestLineup = 209;
    static constexpr std::size_t kUnusedFlags = 210;      // 2 bytes, default 1
    static constexpr std::size_t kReservesAsBench = 212;
    static constexpr std::size_t kReservePercentage = 213; // signed byte
    static constexpr std::size_t kOncePerWeek = 214;
    static constexpr std::size_t kRoundTeamTotals = 215;
    // Position 25 starts at 248 + 25 * 16 = 648 and uses bytes up to 651, which stays below the
    // yardage block at 660. Its full 16-byte stride would reach into that block, so only the four
    // used bytes may be written.
    static constexpr std::size_t kReturnComponents = 248; // + 16 p, 4 bytes used
    // The 26 strides end at 660 + 26 * 16 = 1076, the size of the record. Within a stride the
    // first six bytes are used and the rest stay as read.
    static constexpr std::size_t kYardageComponents = 660; // + 16 p, 6 bytes used
    static constexpr std::size_t kComponentStride = 16;
    // clang-format on

    enum ReturnComponent { KickoffReturns = 0, PuntReturns = 1, InterceptionReturns = 2, FumbleReturns = 3 };
    // The numbers 0..5 match the six used bytes of a position's yardage stride. Both component
    // enums are unscoped and share the class scope, so their enumerator names must differ, as
    // KickoffReturns and KickoffReturnYardage do.
    enum YardageComponent {
        Passing = 0,
        Rushing = 1,
        Receiving = 2,
        FieldGoalYardage = 3,
        KickoffReturnYardage = 4,
        PuntReturnYardage = 5,
    };

    std::int16_t season() const;
    std::uint8_t tieResolution() const;
    bool decimalsAllowed() const;
    std::uint8_t decimals() const;
    std::uint8_t narrowTeamWidth() const;
    std::uint8_t wideTeamWidth() const;
    std::uint8_t narrowPlayerWidth() const;
    std::uint8_t widePlayerWidth() const;
    std::uint8_t partialUnitMode() const;
    bool roundWeekTotals() const;
    bool defenseReducesOpponent() const;
    float assistValue() const;
    bool positionMinimumInUse(int position) const; // 0..25
    float positionMinimum(int position) const;
    bool teamMinimumInUse() const;
    float teamMinimum() const;
    float firstTeamBonus() const;
    // False for any type outside 0..20: the table has no byte for it.
    bool scoreTypeCounted(int scoreType) const;
    std::int8_t byeWeekAverage(int position) const;
    std::int8_t benchPercentage() const;
    bool bestLineup() const;
    bool reservesAsBench() const;
    std::int8_t reservePercentage() const;
    bool oncePerWeekPoints() const;
    bool roundTeamTotals() const;
    bool returnComponent(int position, ReturnComponent c) const;
    bool yardageComponent(int position, YardageComponent c) const;

    void setSeason(std::int16_t v);
    void setDecimals(bool allowed, std::uint8_t count);
    void setWidths(std::uint8_t narrowTeam, std::uint8_t wideTeam, std::uint8_t narrowPlayer, std::uint8_t widePlayer);
    void setPartialUnitMode(std::uint8_t v);
    void setAssistValue(float v);
    // Flag and minimum are passed together because they live in different arrays, and a minimum
    // means little without its flag.
    void setPositionMinimum(int position, bool inUse, float minimum);
    void setScoreTypeCounted(int scoreType, bool counted);
    void setByeWeekAverage(int position, std::int8_t weeks);
    void setReturnComponent(int position, ReturnComponent c, bool on);
    void setYardageComponent(int position, YardageComponent c, bool on);
    void setTieResolution(std::uint8_t v);
    void setRoundWeekTotals(bool on);
    void setDefenseReducesOpponent(bool on);
    void setTeamMinimum(bool inUse, float minimum);
    void setFirstTeamBonus(float v);
    void setBenchPercentage(std::int8_t v);
    void setBestLineup(bool on);
    void setReservesAsBench(bool on);
    void setReservePercentage(std::int8_t v);
    void setOncePerWeekPoints(bool on);
    void setRoundTeamTotals(bool on);
};

// The game-scoring settings of a season (239 bytes): how the week's fantasy games weigh team categories.
class TResultSettings : public RawRecord<239>
{
public:
    // clang-format off
    static constexpr std::size_t kSeason = 0;          // int16
    static constexpr std::size_t kTieMode = 2;         // 0 both, 2 half each, other neither
    static constexpr std::size_t kWinWeight = 3;       // single
    // The weights fill the record to its end: category 56 is at 11 + 56 * 4 = 235 and its last
    // byte is 238. A 58th weight would need a larger record.
    static constexpr std::size_t kCategoryWeights = 11; // 57 singles, categories 0..56
    // clang-format on
    static constexpr int kLastCategory = 56;

    std::int16_t season() const;
    std::uint8_t tieMode() const;
    float winWeight() const;
    float categoryWeight(int category) const; // 0..56
    void setSeason(std::int16_t v);
    void setTieMode(std::uint8_t v);
    void setWinWeight(float v);
    void setCategoryWeight(int category, float v);
};

} // namespace quil
