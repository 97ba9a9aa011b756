// SPDX-License-Identifier: MIT
#pragma once

// Salary entries, predefined player salaries and each team's remaining salary cap.

#include "core/DayNumber.h"
#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kSalaryCapacity = 3000;
inline constexpr std::size_t kPredefinedSalarySize = 10;

// One salary entry (ZELKDATA.SAL, 62 bytes).
struct TSalaryRec : RawRecord<62>
{
    // clang-format off
    static constexpr std::size_t kId = 0;           // i32, linked from transactions
    static constexpr std::size_t kPlayer = 4;       // u16
    static constexpr std::size_t kTeam = 6;         // u16
    static constexpr std::size_t kDate = 8;         // i32 day number
    static constexpr std::size_t kAmount = 12;      // f64, the change of the player's salary
    static constexpr std::size_t kContract = 20;    // u8, years
    static constexpr std::size_t kDescription = 21; // text 40
    // clang-format on

    std::int32_t id() const
    {
        return i32(kId);
    }
    std::uint16_t player() const
    {
        return u16(kPlayer);
    }
    std::uint16_t team() const
    {
        return u16(kTeam);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    double amount() const
    {
        return f64(kAmount);
    }
    std::uint8_t contract() const
    {
        return u8(kContract);
    }
    std::string description() const
    {
        return text(kDescription, 40);
    }
};

// One predefined salary (ZELKDATA.PSL, 10 bytes): player u16, salary f64.
struct TPredefinedSalaryRec : RawRecord<kPredefinedSalarySize>
{
    static constexpr std::size_t kPlayer = 0;
    static constexpr std::size_t kSalary = 2;

    std::uint16_t player() const
    {
        return u16(kPlayer);
    }
    double salary() const
    {
        return f64(kSalary);
    }
};

struct SalaryTables
{
    FixedTable<TSalaryRec, 1, kSalaryCapacity> Salaries;
    FixedTable<double, 1, 64> SalaryTotals;
    int PredefinedSalaryCount = 0; // records read from ZELKDATA.PSL
    // Raised by every writer of Salaries or its count (see core/Revision.h).
    std::uint64_t Revision = 0;
};

SalaryTables& salaries();
int salaryCount(); // the header's count, clamped to the table

void ClearSalaries();
// The predefined salary of every player 400..6000 := 0.
void ClearPredefinedSalaries();
void LoadSalaries(const ZipReader& zip, std::string_view member);
void LoadPredefinedSalaries(const ZipReader& zip, std::string_view member);
// Removes entry 1..count (RangeError outside); later entries move down.
void DeleteSalaryEntry(int index);
// Each team's remaining cap as of AsOf (0: LeagueDate). DraftKind 0 takes the drafted salaries from
// the draft history, another kind from that kind's draft board.
void CalcSalaryTotals(DayNumber asOf, int draftKind);

// Player `from` becomes `to` in every salary entry.
void ReplacePlayerInSalaries(std::uint16_t from, std::uint16_t to);

} // namespace quil
