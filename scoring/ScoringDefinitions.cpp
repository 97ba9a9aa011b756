// SPDX-License-Identifier: MIT
#include "scoring/ScoringDefinitions.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "platform/ZipArchive.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <algorithm>

namespace quil {
namespace {

// A full member is about 300 KB (800 rules and 22 settings records); anything far larger is corrupt.
constexpr std::uint64_t kScoringMemberCap = 16u << 20;
// A higher version only brings a warning; the member is still read with the layout below.
constexpr std::int32_t kHighestScoringVersion = 1;

// clang-format off
// The member header.
constexpr std::size_t kVersionAt = 0;
// The header gives the size of a rule but no count is read for rules: they fill the rest of the
// member, and their number follows from its length.
constexpr std::size_t kRuleSizeAt = 4;
constexpr std::size_t kSettingsSizeAt = 12;
// Settings records come first after the header, then the result records, then the rules. Each
// section starts where the one before it ended.
constexpr std::size_t kSettingsCountAt = 16;
constexpr std::size_t kResultSizeAt = 20;
constexpr std::size_t kResultCountAt = 24;
// clang-format on

constexpr const char* kSizeError = "Corrupt File: Incorrect Scoring File Size";
constexpr const char* kVersionKind = "Scoring";
// Shown after the count in the league header has already been corrected.
constexpr const char* kOutOfSynch = "Fantasy Scoring Definitions File is Out of Synch!\nZELK will attempt to fix it...";

// Guards each access to the per-season tables, which have entries for 1990 to 2000 only, both ends
// included.
bool hasSettingsSlot(int season)
{
    return season >= kFirstSettingsSeason && season <= kLastSettingsSeason;
}

// Reads `count` records of `size` bytes from `pos` on, handing each to `store`. False when the section
// cannot be read whole: a size of 0 or less with records to read, or records running past the end.
template <typename Store>
bool readSection(ByteView data, std::size_t& pos, std::int32_t size, std::int32_t count, Store store)
{
    // An empty section is valid whatever its record size says, and leaves pos where it was.
    if (count <= 0) {
        return true;
    }
    if (size <= 0) {
        return false;
    }
    const auto recordSize = static_cast<std::size_t>(size);
    for (std::int32_t i = 0; i < count; ++i) {
        // Compares with what is left instead of adding to pos, so a huge record size cannot
        // overflow the sum. With 250 bytes left and records of 100, two are stored and the third
        // makes the result false; the two stay stored.
        if (data.size() - pos < recordSize) {
            return false;
        }
        store(data.subspan(pos, recordSize));
        pos += recordSize;
    }
    return true;
}

// A settings or second block record goes whole into the per-season copy its season names; records of
// other seasons, and records too short to name one, have no slot.
template <typename Record, typename Table> void storeSeasonRecord(Table& table, ByteView record)
{
    if (record.size() < 2) {
        return;
    }
    // Both record types are taken to start with their season, which is why one function serves
    // both tables.
    const int season = le::i16(record, 0);
    if (hasSettingsSlot(season)) {
        table[season].overlay(record);
    }
}

} // namespace

std::int16_t PositionCategoryList::at(int place) const
{
    // On an empty list every place throws, since 1 is already above a count of 0.
    if (place < 1 || place > count) {
        throw RangeError("category place " + std::to_string(place) + " outside 1.." + std::to_string(count));
    }
    return ids[static_cast<std::size_t>(place - 1)];
}

void PositionCategoryList::append(std::int16_t category)
{
    // The limit also keeps count within its 8 bits.
    if (count < kMaxPositionCategories) {
        ids[count] = category;
        ++count;
    }
}

// The count is not kept beside the rules, so emptying the rule table does not change it. Code that
// replaces the rules has to set it as well.
long ScoringRuleCount()
{
    return league().LeagueHead.i32(TLeagueHeader::kScoringRuleCount);
}

void SetScoringRuleCount(long count)
{
    // The header field has 32 bits, so a larger long would be cut; the loader here passes at most
    // kMaxScoringRules.
    league().LeagueHead.setI32(TLeagueHeader::kScoringRuleCount, static_cast<std::int32_t>(count));
}

TScoringSettings DefaultScoringSettings()
{
    // Settings not named below keep the values of a newly constructed record.
    TScoringSettings s;
    for (int type : {1, 2, 3, 12}) {
        s.setScoreTypeCounted(type, true);
    }
    // The order is narrow team, wide team, narrow player, wide player.
    s.setWidths(3, 4, 2, 3);
    // Position 2 counts passing and rushing yards, while positions 3, 4, 5 and 14 count rushing
    // and receiving.
    s.setYardageComponent(2, TScoringSettings::Passing, true);
    s.setYardageComponent(2, TScoringSettings::Rushing, true);
    for (int position : {3, 4, 5, 14}) {
        s.setYardageComponent(position, TScoringSettings::Rushing, true);
        s.setYardageComponent(position, TScoringSettings::Receiving, true);
    }
    // These flags are written by offset; the first two are neighbouring bytes.
    for (std::size_t off :
         {TScoringSettings::kUnusedFlags, TScoringSettings::kUnusedFlags + 1, TScoringSettings::kReservesAsBench}) {
        s.setU8(off, 1);
    }
    return s;
}

void ResetScoringDefinitions()
{
    ScoringDefinitions& d = scoringDefinitions();
    d.ScoringRules.reset();
    // Must come before the loop, which copies these defaults into each season.
    d.ScoringSettings = DefaultScoringSettings();
    d.ResultSettings.clear();
    for (int season = kFirstSettingsSeason; season <= kLastSettingsSeason; ++season) {
        d.SeasonScoringSettings[season] = d.ScoringSettings;
        // The season is stamped after the copy, which would otherwise bring the season field of
        // the defaults with it.
        d.SeasonScoringSettings[season].setSeason(static_cast<std::int16_t>(season));
        d.SeasonResultSettings[season].clear();
        d.SeasonResultSettings[season].setSeason(static_cast<std::int16_t>(season));
    }
    d.PositionCategories.reset();
    d.RuleIndex.reset();
    // Weeks computed under the old rules no longer hold.
    weekPointsCache().WeekComputed.reset();
}

void ReadScoringMember(std::optional<ByteView> member)
{
    // Starting from the defaults means that a missing or damaged member still leaves usable
    // settings, with zero rules or those read before the damage.
    ResetScoringDefinitions();
    ScoringDefinitions& d = scoringDefinitions();
    long rulesRead = 0;

    if (member) {
        const ByteView data = *member;
        bool corrupt = data.size() < kMemberHeaderSize;
        std::int32_t version = 0;
        if (!corrupt) {
            version = le::i32(data, kVersionAt);
            std::size_t pos = kMemberHeaderSize;
            const bool settingsWhole =
                readSection(data, pos, le::i32(data, kSettingsSizeAt), le::i32(data, kSettingsCountAt),
                            [&d](ByteView r) { storeSeasonRecord<TScoringSettings>(d.SeasonScoringSettings, r); });
            // Not tried after a broken settings section, because pos then no longer marks the
            // start of the results.
            const bool resultsWhole =
                settingsWhole &&
                readSection(data, pos, le::i32(data, kResultSizeAt), le::i32(data, kResultCountAt),
                            [&d](ByteView r) { storeSeasonRecord<TResultSettings>(d.SeasonResultSettings, r); });
            // Done even if a section was cut short, so the records stored up to then take effect.
            // A season outside 1990 to 2000 keeps the defaults set by the reset.
            const int current = program().CurrentSeason;
            if (hasSettingsSlot(current)) {
                d.ScoringSettings = d.SeasonScoringSettings[current];
                d.ResultSettings = d.SeasonResultSettings[current];
            }

            const std::int32_t ruleSize = le::i32(data, kRuleSizeAt);
            // The start of the rules is known only when both sections before them were read whole,
            // and a size of 0 would divide by zero below.
            if (!resultsWhole || ruleSize <= 0) {
                corrupt = true;
            } else {
                const auto size = static_cast<std::size_t>(ruleSize);
                const std::size_t rest = data.size() - pos;
                // With 1050 bytes left and rules of 100, ten rules are loaded and the 50 odd bytes
                // mark the member as corrupt; the ten are kept. Whole records beyond the 800th are
                // passed over and do not count as corruption.
                const std::size_t whole = rest / size;
                for (std::size_t i = 0; i < whole && rulesRead < kMaxScoringRules; ++i) {
                    ++rulesRead;
                    d.ScoringRules[rulesRead].overlay(data.subspan(pos + i * size, size));
                }
                corrupt = rest % size != 0;
            }
        }
        // Reports the damage and goes on with what was read.
        if (corrupt) {
            showError(kSizeError);
        }
        // A member too short for its header leaves version at 0, so it gives the size error
        // without this warning.
        if (version > kHighestScoringVersion) {
            showWarning(versionMismatchText(kVersionKind));
        }
    }

    // Has to run before the index is built, since BuildScoringIndex takes its loop limit from this
    // count. A missing member with a header count of 12 sets the count to 0 and warns.
    if (ScoringRuleCount() != rulesRead) {
        SetScoringRuleCount(rulesRead);
        showWarning(kOutOfSynch);
    }

    BuildScoringIndex();
    // Sorting follows the build, which appends the categories in rule order.
    SortScoringCategories();
    weekResults().ScoresCurrent = false;
    RecalcTeamPoints();
}

void ReadScoringFile(const ZipReader& zip, std::string_view member)
{
    std::optional<Bytes> bytes;
    try {
        bytes = extractMember(zip, member, kScoringMemberCap);
    } catch (const QuilError& e) {
        // Only the size limit is handled here; other archive errors go on to the caller.
        if (e.code() != ErrorCode::TooLarge) {
            throw;
        }
        // Far larger than any scoring system: read as a member holding only a bad header.
        bytes = Bytes{};
    }
    // An empty buffer and a missing member differ: the empty one is shorter than the header and
    // shows the size error, the missing one loads defaults without it.
    if (bytes) {
        ReadScoringMember(ByteView(*bytes));
    } else {
        ReadScoringMember(std::nullopt);
    }
}

void BuildScoringIndex()
{
    ScoringDefinitions& d = scoringDefinitions();
    d.RuleIndex.reset();
    d.PositionCategories.reset();
    // The count comes from the league header and could be negative or above the table size, so it
    // is limited before it is used as an index range.
    const long count = std::clamp<long>(ScoringRuleCount(), 0, kMaxScoringRules);
    const int season = program().CurrentSeason;
    for (int r = 1; r <= count; ++r) {
        const TScoringRule& rule = d.ScoringRules[r];
        const int position = rule.position();
        const int category = rule.category();
        // Rules of other seasons, and rules the index has no room for, stay in the table unindexed.
        if (rule.season() != season || position > kLastIndexPosition || category < kFirstCategory ||
            category > kLastCategory) {
            continue;
        }
        // When two rules share a position and category, the later one wins here: with rules 5 and
        // 9 the entry names 9. The category is appended for both, so the list then holds it twice.
        d.RuleIndex[position][category] = RuleIndexEntry{true, static_cast<std::int16_t>(r)};
        d.PositionCategories[position].append(static_cast<std::int16_t>(category));
    }
}

// The list of position 0 is left in rule order.
void SortScoringCategories()
{
    ScoringDefinitions& d = scoringDefinitions();
    for (int position = 1; position <= 22; ++position) {
        PositionCategoryList& list = d.PositionCategories[position];
        // Sorts only the filled part, as the unused ids behind count are zeros. A list of 8, 82
        // becomes 82, 8, because their places are 10 and 9.
        std::stable_sort(list.ids.begin(), list.ids.begin() + list.count,
                         [](std::int16_t a, std::int16_t b) { return DisplayPlace(a) < DisplayPlace(b); });
    }
}

void StoreSeasonScoring(int season)
{
    ScoringDefinitions& d = scoringDefinitions();
    // Settings of a season without a slot are not kept, and selecting that season again gives the
    // defaults.
    if (hasSettingsSlot(season)) {
        d.SeasonScoringSettings[season] = d.ScoringSettings;
        d.SeasonResultSettings[season] = d.ResultSettings;
    }
}

void SelectSeasonScoring(int season)
{
    ScoringDefinitions& d = scoringDefinitions();
    // The rules of all seasons stay loaded, so a season change swaps the settings and rebuilds the
    // index without reading the member again.
    if (hasSettingsSlot(season)) {
        d.ScoringSettings = d.SeasonScoringSettings[season];
        d.ResultSettings = d.SeasonResultSettings[season];
    } else {
        d.ScoringSettings = DefaultScoringSettings();
        d.ResultSettings.clear();
    }
    BuildScoringIndex();
}

} // namespace quil
