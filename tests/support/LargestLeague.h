// SPDX-License-Identifier: MIT
#pragma once

// The largest league the formats hold, shared by the benchmarks, the tests and `make_sample_league --largest`:
// 64 teams, 6000 players, every history table full, a full season of statistics, and pro data files at the
// tables' capacity beside it with update files of the largest size one week's update can have.

#include "tests/support/HistoryFixtures.h"
#include "tests/support/PlayerFixtures.h"

#include <filesystem>

namespace quil::test {

inline constexpr const char* kLargestLeagueFileName = "LARGEST.ZZ9";
inline constexpr const char* kLargestPersonalArchiveName = "LARGEST.RK9";
inline constexpr int kLargestTeams = 64;
inline constexpr int kLargestSeason = 1999;
inline constexpr int kLargestWeeksPlayed = 17;

// Every history table full: 5000 transactions, 500 trade rows, 12000 starter changes inside the 1999 season
// with about half superseded, 2000 kitty and 3000 salary entries, 6000 predefined salaries, 99 manual and 199
// changed players, 1300 manual scores, 5000 manual standings.
SampleHistory largestHistory();

// The league archive's bytes: header, 11 seasons of 64 teams, 800 team history records, 5000 schedule and
// 7000 draft records, draft times, 64 lines of notes, web settings of 48 pages, the scoring system, the full
// history, a full results history and (whole only) 50 report definitions of the largest form. With `sixteenths`
// below 16, every table that can grow holds that part of its records (teams too): the inputs of the benchmarks
// that show how each reader grows.
Bytes largestLeagueArchive(int sixteenths = 16);

// The pro database at the tables' capacity (6000 players, 10000 pro transactions plus the derived ones, 5000
// injuries, 5000 games played, 6000 rankings). With `maxUpdates`, the update files are as large as one
// week's update can be, which at most replaces every table: PLAYERS! changes every player once (a larger file
// could only repeat a player), and TRANSAC!, INJURY! and GAMEPLA! each withdraw every stored record (each
// distinct record once) and then add new records dated within one week (games played: one season's week)
// until the table is full again, the transactions leaving room for the derived ones. No record is skipped.
// Without, there are no update files.
ProData largestProData(bool maxUpdates);

// Writes the whole league into `folder`: LARGEST.ZZ9, its owner report archive LARGEST.RK9 (50 definitions of
// the largest form), the pro data files (with or without the largest
// update files), the 1999 statistics files for 17 weeks, the pro schedule and OwnerInf.RTF.
void writeLargestLeague(const std::filesystem::path& folder, bool maxUpdates = true);

// Writes only the pro data files of largestProData into `folder`.
void writeLargestProData(const std::filesystem::path& folder, bool maxUpdates);

} // namespace quil::test
