// SPDX-License-Identifier: MIT
#pragma once

// The league's money ledger (the kitty) and each team's balance.

#include "core/DayNumber.h"
#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kKittyCapacity = 2000;
inline constexpr std::size_t kMoneyDescriptionLength = 40;

// One kitty entry (ZELKDATA.KIT, 62 bytes).
struct TKittyRec : RawRecord<62>
{
    // clang-format off
    static constexpr std::size_t kId = 0;           // i32, linked from transactions and trade rows
    static constexpr std::size_t kKind = 4;         // u8, kept as read
    static constexpr std::size_t kTeam = 5;         // u16
    static constexpr std::size_t kDirection = 7;    // u8: 0 the team pays, 1 the team is paid
    static constexpr std::size_t kSettled = 8;      // u8: 0 owed, 1 paid
    static constexpr std::size_t kDate = 9;         // i32 day number
    static constexpr std::size_t kAmount = 13;      // f64
    static constexpr std::size_t kDescription = 21; // text 40
    // clang-format on

    std::int32_t id() const
    {
        return i32(kId);
    }
    std::uint8_t kind() const
    {
        return u8(kKind);
    }
    std::uint16_t team() const
    {
        return u16(kTeam);
    }
    std::uint8_t direction() const
    {
        return u8(kDirection);
    }
    std::uint8_t settled() const
    {
        return u8(kSettled);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    double amount() const
    {
        return f64(kAmount);
    }
    std::string description() const
    {
        return text(kDescription, kMoneyDescriptionLength);
    }
};

struct KittyTables
{
    FixedTable<TKittyRec, 1, kKittyCapacity> Kitty;
    FixedTable<double, 1, 64> KittyBalance;
    // Raised by every writer of Kitty or its count (see core/Revision.h).
    std::uint64_t Revision = 0;
};

KittyTables& kitty();
int kittyCount(); // the header's count, clamped to the table

void ClearKitty();
void LoadKitty(const ZipReader& zip, std::string_view member);
// Removes entry 1..count (RangeError outside); later entries move down.
void DeleteKittyEntry(int index);
// Each team's balance in the current league year up to AsOf (0: the league year's last day).
void CalcKittyBalances(DayNumber asOf);

} // namespace quil
