// SPDX-License-Identifier: MIT
#pragma once

// Fantasy transactions, trade rows and starter changes: the history tables the rosters are replayed from.

#include "core/DayNumber.h"
#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ZipReader;

inline constexpr int kTransactionCapacity = 5000;
inline constexpr int kTradeCapacity = 500;
inline constexpr int kStarterCapacity = 12000;

enum class TransactionType : std::uint8_t {
    Pickup = 1,
    Drop = 2,
    InjuredReserveOn = 3,
    InjuredReserveOff = 4,
    Protect = 5,
    Unprotect = 6,
    Trade = 7,
};

// One fantasy transaction (ZELKDATA.TRA, 24 bytes).
struct TTransactionRec : RawRecord<24>
{
    // clang-format off
    static constexpr std::size_t kId = 0;          // i32
    static constexpr std::size_t kDate = 4;        // i32 day number
    static constexpr std::size_t kUnused8 = 8;     // 2 bytes, kept as read
    static constexpr std::size_t kTeam = 10;       // u16
    static constexpr std::size_t kType = 12;       // u8, TransactionType
    static constexpr std::size_t kPlayer = 13;     // u16; the trade number for a trade
    static constexpr std::size_t kKittyLink = 15;  // i32, 0 none
    static constexpr std::size_t kSalaryLink = 19; // i32, 0 none
    static constexpr std::size_t kRejected = 23;   // u8, set by the roster replay
    // clang-format on

    std::int32_t id() const
    {
        return i32(kId);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    std::uint16_t team() const
    {
        return u16(kTeam);
    }
    std::uint8_t type() const
    {
        return u8(kType);
    }
    std::uint16_t player() const
    {
        return u16(kPlayer);
    }
    std::int32_t kittyLink() const
    {
        return i32(kKittyLink);
    }
    std::int32_t salaryLink() const
    {
        return i32(kSalaryLink);
    }
    std::uint8_t rejected() const
    {
        return u8(kRejected);
    }
};

// One row of a trade (ZELKDATA.TRD, 21 bytes): a player or a draft pick changing hands.
struct TTradeRec : RawRecord<21>
{
    // clang-format off
    static constexpr std::size_t kTradeNumber = 0;  // u16
    static constexpr std::size_t kFromTeam = 2;     // u16
    static constexpr std::size_t kToTeam = 4;       // u16
    static constexpr std::size_t kKittyLink1 = 6;   // i32, 0 none
    static constexpr std::size_t kKittyLink2 = 10;  // i32, 0 none
    static constexpr std::size_t kPlayer = 14;      // u16; 0 for a draft pick
    static constexpr std::size_t kPickYear = 16;    // u16
    static constexpr std::size_t kPickRound = 18;   // u8
    static constexpr std::size_t kPickNumber = 19;  // u8
    static constexpr std::size_t kRejected = 20;    // u8, set by the roster replay
    // clang-format on

    std::uint16_t tradeNumber() const
    {
        return u16(kTradeNumber);
    }
    std::uint16_t fromTeam() const
    {
        return u16(kFromTeam);
    }
    std::uint16_t toTeam() const
    {
        return u16(kToTeam);
    }
    std::int32_t kittyLink1() const
    {
        return i32(kKittyLink1);
    }
    std::int32_t kittyLink2() const
    {
        return i32(kKittyLink2);
    }
    std::uint16_t player() const
    {
        return u16(kPlayer);
    }
    std::uint16_t pickYear() const
    {
        return u16(kPickYear);
    }
    std::uint8_t pickRound() const
    {
        return u8(kPickRound);
    }
    std::uint8_t pickNumber() const
    {
        return u8(kPickNumber);
    }
    std::uint8_t rejected() const
    {
        return u8(kRejected);
    }
};

// One starter change (ZELKDATA.STA, 17 bytes).
struct TStarterRec : RawRecord<17>
{
    // clang-format off
    static constexpr std::size_t kId = 0;       // i32
    static constexpr std::size_t kDate = 4;     // i32, first day of the week
    static constexpr std::size_t kTeam = 8;     // u16
    static constexpr std::size_t kStatus = 10;  // u8: 0 bench, 1 starter, 2.. backup order
    static constexpr std::size_t kPlayer = 11;  // u16
    static constexpr std::size_t kUnused13 = 13; // 4 bytes, kept as read
    // clang-format on

    std::int32_t id() const
    {
        return i32(kId);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    std::uint16_t team() const
    {
        return u16(kTeam);
    }
    std::uint8_t status() const
    {
        return u8(kStatus);
    }
    std::uint16_t player() const
    {
        return u16(kPlayer);
    }
};

// The three tables, 1-based; their counts live in the league header. Copyable as a whole, so that the
// line-up window can take a snapshot and put it back.
struct TransactionTables
{
    FixedTable<TTransactionRec, 1, kTransactionCapacity> Transactions;
    FixedTable<TTradeRec, 1, kTradeCapacity> Trades;
    FixedTable<TStarterRec, 1, kStarterCapacity> Starters;
    // Raised by every writer of the three tables or their counts (see core/Revision.h).
    std::uint64_t Revision = 0;
};

TransactionTables& transactions();

// The counts from the league header, clamped to the tables.
int transactionCount();
int tradeCount();
int starterCount();

// The three tables with their header counts, by value.
struct TransactionSnapshot
{
    FixedTable<TTransactionRec, 1, kTransactionCapacity> Transactions;
    FixedTable<TTradeRec, 1, kTradeCapacity> Trades;
    FixedTable<TStarterRec, 1, kStarterCapacity> Starters;
    std::int32_t transactionCount = 0;
    std::int32_t tradeCount = 0;
    std::int32_t starterCount = 0;
};
TransactionSnapshot takeTransactionSnapshot();
void restoreTransactionSnapshot(const TransactionSnapshot& snapshot); // next ids are left as they are

// Zero-fills the three tables and their counts.
void ClearTransactionTables();

// Reads ZELKDATA.TRA, then the trade rows and starter changes of the same base name (.TRD, .STA).
// Afterwards every next identifier is at least the highest one stored.
void LoadTransactions(const ZipReader& zip, std::string_view member);

// Appends a transaction: the caller fills offsets 8..23, the id and date (LeagueDate) are given here.
// A full table: an error message, false, nothing changed.
bool AddTransaction(const TTransactionRec& record);
// Appends a starter change: the caller fills team, status and player; the id and the date (first day
// of LeagueDate's week) are given here. A full table: an error message, false, nothing changed.
bool AddStarter(const TStarterRec& record);

// Removes the first transaction with that id with its linked kitty and salary entries.
void DeleteTransaction(std::int32_t identifier, bool quiet);
// Removes one trade row (1..count, RangeError outside) with its kitty entries; when it was the
// trade's last row, its trade transaction goes too (result true).
bool DeleteTrade(int row, bool quiet);

// Orders Transactions and Starters by date; equal dates keep their order.
void SortTransactionsByDate();
// Within the current season, keeps only the newest change per team, player and week.
void PurgeOldStarters();

// "Yr: 2000, Rd: 1, Pk: 5" of a trade row (1..count).
std::string DraftPickText(int tradeRow);
std::string DraftPickText(const TTradeRec& row);

// Player `from` becomes `to` in every transaction that is not a trade (a trade holds its number there),
// every trade row and every starter change.
void ReplacePlayerInTransactions(std::uint16_t from, std::uint16_t to);

} // namespace quil
