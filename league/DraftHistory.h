// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/FixedTable.h"

#include <cstdint>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kDraftCapacity = 7000;
inline constexpr int kDraftRounds = 64;
inline constexpr int kDraftPicks = 64;

// One draft history record (ZELKDATA.DRA, 20 bytes).
struct TDraftRec
{
    static constexpr std::size_t kSize = 20;

    std::uint16_t season = 0;
    std::uint8_t kind = 0;
    std::uint8_t round = 0; // 0: assigned without a pick
    std::uint8_t pick = 0;  // 0: assigned without a pick
    std::uint16_t team = 0;
    std::uint16_t player = 0;
    double salary = 0;
    std::uint8_t contract = 0;
    std::uint16_t last = 0; // carried, not used here

    friend bool operator==(const TDraftRec&, const TDraftRec&) = default;
};

struct TDraftPick
{
    std::uint16_t team = 0;
    std::uint16_t player = 0;
    double salary = 0;
    std::uint8_t contract = 0;
    std::uint16_t last = 0;

    friend bool operator==(const TDraftPick&, const TDraftPick&) = default;
};

struct TDraftRound
{
    std::uint16_t count = 0;
    FixedTable<TDraftPick, 1, kDraftPicks> picks;
};

struct DraftData
{
    // Records 1..count in file order; the count is the league header's (offset 942).
    FixedTable<TDraftRec, 1, kDraftCapacity> DraftHistory;
    FixedTable<std::int32_t, 1, kDraftRounds> DraftTimes; // seconds per round
    FixedTable<TDraftRound, 1, kDraftRounds> DraftBoard;
    // Raised by every writer of DraftHistory or its count (see core/Revision.h).
    std::uint64_t Revision = 0;

    int historyCount() const;
};

DraftData& draft();

TDraftRec decodeDraftRec(ByteView bytes); // a short record leaves the rest zero
// The same into `rec`, field by field: every field is written, straight into a table's slot.
void decodeDraftRec(ByteView bytes, TDraftRec& rec);
void encodeDraftRec(const TDraftRec& rec, std::span<std::byte> out);

// Empties the history and sets the round time limits to their defaults (300, 240, 180, 120, then 60).
void SetDraftDefaults();
void LoadDraftHistory(const ZipReader& zip, std::string_view member);
void LoadDraftTimes(const ZipReader& zip, std::string_view member);
// Appends a record after the last one; RangeError when the history is full.
void appendDraftRecord(const TDraftRec& rec);
// The current season's board for one draft kind.
void BuildDraftBoard(int kind);

// Player `from` becomes `to` in every draft history record (draft and keeper picks).
void ReplacePlayerInDraftHistory(std::uint16_t from, std::uint16_t to);

} // namespace quil
