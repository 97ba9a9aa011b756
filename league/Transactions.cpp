// SPDX-License-Identifier: MIT
// Fantasy transactions (ZELKDATA.TRA), trade rows (.TRD) and starter changes (.STA).
#include "league/Transactions.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/HeaderCounts.h"
#include "league/Kitty.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace quil {
namespace {

// Ends in a line break because the caller appends a sentence saying what was not added.
constexpr const char* kIdsUsedUpText = "No identifiers are left for new entries in this league.\r";

// Takes the next identifier of a header counter; none once the counter has reached its end, so an
// identifier is never handed out twice.
std::optional<std::int32_t> takeNextId(std::size_t counter)
{
    TLeagueHeader& head = league().LeagueHead;
    const std::int32_t last = head.count(counter);
    // Stopping at the maximum also keeps last + 1 below from overflowing.
    if (last >= std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    // The counter holds the last identifier given out, not the next one: a counter at 41 hands out
    // 42 and then stands at 42.
    head.setCount(counter, last + 1);
    return last + 1;
}

constexpr std::int32_t kTransactionVersion = 2;
constexpr char kKittyNotice[] = "A Matching Kitty Transaction was Deleted";
constexpr char kSalaryNotice[] = "A Matching Salary Cap / Contract entry was Deleted";

// Builds the reading rule shared by the three history members, so that they differ only in name,
// record size, capacity and message texts.
MemberRule historyRule(std::string_view member, std::size_t recordSize, int capacity, std::string_view kind,
                       std::string_view outOfSynch)
{
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = recordSize;
    rule.capacity = static_cast<std::size_t>(capacity);
    rule.highestVersion = kTransactionVersion;
    rule.sizeError = "Corrupt File: Incorrect " + std::string(kind) + " File Size";
    rule.versionKind = kind;
    rule.outOfSynch = outOfSynch;
    rule.quietOverflow = true;
    return rule;
}

// Replaces what follows the last dot, so ZELKDATA.TRA with TRD gives ZELKDATA.TRD. A name without
// a dot gets one added first.
std::string withExtension(std::string_view member, std::string_view extension)
{
    const std::size_t dot = member.rfind('.');
    return std::string(member.substr(0, dot == std::string_view::npos ? member.size() : dot + 1)) +
           (dot == std::string_view::npos ? "." : "") + std::string(extension);
}

// Removes slot `index` of 1..count, moving the later ones down; the last slot becomes empty.
template <typename Table> void removeSlot(Table& table, int index, int count)
{
    // With count 5 and index 2, slots 3..5 move to 2..4 and slot 5 is cleared. The index must lie
    // in 1..count, and the caller still has to lower the header count.
    auto first = table.begin() + (index - 1);
    std::move(first + 1, table.begin() + count, first);
    table[count].clear();
}

// Deletes every kitty entry with id `id` (last first), with a notice each unless quiet.
void deleteKittyWithId(std::int32_t id, bool quiet)
{
    // Going from the last slot down means that a deletion which closes the gap moves only entries
    // already looked at, so none is skipped.
    for (int k = kittyCount(); k >= 1; --k) {
        if (kitty().Kitty[k].id() == id) {
            DeleteKittyEntry(k);
            if (!quiet) {
                showInformation(kKittyNotice);
            }
        }
    }
}

// Salary counterpart of deleteKittyWithId, with the same downward walk. Callers pass only non-zero
// ids, since 0 in a link means no entry.
void deleteSalaryWithId(std::int32_t id, bool quiet)
{
    for (int k = salaryCount(); k >= 1; --k) {
        if (salaries().Salaries[k].id() == id) {
            DeleteSalaryEntry(k);
            if (!quiet) {
                showInformation(kSalaryNotice);
            }
        }
    }
}

// Orders records 0..count-1 by date, equal dates keeping their order.
template <typename It> void sortByDate(It first, int count)
{
    std::stable_sort(first, first + count, [](const auto& a, const auto& b) { return a.date() < b.date(); });
}

} // namespace

int transactionCount()
{
    return headerCountClamped(TLeagueHeader::kTransactionCount, kTransactionCapacity);
}

int tradeCount()
{
    return headerCountClamped(TLeagueHeader::kTradeCount, kTradeCapacity);
}

int starterCount()
{
    return headerCountClamped(TLeagueHeader::kStarterCount, kStarterCapacity);
}

// Takes the counts straight from the header, not through the clamped functions, so that a restore
// puts back exactly what was there.
TransactionSnapshot takeTransactionSnapshot()
{
    const TLeagueHeader& head = league().LeagueHead;
    const TransactionTables& T = transactions();
    return TransactionSnapshot{T.Transactions,
                               T.Trades,
                               T.Starters,
                               head.count(TLeagueHeader::kTransactionCount),
                               head.count(TLeagueHeader::kTradeCount),
                               head.count(TLeagueHeader::kStarterCount)};
}

void restoreTransactionSnapshot(const TransactionSnapshot& snapshot)
{
    TransactionTables& T = transactions();
    T.Transactions = snapshot.Transactions;
    T.Trades = snapshot.Trades;
    T.Starters = snapshot.Starters;
    // A fresh revision, not the one from the time of the snapshot: results worked out from the
    // tables in between must not pass for current.
    T.Revision = newRevision();
    TLeagueHeader& head = league().LeagueHead;
    head.setCount(TLeagueHeader::kTransactionCount, snapshot.transactionCount);
    head.setCount(TLeagueHeader::kTradeCount, snapshot.tradeCount);
    head.setCount(TLeagueHeader::kStarterCount, snapshot.starterCount);
}

// Leaves the next-identifier counters alone, so entries added afterwards continue the numbering
// instead of reusing old ids.
void ClearTransactionTables()
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    T.Transactions.reset();
    T.Trades.reset();
    T.Starters.reset();
    TLeagueHeader& head = league().LeagueHead;
    head.setCount(TLeagueHeader::kTransactionCount, 0);
    head.setCount(TLeagueHeader::kTradeCount, 0);
    head.setCount(TLeagueHeader::kStarterCount, 0);
}

