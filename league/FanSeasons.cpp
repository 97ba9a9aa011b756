// SPDX-License-Identifier: MIT
// The season settings (ZELKDATA.FAS): defaults and reader.
#include "league/FanSeasons.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/ProgramState.h"

#include <string>

namespace quil {
namespace {

constexpr int kFanSeasonVersion = 3;

struct PositionDefault
{
    int position;
    std::uint8_t inUse, rosterMin, rosterMax, startersMin, startersMax, countsAs;
};

// clang-format off
constexpr PositionDefault kPositionDefaults[] = {
    {2, 1, 1, 3, 1, 1, 0},   // Quarterback
    {3, 1, 1, 4, 2, 2, 0},   // Running Back
    {4, 1, 2, 5, 2, 3, 0},   // Wide Receiver
    {5, 1, 1, 2, 0, 1, 0},   // Tight End
    {6, 1, 1, 2, 1, 1, 0},   // Kicker
    {10, 1, 1, 2, 1, 1, 0},  // Team Defense
    {14, 0, 0, 0, 0, 0, 3},  // Fullback counts as Running Back
    {15, 0, 0, 0, 0, 0, 13}, // Cornerback counts as Defensive Back
    {16, 0, 0, 0, 0, 0, 13}, // Safety counts as Defensive Back
    {17, 0, 0, 0, 0, 0, 11}, // Defensive Tackle counts as Defensive Lineman
    {18, 0, 0, 0, 0, 0, 11}, // Defensive End counts as Defensive Lineman
};
// clang-format on

// The draft and roster start dates must lie within the league year's spring and the season's eighth week.
void repairDates(TFanSeason& fs)
{
    const int season = fs.season();
    const DayNumber first = calendar().LeagueYearStart[season];
    const DayNumber last = calendar().SeasonWeekDates[season][8];
    const DayNumber fallback = (calendar().SeasonOpenDates[season] + 1) - 7;
    for (std::size_t off : {TFanSeason::kDraftDate, TFanSeason::kRosterStartDate}) {
        const DayNumber d = fs.i32(off);
        if (d < first || d > last) {
            fs.setI32(off, fallback);
        }
    }
    if (fs.rosterStartDate() > fs.draftDate()) {
        fs.setI32(TFanSeason::kRosterStartDate, fs.draftDate());
    }
}

} // namespace

TFanSeason fanSeasonDefaults(int season)
{
    TFanSeason fs;
    fs.setI16(TFanSeason::kSeason, static_cast<std::int16_t>(season));
    fs.setU8(TFanSeason::kConferenceCount, 1);
    fs.setU8(TFanSeason::kDivisionCount, 1);
    for (int c = 1; c <= 4; ++c) {
        fs.setText(TFanSeason::conferenceNameOffset(c), 60, "Conference " + std::to_string(c));
        for (int d = 1; d <= 4; ++d) {
            fs.setText(TFanSeason::divisionNameOffset(c, d), 60, "Division " + std::to_string(d));
        }
    }
    fs.setU8(TFanSeason::kTieBreaks, 1);
    fs.setU8(TFanSeason::kTieBreaks + 1, 2);
    fs.setU8(TFanSeason::kFirstWeek, 1);
    fs.setU8(TFanSeason::kLastRegularWeek, 14);
    fs.setU8(TFanSeason::kWeek4470, 15);
    fs.setU8(TFanSeason::kLastWeek, 17);
    fs.setU8(TFanSeason::kOwnersPerPlayer, 1);
    for (const PositionDefault& p : kPositionDefaults) {
        fs.setPositionSetting(p.position, PositionSetting::InUse, p.inUse);
        fs.setPositionSetting(p.position, PositionSetting::RosterMin, p.rosterMin);
        fs.setPositionSetting(p.position, PositionSetting::RosterMax, p.rosterMax);
        fs.setPositionSetting(p.position, PositionSetting::StartersMin, p.startersMin);
        fs.setPositionSetting(p.position, PositionSetting::StartersMax, p.startersMax);
        fs.setPositionSetting(p.position, PositionSetting::CountsAs, p.countsAs);
    }
    fs.setU8(TFanSeason::kValue4677, 8);
    fs.setU8(TFanSeason::kRosterLimit, 16);
    fs.setU8(TFanSeason::kMinStarters, 8);
    fs.setU8(TFanSeason::kMaxStarters, 8);
    // The week before the opening game (the opening date itself, not the day before it).
    const DayNumber weekBeforeOpening = (calendar().SeasonOpenDates[season] + 1) - 7;
    fs.setI32(TFanSeason::kDraftDate, weekBeforeOpening);
    fs.setI32(TFanSeason::kRosterStartDate, weekBeforeOpening);
    fs.setI32(TFanSeason::kWeek0Date, calendar().LeagueYearStart[season]);
    fs.setI32(TFanSeason::kPostseasonDate, calendar().SeasonWeekDates[season][calendar().WeeksPerSeason[season] + 1]);
    fs.setI32(TFanSeason::kSalaryStartDate, weekBeforeOpening);
    return fs;
}

void SetFanSeasonDefaults()
{
    league().Revision = newRevision();
    LeagueData& L = league();
    for (int s = kFirstFanSeason; s <= kLastFanSeason; ++s) {
        L.FanSeasons[s] = fanSeasonDefaults(s);
    }
    L.CurrentFanSeason = L.FanSeasons[program().CurrentSeason];
}

void LoadFanSeasons(const ZipReader& zip, std::string_view member)
{
    league().Revision = newRevision();
    LeagueData& L = league();
    for (int s = kFirstFanSeason; s <= kLastFanSeason; ++s) {
        L.FanSeasons[s] = fanSeasonDefaults(s);
    }
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TFanSeason::kSize;
    // Records land in the slot of their own season, so a later record of a season replaces an earlier
    // one; the capacity only bounds a member far longer than any league writes.
    rule.capacity = 64;
    rule.highestVersion = kFanSeasonVersion;
    rule.sizeError = "Corrupt File: Incorrect FanSeason File Size";
    rule.versionKind = "FanSeason";
    readMemberRecords(zip, rule, [&](std::size_t, ByteView record) {
        // Each record names its own season; one without settings ends the loading.
        if (record.size() < 2) {
            throw RangeError("season settings record too short to name its season");
        }
        const int season = le::i16(record, TFanSeason::kSeason);
        if (season < kFirstFanSeason || season > kLastFanSeason) {
            throw RangeError("season settings of " + std::to_string(season) + " outside 1990..2000");
        }
        TFanSeason& fs = L.FanSeasons[season];
        fs.overlay(record);
        repairDates(fs);
    });
    L.CurrentFanSeason = L.FanSeasons[L.LeagueHead.season()];
}

} // namespace quil
