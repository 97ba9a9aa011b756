// SPDX-License-Identifier: MIT
#pragma once

// The results of every week already played, for every season kept (ZELKDATA.RES), and the
// commissioner's manual corrections of the standings (ZELKDATA.MST).

#include "core/FixedTable.h"
#include "core/RawRecord.h"
#include "scoring/WeekResults.h"

#include <cstdint>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kHistResultsCapacity = 5000;
inline constexpr int kManualStandingCapacity = 5000;
inline constexpr std::string_view kResultsMember = "ZELKDATA.RES";
inline constexpr std::string_view kManualStandingsMember = "ZELKDATA.MST";

// One manual correction of a team's standings in one week (23 bytes).
class TManualStanding : public RawRecord<23>
{
public:
    // clang-format off
    static constexpr std::size_t kSeason = 0; // i16
    static constexpr std::size_t kWeek = 2;   // u8
    static constexpr std::size_t kTeam = 3;   // i16
    static constexpr std::size_t kCounts = 5; // nine i16
    enum Count : int {
        Wins = 0, Losses, Ties, DivisionWins, DivisionLosses, DivisionTies, ConferenceWins, ConferenceLosses,
        ConferenceTies,
    };
    // clang-format on
    static constexpr int kCountFields = 9;

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::uint8_t week() const
    {
        return u8(kWeek);
    }
    std::int16_t team() const
    {
        return i16(kTeam);
    }
    std::int16_t count(Count c) const
    {
        return i16(kCounts + 2 * static_cast<std::size_t>(element(c, 0, kCountFields - 1, "count")));
    }
    void setCount(Count c, std::int16_t v)
    {
        setI16(kCounts + 2 * static_cast<std::size_t>(element(c, 0, kCountFields - 1, "count")), v);
    }
};

struct ResultsHistoryTables
{
    FixedTable<TWeekResult, 1, kHistResultsCapacity> HistResults;
    FixedTable<TManualStanding, 1, kManualStandingCapacity> ManualStandings;
};

ResultsHistoryTables& resultsHistory();

// Every results table empty and the scores not current (a new league).
void ClearResultsTables();

// The header's counts, clamped to the tables for use as loop bounds.
int histResultsCount();
int manualStandingCount();

// Member readers (called with "ZELKDATA.RES" and "ZELKDATA.MST"); a missing member reads as no records.
void ReadHistResultsFile(const ZipReader& zip, std::string_view member);
void ReadManualStandingsFile(const ZipReader& zip, std::string_view member);

// Replaces the season's records in the history by the weeks of `WeekResults` that hold points. Throws
// RangeError, changing nothing, when the history has no room for them.
void StoreSeasonResults(int season);
// `WeekResults` := the season's records of the history. Records naming a week or team outside the table
// are skipped with one corrupt-file error.
void LoadSeasonResults(int season);

} // namespace quil