// The league header has to be in place before this runs: its counts are handed to each of the
// three reads, and its next-identifier counters are raised at the end. That is why the tables are
// emptied here without setting the counts to 0.
void LoadTransactions(const ZipReader& zip, std::string_view member)
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    T.Transactions.reset();
    T.Trades.reset();
    T.Starters.reset();

    std::int32_t highestTransaction = 0;
    readMemberRecords(
        zip,
        historyRule(member, TTransactionRec::kSize, kTransactionCapacity, "Transactions",
                    "Number of Transactions is Out of Synch!\nZELK will attempt to fix it..."),
        [&](std::size_t index, ByteView record) {
            // The reader numbers records from 0 while the table starts at 1, hence the + 1.
            TTransactionRec& rec = T.Transactions[static_cast<long long>(index) + 1];
            rec.overlay(record);
            highestTransaction = std::max(highestTransaction, rec.id());
        },
        headerCountAt(TLeagueHeader::kTransactionCount));

    const std::string tradeMember = withExtension(member, "TRD");
    std::int32_t highestTrade = 0;
    readMemberRecords(
        zip,
        historyRule(tradeMember, TTradeRec::kSize, kTradeCapacity, "Trades",
                    "Number of Trades is Out of Synch!\nZELK will attempt to fix it..."),
        [&](std::size_t index, ByteView record) {
            TTradeRec& rec = T.Trades[static_cast<long long>(index) + 1];
            rec.overlay(record);
            // Two-digit pick years past 1999 were stored as 100..105.
            if (rec.pickYear() >= 100 && rec.pickYear() <= 105) {
                // A stored 100 becomes 2000 and 105 becomes 2005; any other value, such as 99 or a
                // full 1999, stays as read.
                rec.setU16(TTradeRec::kPickYear, static_cast<std::uint16_t>(rec.pickYear() + 1900));
            }
            // Trade numbers are 16-bit, unlike the 32-bit ids of the other two tables, so the type
            // of the comparison is spelled out.
            highestTrade = std::max<std::int32_t>(highestTrade, rec.tradeNumber());
        },
        headerCountAt(TLeagueHeader::kTradeCount));

    const std::string starterMember = withExtension(member, "STA");
    std::int32_t highestStarter = 0;
    readMemberRecords(
        zip,
        historyRule(starterMember, TStarterRec::kSize, kStarterCapacity, "Starters",
                    "Number of Starter Records is Out of Synch!\nZELK will attempt to fix it..."),
        [&](std::size_t index, ByteView record) {
            TStarterRec& rec = T.Starters[static_cast<long long>(index) + 1];
            rec.overlay(record);
            highestStarter = std::max(highestStarter, rec.id());
        },
        headerCountAt(TLeagueHeader::kStarterCount));

    // A header lagging behind the stored ids would hand out an id already in use.
    raiseNextId(TLeagueHeader::kNextTransaction, highestTransaction);
    raiseNextId(TLeagueHeader::kNextTrade, highestTrade);
    raiseNextId(TLeagueHeader::kNextStarter, highestStarter);
}

