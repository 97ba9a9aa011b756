// SPDX-License-Identifier: MIT
#include "scoring/StatsStore.h"

#include "core/ByteReader.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "platform/FileSystem.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Keeps one season's statistics in the shared store and moves them between memory and the season's
// two files. Loading saves the season being left if it was edited, empties the tables, streams
// both files into them and recounts the NFL points. Saving builds both files in memory before
// writing either. Individual lines sit in 1-based weekly lists governed by a count, team records
// in week and team slots, with records of later weeks kept aside.
constexpr const char* kIndReadError = "Error Reading IND stat file.";
constexpr const char* kTeamReadError = "Error Reading TEAM stat file.";

// Loading and saving both resolve the name here, so a save goes to the path a load would look up.
fs::path statsFilePath(const std::string& name)
{
    return findFileNoCase(program().ProgramDir, name);
}

// A plain message box with an OK button.
void showPlain(const char* text)
{
    ui().messageBox(MessageType::Information, text, Buttons::Ok);
}

void clearIndStats(StatsStore& s)
{
    for (WeekStatEntries& week : s.IndStats) {
        // Readers rely on count to tell how many entries are valid, so it has to drop together
        // with the entries.
        week.count = 0;
        week.entries.reset();
    }
}

void clearTeamStats(StatsStore& s)
{
    s.TeamStats.reset();
    // Left in place, these records would be written into the next season's file.
    s.ExtraTeamRecords.clear();
}

void loadIndFile(StatsStore& s, int season)
{
    const fs::path path = statsFilePath(IndStatsFileName(season));
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing. A missing file
    // is no error: the tables stay as the caller cleared them.
    if (!fs::is_regular_file(path, ec)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // There but unreadable: said, so that an empty table is not taken for the file's contents.
        showPlain(kIndReadError);
        return;
    }
    bool overflow = false;
    const bool partial = readIndStatsStream(in, [&s, &overflow](int week, const TIndStatEntry& entry) {
        // A week outside 1..22 has no table: the record is skipped.
        if (!s.IndStats.contains(week)) {
            return;
        }
        WeekStatEntries& w = s.IndStats[week];
        if (w.count >= kEntriesPerWeek) {
            overflow = true;
            return;
        }
        ++w.count;
        w.entries[w.count] = entry;
    });
    if (partial || overflow) {
        showPlain(kIndReadError);
    }
}

void loadTeamFile(StatsStore& s, int season, int weeks)
{
    const fs::path path = statsFilePath(TeamStatsFileName(season));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        showPlain(kTeamReadError);
        return;
    }
    const bool partial = readTeamStatsStream(in, [&s, weeks](const TTeamWeekStats& record) {
        // Bytes from 128 up turn negative, so 200 becomes -56 and fails the range test below.
        const int team = static_cast<std::int8_t>(record.team());
        const int week = record.week();
        if (team < 1 || team > kProTeams || week < 1 || week > kStatsWeeks) {
            return;
        }
        if (week <= weeks) {
            // A later record for the same week and team replaces the earlier one.
            s.TeamStats[week][team] = record;
            return;
        }
        // Beyond the season's weeks: kept aside, the last record of a week and team winning as in the slots.
        auto same = std::find_if(s.ExtraTeamRecords.begin(), s.ExtraTeamRecords.end(),
                                 [&](const TTeamWeekStats& r) { return r.team() == team && r.week() == week; });
        if (same != s.ExtraTeamRecords.end()) {
            *same = record;
        } else {
            s.ExtraTeamRecords.push_back(record);
        }
    });
    if (partial) {
        showPlain(kTeamReadError);
    }
}

// A slot edited before its team and week bytes were set would be skipped when read back: name it by its place.
void nameEditedSlot(TTeamWeekStats& slot, int week, int team)
{
    // An untouched slot has to stay all zeros: it is written that way, and its team number 0 makes
    // the loader skip it, which leaves the slot blank again.
    if (slot.team() == 0 && !slot.isZero()) {
        slot.setField(TTeamWeekStats::Team, static_cast<std::uint8_t>(team));
        slot.setField(TTeamWeekStats::Week, static_cast<std::uint8_t>(week));
    }
}

} // namespace

void LoadSeasonStats(int season, bool force)
{
    // Comes before the comparison with the loaded season, so that a redirected request for 1999
    // finds 1998 already loaded.
    if (!force && season == 1999 && program().StatsSeason == 1998) {
        season = 1998;
    }
    BusyCursor busy;
    StatsStore& s = statsStore();
    // Holds for a forced call too; force only switches off the 1999 rule above.
    if (season == s.LoadedStatsSeason) {
        return;
    }
    // Checked before anything changes: a season without a calendar, or a failed save of the season
    // being left, leaves the loaded season as it was.
    const int weeks = calendar().WeeksPerSeason[season];
    // A season of 0 means nothing is loaded yet, so there is nothing to save.
    if (s.LoadedStatsSeason != 0) {
        SaveSeasonStats(s.LoadedStatsSeason, false);
    }
    s.LoadedStatsSeason = static_cast<std::int16_t>(season);

    // Each table is emptied before its file is read, because a missing file returns without
    // touching it and the old season's data would remain.
    clearIndStats(s);
    loadIndFile(s, season);
    clearTeamStats(s);
    loadTeamFile(s, season, weeks);
    RecalcTeamPoints();
}

