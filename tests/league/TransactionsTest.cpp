// SPDX-License-Identifier: MIT
// Appending, deleting, sorting and purging the transaction tables, and the roster-limit check.
#include "tests/league/LeagueLoading.h"

#include "core/Error.h"
#include "league/Kitty.h"
#include "league/RosterLimit.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "tests/support/HistoryFixtures.h"

#include <gmock/gmock.h>

#include <limits>
#include <random>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests the transaction, starter, trade, kitty and salary tables together with the header that
// holds their counts and id counters. The base fixture loads archives, builds records and lists
// ids; one derived fixture loads linked tables for deletion, and another writes starter rows
// directly for purging and sorting. Slots are numbered from 1 and are live up to the count in
// LeagueHead, so a test that writes slots itself must set that count as well. Adding takes its
// date from LeagueDate, which therefore has to be set before dates are checked.
class TransactionsTest : public LeagueTest
{
protected:
    // The caller's header must state the count of every table it passes. Messages raised by
    // loading are cleared, so later text checks cover just the call under test.
    void load(const LeagueHeaderDesc& h, const std::vector<std::pair<std::string, Bytes>>& members)
    {
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
        for (const auto& [name, bytes] : members) {
            archive.member(name, bytes);
        }
        ASSERT_TRUE(loadMembers(archive).completed);
        ui.get().clear();
    }
    // Lists the live rows in slot order, so one comparison checks which rows remain, their order
    // and the count.
    static std::vector<std::int32_t> transactionIds()
    {
        std::vector<std::int32_t> ids;
        for (int i = 1; i <= transactionCount(); ++i) {
            ids.push_back(transactions().Transactions[i].id());
        }
        return ids;
    }
    static std::vector<std::int32_t> kittyIds()
    {
        std::vector<std::int32_t> ids;
        for (int i = 1; i <= kittyCount(); ++i) {
            ids.push_back(kitty().Kitty[i].id());
        }
        return ids;
    }
    // Id and date are left zero on purpose: AddTransaction assigns the id from the header's
    // counter and the date from LeagueDate.
    static TTransactionRec pickup(int team, int player)
    {
        TTransactionRec r;
        r.setU16(TTransactionRec::kTeam, static_cast<std::uint16_t>(team));
        r.setU8(TTransactionRec::kType, 1);
        r.setU16(TTransactionRec::kPlayer, static_cast<std::uint16_t>(player));
        return r;
    }
    // As with pickup, AddStarter supplies the id and the date; the status is what tells one
    // line-up change from another.
    static TStarterRec starter(int team, int player, int status)
    {
        TStarterRec r;
        r.setU16(TStarterRec::kTeam, static_cast<std::uint16_t>(team));
        r.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(status));
        r.setU16(TStarterRec::kPlayer, static_cast<std::uint16_t>(player));
        return r;
    }
};