bool AddTransaction(const TTransactionRec& record)
{
    transactions().Revision = newRevision();
    const int count = transactionCount();
    if (count >= kTransactionCapacity) {
        showError("The Transaction table is full (5000 entries).\rThe transaction was not added.");
        return false;
    }
    // The identifier is taken only after the room check, so a full table does not use one up. The
    // count is raised only after the identifier is known, so a refusal here leaves no empty slot
    // counted.
    const std::optional<std::int32_t> id = takeNextId(TLeagueHeader::kNextTransaction);
    if (!id) {
        showError(kIdsUsedUpText + std::string("The transaction was not added."));
        return false;
    }
    league().LeagueHead.setCount(TLeagueHeader::kTransactionCount, count + 1);
    TTransactionRec rec = record;
    // Whatever id and date the caller left in the record are overwritten in the copy; the caller's
    // own record stays as it was.
    rec.setI32(TTransactionRec::kId, *id);
    rec.setI32(TTransactionRec::kDate, program().LeagueDate);
    transactions().Transactions[count + 1] = rec;
    return true;
}

bool AddStarter(const TStarterRec& record)
{
    transactions().Revision = newRevision();
    const int count = starterCount();
    if (count >= kStarterCapacity) {
        showError("The Starter table is full (12000 entries).\rThe line-up change was not added.");
        return false;
    }
    // Starter changes apply to whole weeks, so the record gets the first day of the week holding
    // LeagueDate, whereas AddTransaction stores LeagueDate itself.
    const SeasonWeek sw = DateToSeasonWeek(program().LeagueDate);
    const DayNumber weekStart = calendar().SeasonWeekDates[sw.season][sw.week];
    // Looked up before the identifier is taken, so a failure in the date lookup uses none up.
    const std::optional<std::int32_t> id = takeNextId(TLeagueHeader::kNextStarter);
    if (!id) {
        showError(kIdsUsedUpText + std::string("The line-up change was not added."));
        return false;
    }
    league().LeagueHead.setCount(TLeagueHeader::kStarterCount, count + 1);
    TStarterRec rec = record;
    rec.setI32(TStarterRec::kId, *id);
    rec.setI32(TStarterRec::kDate, weekStart);
    transactions().Starters[count + 1] = rec;
    return true;
}

void DeleteTransaction(std::int32_t identifier, bool quiet)
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    const int count = transactionCount();
    int found = 0;
    // Stops at the first match; a later transaction with the same id would stay. An id that is not
    // found ends the method without a message.
    for (int i = 1; i <= count; ++i) {
        if (T.Transactions[i].id() == identifier) {
            found = i;
            break;
        }
    }
    if (found == 0) {
        return;
    }
    const TTransactionRec rec = T.Transactions[found];
    if (rec.kittyLink() != 0) {
        deleteKittyWithId(rec.kittyLink(), quiet);
    }
    if (rec.salaryLink() != 0) {
        deleteSalaryWithId(rec.salaryLink(), quiet);
    }
    // The linked entries go first, while the record is still in the table; then the gap is closed
    // and the header count follows, so that slots 1..count stay filled without holes.
    removeSlot(T.Transactions, found, count);
    league().LeagueHead.setCount(TLeagueHeader::kTransactionCount, count - 1);
}

bool DeleteTrade(int row, bool quiet)
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    const int count = tradeCount();
    if (row < 1 || row > count) {
        throw RangeError("trade row " + std::to_string(row) + " outside 1.." + std::to_string(count));
    }
    // A copy, not a reference: removeSlot overwrites this slot with the next row, and the trade
    // number is still needed afterwards.
    const TTradeRec rec = T.Trades[row];
    // Only non-zero links name kitty entries: an entry with id 0 belongs to no trade.
    if (rec.kittyLink1() != 0) {
        deleteKittyWithId(rec.kittyLink1(), quiet);
    }
    // When both links name the same entry, the first call has already deleted every entry with
    // that id.
    if (rec.kittyLink2() != 0 && rec.kittyLink2() != rec.kittyLink1()) {
        deleteKittyWithId(rec.kittyLink2(), quiet);
    }
    removeSlot(T.Trades, row, count);
    league().LeagueHead.setCount(TLeagueHeader::kTradeCount, count - 1);

    // Looks through the rows that remain. One more row with this trade number means the trade
    // still exists, so its transaction must stay.
    for (int i = 1; i <= count - 1; ++i) {
        if (T.Trades[i].tradeNumber() == rec.tradeNumber()) {
            return false;
        }
    }
    // The trade's own transaction is found by its type and by the trade number it carries in the
    // player field. The type test matters, because in other transactions the same value is a
    // player.
    for (int i = 1; i <= transactionCount(); ++i) {
        const TTransactionRec& t = T.Transactions[i];
        if (t.type() == static_cast<std::uint8_t>(TransactionType::Trade) && t.player() == rec.tradeNumber()) {
            // Returning at once is necessary: the deletion moves later transactions down, so t and
            // the loop index no longer refer to the same record.
            DeleteTransaction(t.id(), false);
            return true;
        }
    }
    // False also covers a last row for which no trade transaction was found.
    return false;
}

