// SPDX-License-Identifier: MIT
#include "scoring/ResultsHistory.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/HeaderCounts.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

#include <string>

namespace quil {
namespace {

// Keeps the played weeks of many seasons in one flat, unordered list of records and moves one
// season at a time between that list and the week-by-team table `WeekResults`. The two readers
// fill the history tables from archive members, `StoreSeasonResults` writes a season back into the
// list and `LoadSeasonResults` picks one out of it. Slots run from 1, and the league header holds
// how many are in use, so a change to the list must be matched by the header count.
constexpr std::int32_t kResultsVersion = 1;
constexpr std::int32_t kManualStandingsVersion = 1;
constexpr const char* kResultsSizeError = "Corrupt File: Incorrect HistResults File Size";

} // namespace

void ClearResultsTables()
{
    // In place: each table clears only what it holds, and keeps its memory for the next league.
    ResultsHistoryTables& history = resultsHistory();
    // The header's counts are not touched here, only the tables.
    history.HistResults.reset();
    history.ManualStandings.reset();
    WeekResultsState& results = weekResults();
    results.WeekResults.reset();
    results.LineupPoints.reset();
    results.StandingsTotals.reset();
    results.TeamCategoryTotals.reset();
    results.ScoresCurrent = false;
}

int histResultsCount()
{
    // The header's number can exceed the table, so loops take this clamped value and stay within
    // slots 1..5000.
    return headerCountClamped(TLeagueHeader::kResultsCount, kHistResultsCapacity);
}

int manualStandingCount()
{
    return headerCountClamped(TLeagueHeader::kManualStandingCount, kManualStandingCapacity);
}

void ReadHistResultsFile(const ZipReader& zip, std::string_view member)
{
    ClearWeekResults();
    ResultsHistoryTables& h = resultsHistory();
    h.HistResults.reset(); // no slot past the count keeps an earlier league's record
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TWeekResult::kSize;
    rule.capacity = kHistResultsCapacity;
    rule.highestVersion = kResultsVersion;
    rule.sizeError = kResultsSizeError;
    rule.versionKind = "HistResults";
    rule.outOfSynch = "Fantasy Results History File is Out of Synch!\nZELK will attempt to fix it...";
    // Record indexes start at 0 and table slots at 1, so record 0 lands in slot 1.
    readMemberRecords(
        zip, rule,
        [&h](std::size_t index, ByteView record) { h.HistResults[static_cast<long long>(index) + 1].overlay(record); },
        headerCountAt(TLeagueHeader::kResultsCount));
}

void ReadManualStandingsFile(const ZipReader& zip, std::string_view member)
{
    ResultsHistoryTables& h = resultsHistory();
    h.ManualStandings.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TManualStanding::kSize;
    rule.capacity = kManualStandingCapacity;
    rule.highestVersion = kManualStandingsVersion;
    rule.sizeError = "Corrupt File: Incorrect Manual Standings File Size";
    rule.versionKind = "Manual Standings";
    const MemberReadResult result = readMemberRecords(zip, rule, [&h](std::size_t index, ByteView record) {
        h.ManualStandings[static_cast<long long>(index) + 1].overlay(record);
    });
    // Here the header count is settled after the read, from the number of records actually stored.
    syncCountAfterCursor(TLeagueHeader::kManualStandingCount, result.recordsStored,
                         "Manual Standings are Out of Synch!\nZELK will attempt to fix it...");
}

// `WeekResults` must already hold this season: its rows are filed under `season` whatever season
// they carry themselves.
void StoreSeasonResults(int season)
{
    const int weeks = calendar().WeeksPerSeason[season]; // RangeError outside the calendar, before any change
    ResultsHistoryTables& h = resultsHistory();
    const WeekResultsState& results = weekResults();
    const int teams = league().CurrentFanSeason.teamsInUse();
    int count = histResultsCount();

    // Room first: the season's records go, the weeks with points come.
    int leaving = 0;
    for (int i = 1; i <= count; ++i) {
        leaving += h.HistResults[i].season() == season ? 1 : 0;
    }
    int coming = 0;
    for (int w = 1; w <= std::min(weeks, kResultWeeks); ++w) {
        for (int t = 1; t <= teams; ++t) {
            coming += results.WeekResults[w][t].hasPoints() ? 1 : 0;
        }
    }
    // With 4990 records, 200 leaving and 220 coming, the total is 5010 and the call throws;
    // exactly 5000 still fits. Both loops above only count, so the history is still unchanged at
    // this point.
    if (count - leaving + coming > kHistResultsCapacity) {
        throw RangeError("the results history has no room for the results of " + std::to_string(season) + " (" +
                         std::to_string(count - leaving + coming) + " records, at most " +
                         std::to_string(kHistResultsCapacity) + ")");
    }

    // The last record fills each gap, so the order of the list is not kept. Going downward
    // matters: everything above `i` has been checked, so the record moved in never belongs to the
    // season. With 5 records and the season in slots 2 and 5, slot 5 is cleared, then record 4
    // moves to slot 2, leaving 3.
    for (int i = count; i >= 1; --i) {
        if (h.HistResults[i].season() == season) {
            h.HistResults[i] = h.HistResults[count];
            h.HistResults[count].clear();
            --count;
        }
    }
    for (int w = 1; w <= std::min(weeks, kResultWeeks); ++w) {
        for (int t = 1; t <= teams; ++t) {
            const TWeekResult& r = results.WeekResults[w][t];
            if (!r.hasPoints()) {
                continue;
            }
            TWeekResult& rec = h.HistResults[++count];
            // The whole record is copied first, because the copy would overwrite the season, team
            // and week set below. Those come from the loop position, which is what identifies a
            // row in `WeekResults`.
            rec = r;
            rec.setI16(TWeekResult::kSeason, static_cast<std::int16_t>(season));
            rec.setI16(TWeekResult::kTeam, static_cast<std::int16_t>(t));
            rec.setU8(TWeekResult::kWeek, static_cast<std::uint8_t>(w));
        }
    }
    // Written last, once the slots up to `count` are filled.
    league().LeagueHead.setCount(TLeagueHeader::kResultsCount, count);
}

void LoadSeasonResults(int season)
{
    // Weeks without a record in the history must end up empty, not keep another season's results.
    ClearWeekResults();
    const ResultsHistoryTables& h = resultsHistory();
    WeekResultsState& results = weekResults();
    bool corrupt = false;
    for (int i = 1; i <= histResultsCount(); ++i) {
        const TWeekResult& rec = h.HistResults[i];
        if (rec.season() != season) {
            continue;
        }
        // Checked before the record's week and team are used as table indexes; one bad record does
        // not stop the others from loading.
        if (rec.week() < 1 || rec.week() > kResultWeeks || rec.team() < 1 || rec.team() > kResultTeams) {
            corrupt = true;
            continue;
        }
        // If two records name the same week and team, the later one in the list wins.
        results.WeekResults[rec.week()][rec.team()] = rec;
    }
    if (corrupt) {
        showError(kResultsSizeError);
    }
}

} // namespace quil