TEST_F(TransactionsTest, nextIdsAreRaisedToTheStoredIdsAndNeverLowered)
{
    struct Row
    {
        std::int32_t headerNext;
        std::int32_t expectedNewId;
    };
    // The counter holds the last id handed out. With 3 in the header and stored ids up to 10,
    // loading raises it to 10 and the next record gets 11; 50 is already higher, so it stays and
    // gives 51.
    for (const Row& row : {Row{3, 11}, Row{50, 51}}) {
        SCOPED_TRACE(row.headerNext);
        std::vector<TransactionDesc> tra;
        std::vector<StarterDesc> sta;
        std::vector<KittyDesc> kit;
        std::vector<SalaryDesc> sal;
        for (int id = 1; id <= 10; ++id) {
            tra.push_back({id, {1999, 9, 14}, 1, 1, 1000 + id});
            sta.push_back({id, {1999, 9, 14}, 1, 1, 1000 + id});
            kit.push_back({id, 0, 1, 0, 0, {1999, 9, 1}, 1.0, ""});
            sal.push_back({id, 1000 + id, 1, {1999, 9, 1}, 1.0, 1, ""});
        }
        LeagueHeaderDesc h;
        h.historyCounts = {{TLeagueHeader::kTransactionCount, 10}, {TLeagueHeader::kNextTransaction, row.headerNext},
                           {TLeagueHeader::kStarterCount, 10},     {TLeagueHeader::kNextStarter, row.headerNext},
                           {TLeagueHeader::kKittyCount, 10},       {TLeagueHeader::kNextKitty, row.headerNext},
                           {TLeagueHeader::kSalaryCount, 10},      {TLeagueHeader::kNextSalary, row.headerNext},
                           {TLeagueHeader::kTradeCount, 1},        {TLeagueHeader::kNextTrade, 0}};
        load(h, {{"ZELKDATA.TRA", transactionsMember(tra)},
                 {"ZELKDATA.TRD", tradesMember({{7, 1, 2, 0, 0, 1001}})},
                 {"ZELKDATA.STA", startersMember(sta)},
                 {"ZELKDATA.KIT", kittyMember(kit)},
                 {"ZELKDATA.SAL", salariesMember(sal)}});
        const TLeagueHeader& head = league().LeagueHead;
        EXPECT_EQ(head.count(TLeagueHeader::kNextKitty), std::max(10, row.headerNext));
        EXPECT_EQ(head.count(TLeagueHeader::kNextSalary), std::max(10, row.headerNext));
        // The trade counter starts at 0 in the header, and the one stored trade has id 7, so
        // loading must raise it to 7.
        EXPECT_EQ(head.count(TLeagueHeader::kNextTrade), 7);
        // A transaction keeps this exact date. Starter changes do not: they are moved back to the
        // first day of their week.
        program().LeagueDate = dateOf(1999, 10, 6);
        ASSERT_TRUE(AddTransaction(pickup(2, 1300)));
        ASSERT_TRUE(AddStarter(starter(2, 1300, 1)));
        EXPECT_EQ(transactions().Transactions[11].id(), row.expectedNewId);
        EXPECT_EQ(transactions().Transactions[11].date(), dateOf(1999, 10, 6));
        EXPECT_EQ(transactions().Transactions[11].player(), 1300);
        EXPECT_EQ(transactions().Starters[11].id(), row.expectedNewId);
        EXPECT_EQ(transactionCount(), 11);
        EXPECT_EQ(starterCount(), 11);
    }
}

TEST_F(TransactionsTest, starterChangesAreDatedTheFirstDayOfTheirWeek)
{
    struct Row
    {
        DayNumber leagueDate;
        DayNumber expected;
    };
    std::vector<Row> rows;
    for (int d = 5; d <= 11; ++d) { // week 5 of 1999: Tuesday 5 October to Monday 11 October
        rows.push_back({dateOf(1999, 10, d), dateOf(1999, 10, 5)});
    }
    rows.push_back({dateOf(1999, 9, 11), dateOf(1999, 9, 11)}); // week 1 starts on a Saturday
    // 20 June lies before week 1, so it falls into entry 0 of the season's week dates and is moved
    // back to 17 April.
    rows.push_back({dateOf(1999, 6, 20), calendar().SeasonWeekDates[1999][0]});
    EXPECT_EQ(calendar().SeasonWeekDates[1999][0], dateOf(1999, 4, 17)); // the preseason's first day
    for (const Row& row : rows) {
        program().LeagueDate = row.leagueDate;
        ASSERT_TRUE(AddStarter(starter(1, 1001, 1)));
        // AddStarter appends, so the slot at the current count is the record just added.
        EXPECT_EQ(transactions().Starters[starterCount()].date(), row.expected) << row.leagueDate;
    }
}