void SaveSeasonStats(int season, bool force)
{
    StatsStore& s = statsStore();
    // Season 0 is refused even when forced, since it names no loaded season.
    if (season == 0 || !(force || s.StatsChanged)) {
        return;
    }
    const int weeks = calendar().WeeksPerSeason[season];

    // Every week the table holds is written, so entries of a week after the season's last survive.
    ByteWriter ind;
    // The reader skips 9 bytes before the first record. With 100 entries the file is 9 + 100 * 9 =
    // 909 bytes.
    ind.zeros(kIndHeaderSize);
    std::array<std::byte, TIndStatEntry::kSize> entry{};
    for (int week = 1; week <= kStatsWeeks; ++week) {
        const WeekStatEntries& w = s.IndStats[week];
        for (int i = 1; i <= w.count; ++i) {
            ind.u8(static_cast<std::uint8_t>(week));
            w.entries[i].encode(entry);
            ind.bytes(entry);
        }
    }

    ByteWriter team;
    for (int week = 1; week <= weeks; ++week) {
        for (int t = 1; t <= kProTeams; ++t) {
            // A reference, so the team and week bytes filled in for the file also stay in memory.
            TTeamWeekStats& slot = s.TeamStats[week][t];
            nameEditedSlot(slot, week, t);
            // Blank slots are written too: a season of 17 weeks gives 17 * 31 = 527 records before
            // the extra ones.
            team.bytes(slot.bytes());
        }
    }
    for (const TTeamWeekStats& extra : s.ExtraTeamRecords) {
        team.bytes(extra.bytes());
    }

    writeFileAtomic(statsFilePath(IndStatsFileName(season)), ind.bytes());
    writeFileAtomic(statsFilePath(TeamStatsFileName(season)), team.bytes());
}

void ReloadSeasonStats(int season)
{
    StatsStore& s = statsStore();
    (void)calendar().WeeksPerSeason[season]; // a season outside the calendar throws and changes nothing
    clearIndStats(s);
    clearTeamStats(s);
    s.StatsChanged = false;
    // With 0 here LoadSeasonStats neither returns early nor saves the tables just dropped, which
    // would overwrite the files about to be read.
    s.LoadedStatsSeason = 0;
    // Forced, so that 1999 is read as 1999 and not redirected to 1998.
    LoadSeasonStats(season, true);
}

void AddIndividualStatEntry()
{
    StatsStore& s = statsStore();
    const int week = program().CurrentWeek;
    if (!s.IndStats.contains(week)) {
        throw RangeError("week " + std::to_string(week) + " has no statistics");
    }
    WeekStatEntries& w = s.IndStats[week];
    if (w.count >= kEntriesPerWeek) {
        throw RangeError("week " + std::to_string(week) + " already holds " + std::to_string(kEntriesPerWeek) +
                         " statistics lines");
    }
    // Both checks have passed, so a throw leaves the pending entry ready for another try. The
    // count goes up first because entries start at 1: the first line lands in entry 1.
    ++w.count;
    w.entries[w.count] = s.PendingStatEntry;
    s.PendingStatEntry = TIndStatEntry{};
}

void RecalcTeamPoints()
{
    StatsStore& s = statsStore();
    const TScoringSettings& settings = scoringDefinitions().ScoringSettings;
    const int weeks = calendar().WeeksPerSeason[program().CurrentSeason];
    for (int week = 1; week <= weeks; ++week) {
        for (int t = 1; t <= kProTeams; ++t) {
            TTeamWeekStats& record = s.TeamStats[week][t];
            // Counting starts from 0 and ignores the stored points, so repeated calls give the
            // same result. A touchdown with MakePat, a 42-yard field goal and a safety, all
            // counted by the settings, make 7 + 3 + 2 = 12.
            int points = 0;
            for (int k = 1; k <= record.playCount(); ++k) {
                const ScoringPlay play = record.play(k);
                // An uncounted type loses its points-after as well.
                if (!settings.scoreTypeCounted(play.scoreType)) {
                    continue;
                }
                if (play.scoreType == Safety) {
                    points += 2;
                } else if (play.scoreType == FieldGoal) {
                    // A missed field goal has its distance stored negated, so it adds nothing.
                    points += play.length > 0 ? 3 : 0;
                } else {
                    points += 6;
                    if (play.pointsAfter == MakePat) {
                        points += 1;
                    } else if (play.pointsAfter == PassConversion || play.pointsAfter == RushConversion ||
                               play.pointsAfter == ReceiveConversion) {
                        points += 2;
                    }
                }
            }
            record.setField(TTeamWeekStats::NflPoints, static_cast<std::uint8_t>(std::min(points, 255)));
        }
    }
}

std::span<const TIndStatEntry> WeekStatLines(int week)
{
    const WeekStatEntries& w = statsStore().IndStats[week];
    // The span looks straight into the week's table with the count of this moment; fetch it again
    // after adding a line or loading a season.
    return {&w.entries[1], static_cast<std::size_t>(w.count)};
}

const TTeamWeekStats& TeamWeekStats(int week, int team)
{
    return statsStore().TeamStats[week][team];
}

void SaveStatsOnShutDown()
{
    try {
        // Not forced, so an unedited season writes nothing, and with no season loaded the call
        // returns at once.
        SaveSeasonStats(statsStore().LoadedStatsSeason, false);
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

} // namespace quil
