// SPDX-License-Identifier: MIT
#pragma once

// The commissioner's manual scores: fixed point adjustments for one player or one fantasy team in one
// week of one season.

#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kManualScoreCapacity = 1300;
inline constexpr std::size_t kManualScoreDescriptionLength = 30;

// One manual score (ZELKDATA.MSC, 40 bytes).
struct TManualScore : RawRecord<40>
{
    // clang-format off
    static constexpr std::size_t kSeason = 0;       // i16
    static constexpr std::size_t kWeek = 2;         // u8
    static constexpr std::size_t kPlayer = 3;       // i16: > 0 player, -t fantasy team t, 0 nobody
    static constexpr std::size_t kDescription = 5;  // text 30
    static constexpr std::size_t kPoints = 36;      // f32
    // clang-format on

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::uint8_t week() const
    {
        return u8(kWeek);
    }
    std::int16_t player() const
    {
        return i16(kPlayer);
    }
    std::string description() const
    {
        return text(kDescription, kManualScoreDescriptionLength);
    }
    float points() const
    {
        return f32(kPoints);
    }
};

struct ManualScoreTables
{
    FixedTable<TManualScore, 0, kManualScoreCapacity> ManualScores; // slot 0 never filled
    // Raised by every writer of ManualScores or its count (see core/Revision.h).
    std::uint64_t Revision = 0;
};

ManualScoreTables& manualScores();
int manualScoreCount(); // the header's count, clamped to 0..1300

// What a manual score applies to, checked: the only way to use its player field and week as indexes.
struct ManualScoreTarget
{
    enum class Kind { Nobody, Player, Team };
    Kind kind = Kind::Nobody;
    int number = 0;           // player 400..6000 or fantasy team 1..team count
    bool weekInRange = false; // week 1..22
};
ManualScoreTarget manualScoreTarget(const TManualScore& score);

void ClearManualScores();
// Loads the table from the member (called with "ZELKDATA.MSC").
void ReadManualScoresFile(const ZipReader& zip, std::string_view member);

// Player `from` (a player number, above 0) becomes `to` in every manual score entry.
void ReplacePlayerInManualScores(std::int16_t from, std::int16_t to);

} // namespace quil