TEST_F(TransactionsTest, fullTablesRefuseTheAddition)
{
    // Raising the counts is enough to make the tables look full, since the refusal depends on the
    // count and not on what the slots hold. A refused addition must leave both the count and the
    // id counter alone.
    TLeagueHeader& head = league().LeagueHead;
    head.setCount(TLeagueHeader::kTransactionCount, kTransactionCapacity);
    head.setCount(TLeagueHeader::kNextTransaction, 7000);
    head.setCount(TLeagueHeader::kStarterCount, kStarterCapacity);
    head.setCount(TLeagueHeader::kNextStarter, 15000);
    EXPECT_FALSE(AddTransaction(pickup(1, 1001)));
    EXPECT_FALSE(AddStarter(starter(1, 1001, 1)));
    EXPECT_THAT(texts(), ElementsAre("The Transaction table is full (5000 entries).\rThe transaction was not added.",
                                     "The Starter table is full (12000 entries).\rThe line-up change was not added."));
    EXPECT_EQ(messages()[0].type, MessageType::Error);
    EXPECT_EQ(head.count(TLeagueHeader::kTransactionCount), kTransactionCapacity);
    EXPECT_EQ(head.count(TLeagueHeader::kNextTransaction), 7000);
    EXPECT_EQ(head.count(TLeagueHeader::kStarterCount), kStarterCapacity);
    EXPECT_EQ(head.count(TLeagueHeader::kNextStarter), 15000);
}

TEST_F(TransactionsTest, usedUpIdentifiersRefuseTheAddition)
{
    TLeagueHeader& head = league().LeagueHead;
    // The next id would be 2147483648, one more than a signed 32-bit value can hold. The addition
    // must be refused before the counter is raised, as signed overflow is undefined.
    const std::int32_t last = std::numeric_limits<std::int32_t>::max();
    head.setCount(TLeagueHeader::kNextTransaction, last);
    head.setCount(TLeagueHeader::kNextStarter, last);
    EXPECT_FALSE(AddTransaction(pickup(1, 1001)));
    EXPECT_FALSE(AddStarter(starter(1, 1001, 1)));
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(starterCount(), 0);
    EXPECT_EQ(head.count(TLeagueHeader::kNextTransaction), last);
    EXPECT_EQ(head.count(TLeagueHeader::kNextStarter), last);
}

class DeleteTest : public TransactionsTest
{
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        LeagueHeaderDesc h;
        // The last two numbers of transaction 2 link it to kitty id 12 and salary id 13.
        // Transaction 3 has type 7, a trade, and its player field holds the trade number 4 instead
        // of a player.
        const std::vector<TransactionDesc> tra = {
            {1, {1999, 9, 14}, 1, 1, 1201},
            {2, {1999, 9, 21}, 2, 1, 1202, 12, 13},
            {3, {1999, 10, 5}, 1, 7, 4},
            {4, {1999, 10, 12}, 3, 2, 1010},
        };
        // Kitty ids are not unique: two entries carry 12, and both belong to transaction 2. The
        // entry with id 0 is there to show that a link of 0 means no link and must not match it.
        const std::vector<KittyDesc> kit = {
            {12, 0, 2, 0, 0, {1999, 9, 21}, 5.0, "fee"},    {5, 0, 1, 0, 0, {1999, 9, 1}, 50.0, "entry"},
            {12, 0, 2, 0, 1, {1999, 9, 22}, 5.0, "paid"},   {11, 0, 1, 0, 0, {1999, 10, 5}, 10.0, "trade"},
            {0, 0, 3, 0, 0, {1999, 9, 1}, 50.0, "no link"},
        };
        h.historyCounts = {{TLeagueHeader::kTransactionCount, 4},
                           {TLeagueHeader::kKittyCount, 5},
                           {TLeagueHeader::kSalaryCount, 2},
                           {TLeagueHeader::kTradeCount, 3}};
        load(h, {{"ZELKDATA.TRA", transactionsMember(tra)},
                 {"ZELKDATA.TRD", tradesMember({{4, 1, 2, 11, 0, 1001}, {9, 3, 4, 0, 0, 1002}, {9, 4, 3, 0, 0, 1003}})},
                 {"ZELKDATA.KIT", kittyMember(kit)},
                 {"ZELKDATA.SAL", salariesMember({{13, 1202, 2, {1999, 9, 21}, 1.0, 1, ""},
                                                  {14, 1203, 3, {1999, 9, 1}, 1.0, 1, ""}})}});
    }
};

