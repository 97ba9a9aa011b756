// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/FixedTable.h"

#include <cstdint>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kScheduleCapacity = 5000;
inline constexpr int kScheduleWeeks = 22;
inline constexpr int kGamesPerWeek = 64;

// One game of the current schedule; the scores are written by the week results.
struct TScheduleGame
{
    std::int16_t first = 0;  // home team (fantasy team id)
    std::int16_t second = 0; // visiting team, 0 = none
    float score1 = 0;
    float score2 = 0;
    std::uint8_t tieWinner = 0; // 1 first, 2 second, else none
    std::int16_t extra = 0;     // carried, not interpreted

    friend bool operator==(const TScheduleGame&, const TScheduleGame&) = default;
};

// A schedule history record (ZELKDATA.SCH, 20 bytes).
struct TScheduleRec
{
    static constexpr std::size_t kSize = 20;

    std::int16_t season = 0;
    std::uint8_t week = 0;
    std::int16_t game = 0;
    TScheduleGame fields;

    friend bool operator==(const TScheduleRec&, const TScheduleRec&) = default;
};

struct ScheduleWeek
{
    std::int32_t count = 0;
    FixedTable<TScheduleGame, 1, kGamesPerWeek> games;
};

struct ScheduleData
{
    // Records 0 .. count - 1 are in use; the count is the league header's (offset 230).
    FixedTable<TScheduleRec, 0, kScheduleCapacity - 1> ScheduleHistory;
    FixedTable<ScheduleWeek, 1, kScheduleWeeks> CurrentSchedule;

    int historyCount() const;
};

ScheduleData& schedule();

// Record codec (20 bytes).
TScheduleRec decodeScheduleRec(ByteView bytes); // a short record leaves the rest zero
// The same into `rec`, field by field: every field is written, straight into a table's slot.
void decodeScheduleRec(ByteView bytes, TScheduleRec& rec);
void encodeScheduleRec(const TScheduleRec& rec, std::span<std::byte> out);

void ClearSchedule();
// season 0: all seasons (the owner program's use); otherwise only that season's records are replaced.
void LoadSchedule(const ZipReader& zip, std::string_view member, int season = 0);
void DeleteSeasonSchedule(int season);
void StoreSeasonSchedule(int season);
void ExtractSeasonSchedule(int season);
// Throws RangeError when storing the current schedule for `season` would overflow the history or a week
// holds more than 64 games.
void checkScheduleRoom(int season);

} // namespace quil