// Trade rows are left out because they carry no date of their own. The stable sort matters for
// entries of one day, whose order in the table is the order they were added in.
void SortTransactionsByDate()
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    sortByDate(T.Transactions.begin(), transactionCount());
    sortByDate(T.Starters.begin(), starterCount());
}

void PurgeOldStarters()
{
    transactions().Revision = newRevision();
    TransactionTables& T = transactions();
    const int count = starterCount();
    // A single record cannot have a newer duplicate, and the last record is kept in any case.
    if (count < 2) {
        return;
    }
    // The clamp keeps the season a valid index into the table of opening dates.
    const int season = std::clamp<int>(program().CurrentSeason, kFirstSeason, kLastSeason);
    const DayNumber from = calendar().SeasonOpenDates[season]; // already the day before the opening

    // A record dated on or after `from` goes when a later such record has the same team, player and
    // week. Walking backwards, the first record seen of each key is the one that stays.
    std::set<std::uint64_t> seen;
    std::vector<std::uint8_t> remove(static_cast<std::size_t>(count) + 1, 0);
    for (int i = count; i >= 1; --i) {
        const TStarterRec& rec = T.Starters[i];
        // Records from before the season stay and do not enter the set, so they neither go nor
        // cause another to go.
        if (rec.date() < from) {
            continue;
        }
        const SeasonWeek sw = DateToSeasonWeek(rec.date());
        // Packs the four parts into separate bit ranges: week from bit 0, season from bit 8,
        // player from bit 24, team from bit 40. Two records share a key only if all four agree;
        // the status is left out, so a later bench entry replaces an earlier starter entry of the
        // same week.
        const std::uint64_t key = (std::uint64_t{rec.team()} << 40) | (std::uint64_t{rec.player()} << 24) |
                                  (std::uint64_t{static_cast<std::uint16_t>(sw.season)} << 8) | sw.week;
        // The insert fails when the key is already present, which in this backward walk means that
        // a record further down the table has replaced this one.
        if (!seen.insert(key).second) {
            remove[static_cast<std::size_t>(i)] = 1;
        }
    }
    // Player 0 marks a removed record, so a record left with no player goes too (never the last one).
    int kept = 0;
    for (int i = 1; i <= count; ++i) {
        const bool drop = i < count && (remove[static_cast<std::size_t>(i)] != 0 || T.Starters[i].player() == 0);
        if (!drop) {
            // Closes the gaps in place. With five records and 2 and 4 dropped, record 3 moves to
            // slot 2 and record 5 to slot 3. Since kept never passes i, no record is overwritten
            // before it has been read.
            ++kept;
            if (kept != i) {
                T.Starters[kept] = T.Starters[i];
            }
        }
    }
    // Clears the slots left over behind the kept records, 4 and 5 in that example, which still
    // hold stale copies.
    for (int i = kept + 1; i <= count; ++i) {
        T.Starters[i].clear();
    }
    league().LeagueHead.setCount(TLeagueHeader::kStarterCount, kept);
}

std::string DraftPickText(const TTradeRec& row)
{
    return "Yr: " + std::to_string(row.pickYear()) + ", Rd: " + std::to_string(row.pickRound()) +
           ", Pk: " + std::to_string(row.pickNumber());
}

std::string DraftPickText(int tradeRow)
{
    // Checks against the rows in use, not the capacity, so an empty slot past the count is refused
    // instead of giving a text of zeros.
    if (tradeRow < 1 || tradeRow > tradeCount()) {
        throw RangeError("trade row " + std::to_string(tradeRow) + " outside 1.." + std::to_string(tradeCount()));
    }
    return DraftPickText(transactions().Trades[tradeRow]);
}

void ReplacePlayerInTransactions(std::uint16_t from, std::uint16_t to)
{
    TransactionTables& T = transactions();
    T.Revision = newRevision();
    for (int i = 1; i <= transactionCount(); ++i) {
        TTransactionRec& rec = T.Transactions[i];
        // Without the type test, replacing player 12 would also change the transaction of trade
        // number 12 and cut it off from its rows.
        if (rec.type() != static_cast<std::uint8_t>(TransactionType::Trade) && rec.player() == from) {
            rec.setU16(TTransactionRec::kPlayer, to);
        }
    }
    for (int i = 1; i <= tradeCount(); ++i) {
        // A draft pick row holds player 0, so it is left alone for any real player number in from.
        if (T.Trades[i].player() == from) {
            T.Trades[i].setU16(TTradeRec::kPlayer, to);
        }
    }
    for (int i = 1; i <= starterCount(); ++i) {
        if (T.Starters[i].player() == from) {
            T.Starters[i].setU16(TStarterRec::kPlayer, to);
        }
    }
}

} // namespace quil