TEST_F(DeleteTest, transactionTakesItsKittyAndSalaryEntries)
{
    // Both kitty entries with id 12 go, and so does salary 13, with one notice for each removed
    // entry: two for the kitty and one for the salary.
    DeleteTransaction(2, false);
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(kittyIds(), (std::vector<std::int32_t>{5, 11, 0}));
    ASSERT_EQ(salaryCount(), 1);
    EXPECT_EQ(salaries().Salaries[1].id(), 14);
    EXPECT_THAT(texts(),
                ElementsAre("A Matching Kitty Transaction was Deleted", "A Matching Kitty Transaction was Deleted",
                            "A Matching Salary Cap / Contract entry was Deleted"));
    EXPECT_EQ(messages()[0].type, MessageType::Information);
}

TEST_F(DeleteTest, quietDeletionShowsNothingAndUnknownIdsChangeNothing)
{
    // An unknown id must neither remove a row nor show a notice, which is why the final empty-text
    // check covers this call too.
    DeleteTransaction(99, false);
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    DeleteTransaction(2, true);
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(kittyCount(), 3);
    EXPECT_THAT(texts(), IsEmpty());
}

TEST_F(DeleteTest, lastTradeRowTakesTheTradeTransactionEvenWhenQuiet)
{
    // Row 1: trade 4, kitty links 11 and 0. The kitty entry with id 0 belongs to no trade and stays.
    EXPECT_TRUE(DeleteTrade(1, true));
    // Kitty entry 11 goes through the trade's link. Trade 4 has no rows left, so transaction 3,
    // whose player field holds 4, is deleted with it.
    EXPECT_EQ(kittyIds(), (std::vector<std::int32_t>{12, 5, 12, 0}));
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(tradeCount(), 2);
    EXPECT_THAT(texts(), IsEmpty()); // the trade transaction has no links of its own
}

TEST_F(DeleteTest, oneOfTwoRowsKeepsTheTransaction)
{
    // Trade 9 has two rows, in slots 2 and 3. Deleting slot 2 moves the row for player 1003 down
    // into it, so the same slot number then addresses the second row.
    EXPECT_FALSE(DeleteTrade(2, false));
    EXPECT_EQ(tradeCount(), 2);
    EXPECT_EQ(transactions().Trades[2].player(), 1003);
    // The second row of trade 9 goes: no type-7 transaction carries 9.
    EXPECT_FALSE(DeleteTrade(2, false));
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // One trade row is left by now, so slot 2 is past the end. Kitty slot 0 is below the first,
    // and salary slot 3 is past a count of 2; each must throw instead of touching a neighbouring
    // slot.
    EXPECT_THROW(DeleteTrade(2, false), RangeError);
    EXPECT_THROW(DeleteKittyEntry(0), RangeError);
    EXPECT_THROW(DeleteSalaryEntry(3), RangeError);
}

TEST_F(DeleteTest, tradeTransactionNoticesShowWhateverQuietSays)
{
    // Give trade 4's transaction a kitty link of its own: its notice shows even on a quiet deletion.
    transactions().Transactions[3].setI32(TTransactionRec::kKittyLink, 5);
    // Two kitty entries disappear but one notice appears. Entry 11 goes quietly through the trade
    // row's link, while entry 5 goes through the transaction's link and is announced.
    EXPECT_TRUE(DeleteTrade(1, true));
    EXPECT_THAT(texts(), ElementsAre("A Matching Kitty Transaction was Deleted"));
    EXPECT_EQ(kittyIds(), (std::vector<std::int32_t>{12, 12, 0}));
}

