// SPDX-License-Identifier: MIT
#include "scoring/ScoringRecords.h"

namespace quil {

// ---- TScoringRule

std::int16_t TScoringRule::season() const
{
    // The record is its raw bytes. Getters decode from them on each call and setters write
    // straight back, so no second copy of a field can get out of step.
    return le::i16(raw, kSeason);
}
std::uint8_t TScoringRule::position() const
{
    // Unsigned, so a caller using it as an index needs to check the upper end only, as
    // BuildScoringIndex does.
    return le::u8(raw, kPosition);
}
std::int16_t TScoringRule::category() const
{
    return le::i16(raw, kCategory);
}
RuleMethod TScoringRule::method() const
{
    // The cast does not check the byte, so damaged data can give a value that matches no
    // enumerator. A switch over it needs a path for that case.
    return static_cast<RuleMethod>(le::u8(raw, kMethod));
}
std::uint8_t TScoringRule::methodByte() const
{
    // The same byte as method(), for callers that need the stored number itself.
    return le::u8(raw, kMethod);
}
bool TScoringRule::mirrorNegatives() const
{
    // Flags read as true for any nonzero byte, while the setters store exactly 1 or 0.
    return le::u8(raw, kMirror) != 0;
}
float TScoringRule::fixedPoints() const
{
    return le::f32(raw, kFixedPoints);
}
float TScoringRule::tableThreshold(int row) const
{
    // Table rows are pairs of floats, threshold then points, 8 bytes apart. Rows count from 1 and
    // element gives the index from 0, so row 3 has its threshold at kTable + 16 and its points at
    // kTable + 20.
    return le::f32(raw, kTable + 8 * element(row, 1, kTableRows, "table row"));
}
float TScoringRule::tablePoints(int row) const
{
    return le::f32(raw, kTable + 4 + 8 * element(row, 1, kTableRows, "table row"));
}
float TScoringRule::tierThreshold(int tier) const
{
    // Tiers are laid out differently from table rows: thresholds, bases, units and points per unit
    // are four separate float arrays, each indexed by the tier. Tier 2 is 4 bytes into each of
    // them.
    return le::f32(raw, kTierThreshold + 4 * element(tier, 1, kTiers, "tier"));
}
float TScoringRule::tierBase(int tier) const
{
    return le::f32(raw, kTierBase + 4 * element(tier, 1, kTiers, "tier"));
}
float TScoringRule::tierUnit(int tier) const
{
    return le::f32(raw, kTierUnit + 4 * element(tier, 1, kTiers, "tier"));
}
float TScoringRule::tierPerUnit(int tier) const
{
    return le::f32(raw, kTierPerUnit + 4 * element(tier, 1, kTiers, "tier"));
}
float TScoringRule::topThreshold() const
{
    // The top threshold and its points are single fields outside the tier arrays, so they take no
    // tier number.
    return le::f32(raw, kTopThreshold);
}
float TScoringRule::topPoints() const
{
    return le::f32(raw, kTopPoints);
}
bool TScoringRule::conditionsInUse() const
{
    return le::u8(raw, kConditionsInUse) != 0;
}
bool TScoringRule::conditionsJoinedByAnd() const
{
    // When this is false the stored byte is 0; the flag says nothing about whether the conditions
    // are in use, which conditionsInUse() tells.
    return le::u8(raw, kJoinAnd) != 0;
}
// Start of condition 1 or 2, shared by the getters and setCondition so that they agree on the
// layout. Within a condition the category is at +0, the operator at +1 and the float value at +2,
// six bytes in all.
std::size_t TScoringRule::conditionOffset(int n)
{
    return element(n, 1, 2, "condition") == 0 ? kCondition1 : kCondition2;
}
std::uint8_t TScoringRule::conditionCategory(int n) const
{
    // One byte holds the category here, whereas the rule's own category has 16 bits. Catalogue ids
    // up to 200 fit.
    return le::u8(raw, conditionOffset(n));
}
std::uint8_t TScoringRule::conditionOperator(int n) const
{
    // Returned as the raw byte and not as a ConditionOperator, so the caller must deal with
    // numbers that name no operator.
    return le::u8(raw, conditionOffset(n) + 1);
}
float TScoringRule::conditionValue(int n) const
{
    return le::f32(raw, conditionOffset(n) + 2);
}

void TScoringRule::setSeason(std::int16_t v)
{
    // Changing the season, position or category does not touch the index over the rules.
    // BuildScoringIndex has to run again before lookups see the new value.
    le::putI16(raw, kSeason, v);
}
void TScoringRule::setPosition(std::uint8_t v)
{
    le::putU8(raw, kPosition, v);
}
void TScoringRule::setCategory(std::int16_t v)
{
    le::putI16(raw, kCategory, v);
}
void TScoringRule::setMethod(RuleMethod v)
{
    le::putU8(raw, kMethod, static_cast<std::uint8_t>(v));
}
void TScoringRule::setMirrorNegatives(bool v)
{
    le::putU8(raw, kMirror, v ? 1 : 0);
}
void TScoringRule::setFixedPoints(float v)
{
    le::putF32(raw, kFixedPoints, v);
}
void TScoringRule::setTableRow(int row, float threshold, float points)
{
    // Threshold and points are written together, so a row cannot be left half updated. No order of
    // rows is enforced here.
    const std::size_t off = kTable + 8 * element(row, 1, kTableRows, "table row");
    le::putF32(raw, off, threshold);
    le::putF32(raw, off + 4, points);
}
void TScoringRule::setTier(int tier, float threshold, float base, float unit, float perUnit)
{
    // One offset serves the four arrays because each holds 4-byte floats: tier 3 gives 8 in all of
    // them.
    const std::size_t i = 4 * element(tier, 1, kTiers, "tier");
    le::putF32(raw, kTierThreshold + i, threshold);
    le::putF32(raw, kTierBase + i, base);
    le::putF32(raw, kTierUnit + i, unit);
    le::putF32(raw, kTierPerUnit + i, perUnit);
}
void TScoringRule::setTop(float threshold, float points)
{
    le::putF32(raw, kTopThreshold, threshold);
    le::putF32(raw, kTopPoints, points);
}
void TScoringRule::setConditions(bool inUse, bool joinedByAnd)
{
    // Only the two flags change. Switching the conditions off leaves their contents in the record,
    // ready to be switched on again.
    le::putU8(raw, kConditionsInUse, inUse ? 1 : 0);
    le::putU8(raw, kJoinAnd, joinedByAnd ? 1 : 0);
}
void TScoringRule::setCondition(int n, std::uint8_t category, ConditionOperator op, float value)
{
    // Same layout as the condition getters read; a change to one side needs the same change to the
    // other.
    const std::size_t off = conditionOffset(n);
    le::putU8(raw, off, category);
    le::putU8(raw, off + 1, static_cast<std::uint8_t>(op));
    le::putF32(raw, off + 2, value);
}

// ---- TScoringSettings

namespace {
// Positions in the settings count from 0, so the last valid one is one less than the number of
// slots.
constexpr int kLastSettingsPosition = kSettingsPositions - 1;
}

std::int16_t TScoringSettings::season() const
{
    return le::i16(raw, kSeason);
}
std::uint8_t TScoringSettings::tieResolution() const
{
    return le::u8(raw, kTieResolution);
}
bool TScoringSettings::decimalsAllowed() const
{
    // Whether decimals are allowed and how many there are sit in separate bytes. The number can be
    // nonzero while this is false, so callers have to look at both.
    return le::u8(raw, kDecimalsAllowed) != 0;
}
std::uint8_t TScoringSettings::decimals() const
{
    return le::u8(raw, kDecimals);
}
std::uint8_t TScoringSettings::narrowTeamWidth() const
{
    return le::u8(raw, kNarrowTeamWidth);
}
std::uint8_t TScoringSettings::wideTeamWidth() const
{
    return le::u8(raw, kWideTeamWidth);
}
std::uint8_t TScoringSettings::narrowPlayerWidth() const
{
    return le::u8(raw, kNarrowPlayerWidth);
}
std::uint8_t TScoringSettings::widePlayerWidth() const
{
    return le::u8(raw, kWidePlayerWidth);
}
std::uint8_t TScoringSettings::partialUnitMode() const
{
    return le::u8(raw, kPartialUnitMode);
}
bool TScoringSettings::roundWeekTotals() const
{
    return le::u8(raw, kRoundWeekTotals) != 0;
}
bool TScoringSettings::defenseReducesOpponent() const
{
    return le::u8(raw, kDefenseReducesOpponent) != 0;
}
float TScoringSettings::assistValue() const
{
    return le::f32(raw, kAssistValue);
}
bool TScoringSettings::positionMinimumInUse(int position) const
{
    // The flags take one byte per position and the minimums four, so position 5 has its flag at
    // kMinimumInUse + 5 and its value at kMinimum + 20.
    return le::u8(raw, kMinimumInUse + element(position, 0, kLastSettingsPosition, "position")) != 0;
}
float TScoringSettings::positionMinimum(int position) const
{
    // Returns the stored number even when the minimum is switched off; positionMinimumInUse()
    // decides whether it applies.
    return le::f32(raw, kMinimum + 4 * element(position, 0, kLastSettingsPosition, "position"));
}
bool TScoringSettings::teamMinimumInUse() const
{
    return le::u8(raw, kTeamMinimumInUse) != 0;
}
float TScoringSettings::teamMinimum() const
{
    return le::f32(raw, kTeamMinimum);
}
float TScoringSettings::firstTeamBonus() const
{
    return le::f32(raw, kFirstTeamBonus);
}
bool TScoringSettings::scoreTypeCounted(int scoreType) const
{
    // An unknown score type simply does not count. The range test comes first because the type is
    // used directly as a byte offset, without element.
    if (scoreType < 0 || scoreType >= kCountedScoreTypes) {
        return false;
    }
    return le::u8(raw, kCountedTypes + static_cast<std::size_t>(scoreType)) != 0;
}
std::int8_t TScoringSettings::byeWeekAverage(int position) const
{
    // The byte holds a signed number, so a stored 255 reads as -1.
    return static_cast<std::int8_t>(
        le::u8(raw, kByeWeekAverage + element(position, 0, kLastSettingsPosition, "position")));
}
std::int8_t TScoringSettings::benchPercentage() const
{
    // Signed as well, like the reserve percentage below.
    return static_cast<std::int8_t>(le::u8(raw, kBenchPercentage));
}
bool TScoringSettings::bestLineup() const
{
    return le::u8(raw, kBestLineup) != 0;
}
bool TScoringSettings::reservesAsBench() const
{
    return le::u8(raw, kReservesAsBench) != 0;
}
std::int8_t TScoringSettings::reservePercentage() const
{
    return static_cast<std::int8_t>(le::u8(raw, kReservePercentage));
}
bool TScoringSettings::oncePerWeekPoints() const
{
    return le::u8(raw, kOncePerWeek) != 0;
}
bool TScoringSettings::roundTeamTotals() const
{
    return le::u8(raw, kRoundTeamTotals) != 0;
}
bool TScoringSettings::returnComponent(int position, ReturnComponent c) const
{
    // The switches form a grid with kComponentStride bytes per position and one byte per
    // component. Position 2 with component 1 is at 2 * kComponentStride + 1 from the start of the
    // block.
    const std::size_t p = element(position, 0, kLastSettingsPosition, "position");
    return le::u8(raw, kReturnComponents + kComponentStride * p + element(c, 0, 3, "component")) != 0;
}
bool TScoringSettings::yardageComponent(int position, YardageComponent c) const
{
    // Same grid and stride as the return components, but in its own block and with components 0 to
    // 5 instead of 0 to 3.
    const std::size_t p = element(position, 0, kLastSettingsPosition, "position");
    return le::u8(raw, kYardageComponents + kComponentStride * p + element(c, 0, 5, "component")) != 0;
}

void TScoringSettings::setSeason(std::int16_t v)
{
    le::putI16(raw, kSeason, v);
}
void TScoringSettings::setDecimals(bool allowed, std::uint8_t count)
{
    // The count is stored even when decimals are not allowed, so the earlier choice survives only
    // if the caller passes it again.
    le::putU8(raw, kDecimalsAllowed, allowed ? 1 : 0);
    le::putU8(raw, kDecimals, count);
}
void TScoringSettings::setWidths(std::uint8_t narrowTeam, std::uint8_t wideTeam, std::uint8_t narrowPlayer,
                                 std::uint8_t widePlayer)
{
    // All four arguments have the same type, so a swapped pair would compile without complaint;
    // the order is team before player and narrow before wide.
    le::putU8(raw, kNarrowTeamWidth, narrowTeam);
    le::putU8(raw, kWideTeamWidth, wideTeam);
    le::putU8(raw, kNarrowPlayerWidth, narrowPlayer);
    le::putU8(raw, kWidePlayerWidth, widePlayer);
}
void TScoringSettings::setPartialUnitMode(std::uint8_t v)
{
    le::putU8(raw, kPartialUnitMode, v);
}
void TScoringSettings::setAssistValue(float v)
{
    le::putF32(raw, kAssistValue, v);
}
void TScoringSettings::setPositionMinimum(int position, bool inUse, float minimum)
{
    // Computed once as a plain index, then used with a step of 1 for the flag and of 4 for the
    // float.
    const std::size_t p = element(position, 0, kLastSettingsPosition, "position");
    le::putU8(raw, kMinimumInUse + p, inUse ? 1 : 0);
    le::putF32(raw, kMinimum + 4 * p, minimum);
}
void TScoringSettings::setScoreTypeCounted(int scoreType, bool counted)
{
    // Unlike the getter, which answers false for an unknown type, the setter passes the type
    // through element with the range 0 to kCountedScoreTypes - 1.
    le::putU8(raw, kCountedTypes + element(scoreType, 0, kCountedScoreTypes - 1, "score type"), counted ? 1 : 0);
}
void TScoringSettings::setByeWeekAverage(int position, std::int8_t weeks)
{
    // The cast keeps the bit pattern, so -1 is stored as 255 and comes back as -1 from
    // byeWeekAverage().
    le::putU8(raw, kByeWeekAverage + element(position, 0, kLastSettingsPosition, "position"),
              static_cast<std::uint8_t>(weeks));
}
void TScoringSettings::setReturnComponent(int position, ReturnComponent c, bool on)
{
    // Must use the same stride and component range as returnComponent(), or a switch would be
    // written to one byte and read from another.
    const std::size_t p = element(position, 0, kLastSettingsPosition, "position");
    le::putU8(raw, kReturnComponents + kComponentStride * p + element(c, 0, 3, "component"), on ? 1 : 0);
}
void TScoringSettings::setYardageComponent(int position, YardageComponent c, bool on)
{
    // DefaultScoringSettings uses this to switch on the default yardage, such as passing and
    // rushing for position 2.
    const std::size_t p = element(position, 0, kLastSettingsPosition, "position");
    le::putU8(raw, kYardageComponents + kComponentStride * p + element(c, 0, 5, "component"), on ? 1 : 0);
}

// ---- TResultSettings

std::int16_t TResultSettings::season() const
{
    return le::i16(raw, kSeason);
}
void TResultSettings::setSeason(std::int16_t v)
{
    // ResetScoringDefinitions calls this after clear(), so that each per-season copy carries its
    // own year.
    le::putI16(raw, kSeason, v);
}

void TScoringSettings::setTieResolution(std::uint8_t v)
{
    le::putU8(raw, kTieResolution, v);
}
void TScoringSettings::setRoundWeekTotals(bool on)
{
    le::putU8(raw, kRoundWeekTotals, on ? 1 : 0);
}
void TScoringSettings::setDefenseReducesOpponent(bool on)
{
    le::putU8(raw, kDefenseReducesOpponent, on ? 1 : 0);
}
void TScoringSettings::setTeamMinimum(bool inUse, float minimum)
{
    // The flag and the value are independent bytes of the record: passing false still replaces the
    // stored minimum.
    le::putU8(raw, kTeamMinimumInUse, inUse ? 1 : 0);
    le::putF32(raw, kTeamMinimum, minimum);
}
void TScoringSettings::setFirstTeamBonus(float v)
{
    le::putF32(raw, kFirstTeamBonus, v);
}
void TScoringSettings::setBenchPercentage(std::int8_t v)
{
    // Stored as the bit pattern of the signed value, matching the cast in benchPercentage().
    le::putU8(raw, kBenchPercentage, static_cast<std::uint8_t>(v));
}
void TScoringSettings::setBestLineup(bool on)
{
    le::putU8(raw, kBestLineup, on ? 1 : 0);
}
void TScoringSettings::setReservesAsBench(bool on)
{
    // The default settings write 1 to this same byte by its offset.
    le::putU8(raw, kReservesAsBench, on ? 1 : 0);
}
void TScoringSettings::setReservePercentage(std::int8_t v)
{
    le::putU8(raw, kReservePercentage, static_cast<std::uint8_t>(v));
}
void TScoringSettings::setOncePerWeekPoints(bool on)
{
    le::putU8(raw, kOncePerWeek, on ? 1 : 0);
}
void TScoringSettings::setRoundTeamTotals(bool on)
{
    le::putU8(raw, kRoundTeamTotals, on ? 1 : 0);
}

std::uint8_t TResultSettings::tieMode() const
{
    return le::u8(raw, kTieMode);
}
float TResultSettings::winWeight() const
{
    return le::f32(raw, kWinWeight);
}
float TResultSettings::categoryWeight(int category) const
{
    // Weights are floats indexed by category from 0 to kLastCategory, so the category number is
    // used without a shift: category 3 is 12 bytes in. The range covers the header ids as well.
    return le::f32(raw, kCategoryWeights + 4 * element(category, 0, kLastCategory, "category"));
}
void TResultSettings::setTieMode(std::uint8_t v)
{
    le::putU8(raw, kTieMode, v);
}
void TResultSettings::setWinWeight(float v)
{
    le::putF32(raw, kWinWeight, v);
}
void TResultSettings::setCategoryWeight(int category, float v)
{
    // The offset has to match categoryWeight(). Slot 0 can be written too, although the catalogue
    // starts at 1.
    le::putF32(raw, kCategoryWeights + 4 * element(category, 0, kLastCategory, "category"), v);
}

} // namespace quil
