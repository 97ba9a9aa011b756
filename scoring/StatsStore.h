// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"
#include "league/Calendar.h"
#include "scoring/StatsRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quil {

// One week of individual statistics: the entries in the order read or appended.
struct WeekStatEntries
{
    std::int32_t count = 0;
    FixedTable<TIndStatEntry, 1, kEntriesPerWeek> entries;
};

// The NFL statistics of one season (unit F_Stats).
struct StatsStore
{
    FixedTable<WeekStatEntries, 1, kStatsWeeks> IndStats;
    FixedTable<FixedTable<TTeamWeekStats, 1, kProTeams>, 1, kStatsWeeks> TeamStats;
    // Team records of the weeks after the season's last week (valid team, week up to 22): no slot shows
    // them, but they are written back after the season's slots so that a rewrite loses nothing.
    std::vector<TTeamWeekStats> ExtraTeamRecords;
    std::int16_t LoadedStatsSeason = 0;
    bool StatsChanged = false;
    TIndStatEntry PendingStatEntry;
    // Raised by every change of a season's statistics, so that what was computed from them can tell. A
    // load of what was saved leaves it; edits that a change of season drops raise it again.
    FixedTable<std::uint64_t, kFirstSeason, kLastSeason> Revision;
    std::uint64_t revisionCounter = 0;
    bool unsavedEdits = false;
};

// The one program-wide instance.
StatsStore& statsStore();

// Makes a season's statistics current: without Force a request for 1999 while `StatsSeason` is 1998 loads
// 1998; the season already loaded is not read again (even with Force); a change of season first saves
// the season being left (when edited); a missing file leaves its table empty.
void LoadSeasonStats(int season, bool force);

// Writes the tables to the season's two files in the program folder when they were edited or when
// forced, each file replaced atomically. A file that cannot be written raises QuilError(Io).
void SaveSeasonStats(int season, bool force);

// Drops the tables and reads the season's files again, even when that season is loaded: the edit flag is
// cleared and nothing is saved first. The weekly archive import uses it after replacing the files.
void ReloadSeasonStats(int season);

// Appends `PendingStatEntry` to the entries of `CurrentWeek` and clears it. A week outside 1..22 or a
// full week (2200 entries) throws RangeError and changes nothing.
void AddIndividualStatEntry();

// Marks the loaded season's statistics as changed in memory (every editor calls it).
void MarkStatsEdited();
// The revision of a season's statistics (0 outside the calendar).
std::uint64_t StatsRevision(int season);

// Recounts the NFL points (field 4) of every team-week of `CurrentSeason` from its scoring plays, by the
// score types the current scoring settings count.
void RecalcTeamPoints();

// Read access for the points engine, the results and the reports.
std::span<const TIndStatEntry> IndStatEntries(int week);
const TTeamWeekStats& TeamWeekStats(int week, int team);

// Shut-down: saves the loaded season when it was edited; a failure is shown and the close goes on.
void SaveStatsOnShutDown();

} // namespace quil