TEST_F(TransactionsTest, kittyEntriesMoveDownWhenOneIsDeleted)
{
    LeagueHeaderDesc h;
    h.historyCounts = {{TLeagueHeader::kKittyCount, 3}};
    load(h, {{"ZELKDATA.KIT", kittyMember({{1, 0, 1, 0, 0, {1999, 9, 1}, 1, "a"},
                                           {2, 0, 1, 0, 0, {1999, 9, 1}, 2, "b"},
                                           {3, 0, 1, 0, 0, {1999, 9, 1}, 3, "c"}})}});
    // The later entries close the gap in order, and the freed last slot is zeroed. Moving the last
    // entry into the hole would give 3, 2 instead.
    DeleteKittyEntry(1);
    EXPECT_EQ(kittyIds(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_TRUE(kitty().Kitty[3].isZero());
}

// The purge as first written: mark earlier duplicates with player 0, then remove the marks.
void literalPurge(std::vector<TStarterRec>& recs, DayNumber from)
{
    const int count = static_cast<int>(recs.size());
    if (count < 2) {
        return;
    }
    // Lets the loops use the tables' numbering from 1 on a vector that starts at 0: at(1) is
    // recs[0].
    auto at = [&](int i) -> TStarterRec& { return recs[static_cast<std::size_t>(i - 1)]; };
    for (int i = count - 1; i >= 1; --i) {
        // Taken newest first, so the latest of several matching changes is compared before any
        // earlier one. Of four equal changes, the fourth marks the first three. A record that is
        // already marked has player 0 here and can then match just other records with player 0,
        // where marking changes nothing.
        const TStarterRec r = at(i + 1);
        if (r.date() < from) {
            continue;
        }
        const SeasonWeek rw = DateToSeasonWeek(r.date());
        for (int e = 1; e <= i; ++e) {
            TStarterRec& rec = at(e);
            // Status is not part of the match: a later change for the same team, player and week
            // replaces the earlier one whatever it sets. Records before the opening date are
            // neither marked nor used to mark others.
            if (rec.date() >= from && rec.team() == r.team() && rec.player() == r.player() &&
                DateToSeasonWeek(rec.date()) == rw) {
                rec.setU16(TStarterRec::kPlayer, 0);
            }
        }
    }
    std::vector<TStarterRec> kept;
    for (int i = 1; i <= count; ++i) {
        // No later record exists that could mark the last one, so it stays even if its player is
        // 0. Any other record with player 0 is dropped, including one that was entered that way.
        if (i == count || at(i).player() != 0) {
            kept.push_back(at(i));
        }
    }
    recs = kept;
}

class PurgeTest : public TransactionsTest
{
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        // The purge works from the current season's opening, and the dates in these tests lie
        // around the opening of 1999.
        program().CurrentSeason = 1999;
    }
    // Writes the slots directly because AddStarter would assign new ids and move each date to the
    // start of its week. Clearing first removes rows of the previous case, and the header count
    // must follow or the rows would not be seen.
    void setStarters(const std::vector<StarterDesc>& list)
    {
        ClearTransactionTables();
        for (std::size_t i = 0; i < list.size(); ++i) {
            transactions().Starters[static_cast<long long>(i) + 1].overlay(starterRecord(list[i]));
        }
        league().LeagueHead.setCount(TLeagueHeader::kStarterCount, static_cast<std::int32_t>(list.size()));
    }
    static std::vector<std::int32_t> starterIds()
    {
        std::vector<std::int32_t> ids;
        for (int i = 1; i <= starterCount(); ++i) {
            ids.push_back(transactions().Starters[i].id());
        }
        return ids;
    }
};

TEST_F(PurgeTest, keepsTheNewestChangePerTeamPlayerAndWeek)
{
    // 21 and 24 September fall in the same week, and the 28th starts the next one, so the first
    // pair collapses to one change and the second does not.
    const CivilDate w3{1999, 9, 21}, w3b{1999, 9, 24}, w4{1999, 9, 28};
    const CivilDate old{1999, 8, 1}; // before the season's opening
    struct Row
    {
        const char* name;
        std::vector<StarterDesc> in;
        std::vector<std::int32_t> kept;
    };
    // In the interleaved case, changes 1 and 4 share team 1 and player 1001, so change 1 goes.
    // Changes 2, 3 and 5 differ from them in team or player and stay. The pair dated before the
    // season is a duplicate too but is left alone.
    const std::vector<Row> rows = {
        {"same week twice", {{1, w3, 1, 1, 1001}, {2, w3b, 1, 0, 1001}}, {2}},
        {"weeks 3 and 4", {{1, w3, 1, 1, 1001}, {2, w4, 1, 0, 1001}}, {1, 2}},
        {"three superseded in a row",
         {{1, w3, 1, 1, 1001}, {2, w3, 1, 0, 1001}, {3, w3, 1, 1, 1001}, {4, w3, 1, 2, 1001}},
         {4}},
        {"before the season", {{1, old, 1, 1, 1001}, {2, old, 1, 0, 1001}, {3, w3, 1, 1, 1002}}, {1, 2, 3}},
        {"interleaved teams and players",
         {{1, w3, 1, 1, 1001}, {2, w3, 2, 1, 1001}, {3, w3, 1, 1, 1002}, {4, w3, 1, 0, 1001}, {5, w3, 2, 1, 1003}},
         {2, 3, 4, 5}},
        {"one record", {{1, w3, 1, 1, 1001}}, {1}},
        {"none", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setStarters(row.in);
        PurgeOldStarters();
        EXPECT_EQ(starterIds(), row.kept);
    }
}

TEST_F(PurgeTest, matchesTheLiteralPassOnRandomTables)
{
    // The fixed seed gives the same 200 tables on every run, so the round number in a failure
    // message is enough to reproduce it.
    std::mt19937 rng(7);
    const DayNumber from = calendar().SeasonOpenDates[1999];
    for (int round = 0; round < 200; ++round) {
        std::vector<StarterDesc> list;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // Dates run from 20 days before the opening to 39 days after it, so both sides of the
            // cutoff occur.
            const DayNumber d = from - 20 + static_cast<DayNumber>(rng() % 60);
            // Three teams and three players make duplicates frequent, and about one record in four
            // gets player 0 to reach the special handling of that value.
            list.push_back({i + 1, civilDate(d), 1 + static_cast<int>(rng() % 3), static_cast<int>(rng() % 3),
                            static_cast<int>(rng() % 4 == 0 ? 0 : 1000 + rng() % 3)});
        }
        // Puts the records into date order, as a sorted table would have them. Ties may land in
        // any order, which does no harm because both passes start from the same table.
        std::sort(list.begin(), list.end(), [](const StarterDesc& a, const StarterDesc& b) {
            return dayNumber(a.date.year, a.date.month, a.date.day) < dayNumber(b.date.year, b.date.month, b.date.day);
        });
        setStarters(list);
        // The copy has to be taken before PurgeOldStarters rewrites the table. Here begin() is
        // slot 1, hence the index i - 1 in the comparison below.
        std::vector<TStarterRec> reference(transactions().Starters.begin(),
                                           transactions().Starters.begin() + starterCount());
        literalPurge(reference, from);
        PurgeOldStarters();
        // Stops at a size mismatch, which would otherwise let the loop below index past the end of
        // the reference.
        ASSERT_EQ(starterCount(), static_cast<int>(reference.size())) << round;
        for (int i = 1; i <= starterCount(); ++i) {
            ASSERT_EQ(transactions().Starters[i].id(), reference[static_cast<std::size_t>(i - 1)].id()) << round;
        }
    }
}

TEST_F(PurgeTest, sortKeepsEntryOrderForEqualDates)
{
    // Dates alternate between the 28th and the 21st, so the order 2, 4, 1, 3 is reached only if
    // equal dates keep their entry order.
    setStarters({{1, {1999, 9, 28}, 1, 1, 1001},
                 {2, {1999, 9, 21}, 1, 1, 1002},
                 {3, {1999, 9, 28}, 1, 1, 1003},
                 {4, {1999, 9, 21}, 1, 1, 1004}});
    transactions().Transactions[1].overlay(transactionRecord({1, {1999, 9, 28}, 1, 1, 1}));
    transactions().Transactions[2].overlay(transactionRecord({2, {1999, 9, 21}, 1, 1, 1}));
    transactions().Transactions[3].overlay(transactionRecord({3, {1999, 9, 21}, 1, 1, 1}));
    league().LeagueHead.setCount(TLeagueHeader::kTransactionCount, 3);
    // One call sorts both tables, starters as well as transactions.
    SortTransactionsByDate();
    EXPECT_EQ(starterIds(), (std::vector<std::int32_t>{2, 4, 1, 3}));
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{2, 3, 1}));
    SortTransactionsByDate(); // already sorted: unchanged
    EXPECT_EQ(starterIds(), (std::vector<std::int32_t>{2, 4, 1, 3}));
}

TEST_F(PurgeTest, sortMatchesAStableSortOnRandomTables)
{
    std::mt19937 rng(11);
    // Dates are drawn from 20 days, so in the table of 513 at least 26 rows share a date, and any
    // instability would show in the ids.
    for (int n : {2, 3, 17, 64, 513}) {
        std::vector<StarterDesc> list;
        for (int i = 0; i < n; ++i) {
            list.push_back({i + 1, civilDate(dayNumber(1999, 9, 1) + static_cast<DayNumber>(rng() % 20)), 1, 1, 1001});
        }
        setStarters(list);
        std::vector<TStarterRec> reference(transactions().Starters.begin(), transactions().Starters.begin() + n);
        std::stable_sort(reference.begin(), reference.end(),
                         [](const TStarterRec& a, const TStarterRec& b) { return a.date() < b.date(); });
        SortTransactionsByDate();
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(transactions().Starters[i].id(), reference[static_cast<std::size_t>(i - 1)].id()) << n;
        }
    }
}

TEST_F(TransactionsTest, rosterLimitChecks)
{
    TFanSeason& fs = league().CurrentFanSeason;
    // The team may hold 16 players in total and 3 at position 4; each row below is measured
    // against these two limits.
    fs.setU8(TFanSeason::kRosterLimit, 16);
    fs.setPositionSetting(4, PositionSetting::RosterMax, 3);
    const std::string totalLimit =
        "This Team is at the Limit for the Total Number of Players per Team.\rYou can use the "
        "\"Setup | League | Positions\" screen to increase\rthe limit if needed...";
    const std::string question = "This Team is at the Limit for Players at this Position.\r(Max = 3).  Do you want to "
                                 "Add this Player Anyway?\rClick \"Yes\" to proceed or \"NO\" to abort this "
                                 "transaction.";
    struct Row
    {
        const char* name;
        int count, injured, protectedCount;
        std::uint8_t irFlag, protectedFlag;
        int positionCount;
        Button answer;
        bool expected;
        std::string text;
    };
    // A flag of 1 counts that group towards the limit. With both set, 16 players meet the limit of
    // 16. Leaving out 2 injured gives 14, which passes, while leaving out 1 protected from 17
    // gives 16, which does not. The total limits refuse outright even though Yes is the scripted
    // answer; a full position asks, and just Yes lets the player in.
    const std::vector<Row> rows = {
        {"64 players", 64, 0, 0, 0, 0, 0, Button::Yes, false,
         "This team is already at the Maximum Roster Limit.\rZELK can only handle up to 64 Players per Team"},
        {"at the total limit", 16, 2, 1, 1, 1, 0, Button::Yes, false, totalLimit},
        {"IR players outside the limit", 16, 2, 0, 0, 1, 2, Button::Yes, true, ""},
        {"protected outside the limit", 17, 0, 1, 1, 0, 2, Button::Yes, false, totalLimit},
        {"position full, Yes", 10, 0, 0, 1, 1, 3, Button::Yes, true, question},
        {"position full, No", 10, 0, 0, 1, 1, 3, Button::No, false, question},
        {"position full, Cancel", 10, 0, 0, 1, 1, 3, Button::Cancel, false, question},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.get().clear();
        ui.get().buttonAnswers = {row.answer};
        fs.setU8(TFanSeason::kIrCounts, row.irFlag);
        fs.setU8(TFanSeason::kProtectedCounts, row.protectedFlag);
        // The number at the position comes from the shared roster state, not from the roster
        // passed in, so it has to be set for each row.
        rosterState().PositionCounts[4] = row.positionCount;
        TRosterRec roster;
        roster.count = row.count;
        roster.injuredCount = row.injured;
        roster.protectedCount = row.protectedCount;
        EXPECT_EQ(CheckRosterLimit(roster, 4), row.expected);
        if (row.text.empty()) {
            EXPECT_THAT(texts(), IsEmpty());
        } else {
            EXPECT_THAT(texts(), ElementsAre(row.text));
        }
    }
    // Position 24 is out of range and must throw, even for an empty roster that is far from any
    // limit.
    EXPECT_THROW(CheckRosterLimit(TRosterRec{}, 24), RangeError);
}

TEST_F(TransactionsTest, draftPickYearsPast1999AreReadAsFourDigits)
{
    LeagueHeaderDesc h;
    h.historyCounts = {{TLeagueHeader::kTradeCount, 4}};
    load(h, {{"ZELKDATA.TRD", tradesMember({{1, 1, 2, 0, 0, 0, 100, 1, 5},
                                            {1, 1, 2, 0, 0, 0, 105, 2, 6},
                                            {1, 1, 2, 0, 0, 0, 99, 3, 7},
                                            {1, 1, 2, 0, 0, 0, 106, 4, 8}})}});
    // Stored years 100 and 105 are shown with 1900 added, as 2000 and 2005. Outside that span the
    // number is printed as it is: 99 stays 99 and 106 stays 106.
    EXPECT_EQ(DraftPickText(1), "Yr: 2000, Rd: 1, Pk: 5");
    EXPECT_EQ(DraftPickText(2), "Yr: 2005, Rd: 2, Pk: 6");
    EXPECT_EQ(DraftPickText(3), "Yr: 99, Rd: 3, Pk: 7");
    EXPECT_EQ(DraftPickText(4), "Yr: 106, Rd: 4, Pk: 8");
}

TEST_F(TransactionsTest, snapshotRestoresTablesAndCountsButNotNextIds)
{
    program().LeagueDate = dateOf(1999, 9, 14);
    ASSERT_TRUE(AddTransaction(pickup(1, 1001)));
    const TransactionSnapshot before = takeTransactionSnapshot();
    ASSERT_TRUE(AddTransaction(pickup(1, 1002)));
    ASSERT_TRUE(AddStarter(starter(1, 1002, 1)));
    // The rows and both counts return to the state with one transaction and no starters, but the
    // id counter stays at 2. The next transaction therefore takes slot 2 with id 3.
    restoreTransactionSnapshot(before);
    EXPECT_EQ(transactionIds(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(starterCount(), 0);
    ASSERT_TRUE(AddTransaction(pickup(1, 1003)));
    EXPECT_EQ(transactions().Transactions[2].id(), 3); // id 2 is never handed out again
}

} // namespace
} // namespace quil::test
