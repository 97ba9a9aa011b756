// SPDX-License-Identifier: MIT
// The line-up window's hidden pages: Roster Moves, Trades, Review, Kitty Setup and Options.
#include "tests/support/LineupFixture.h"

#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/PlayerIndex.h"
#include "league/PlayerNameFormat.h"
#include "league/TeamNames.h"
#include "owner/LineupPages.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Position id that only the position-button test configures, by counting it as kRB.
constexpr int kFB = 5;

// Shared setup for the page tests: team 3 is current and a player may have one owner. The pages
// read the global league, roster and program state, so a test that adds a player or position after
// SetUp has to rebuild the indexes itself.
class LineupPagesTest : public LineupTest
{
protected:
    void SetUp() override
    {
        LineupTest::SetUp();
        // One owner per player is what makes 1001, already owned by team 3, unavailable in the
        // pickup and owner-limit tests.
        current().setU8(TFanSeason::kOwnersPerPlayer, 1);
        current().setU8(TFanSeason::kRosterLimit, 20);
        for (const int p : {kQB, kRB, kWR, kK}) {
            current().setPositionSetting(p, PositionSetting::RosterMax, 10);
        }
        program().CurrentTeam = 3;
        // The order, indexes and status are derived from the settings above, so those have to be
        // in place first.
        BuildTeamOrder(0);
        BuildPlayerIndex(false);
        BuildPositionIndex();
        UpdatePlayerStatus(0, kStatusByDate);
    }

    // First day of league year 2000. Subtracting one gives the last day that still belongs to
    // league year 1999.
    static DayNumber nextYearStart()
    {
        return calendar().LeagueYearStart[2000];
    }
    // Transactions are numbered from 1, so the count is also the index of the newest record. At
    // least one transaction must exist before this is called.
    static const TTransactionRec& lastTransaction()
    {
        return transactions().Transactions[transactionCount()];
    }
    // Ownership is counted within a conference and division, so the scope is taken from team 3
    // rather than from the whole league.
    static std::int16_t ownersInScopeOf3(int player)
    {
        const TFantasyTeam& t = league().FantasyTeams[3];
        return players().PlayerFantasy[player].owners(t.conference(), t.division());
    }

    ScopedRecordingUi ui;
};

TEST_F(LineupPagesTest, rosterMovesCountsTheLeagueYearsTransactionsAndThePositions)
{
    position(kRB, true, 0, 2, kQB);                            // running backs count as quarterbacks
    move(day(1999, 3, 31), 3, TransactionType::Pickup, 1007);  // the league year before
    move(day(1999, 9, 20), 3, TransactionType::Pickup, 1006);  // counts
    move(nextYearStart() - 1, 3, TransactionType::Drop, 1006); // the last day counts
    move(nextYearStart(), 3, TransactionType::Pickup, 1008);   // the next league year
    move(day(1999, 9, 20), 2, TransactionType::Pickup, 1009);  // another team
    RosterMovesPage page;
    // Of the five moves above, only the pickup of September 20 and the drop on the year's last day
    // are both team 3's and inside the league year. That gives a total of two, with one pickup.
    page.teamChange(3);
    EXPECT_EQ(program().CurrentTeam, 3);
    EXPECT_EQ(page.totalTransactions(), 2);
    EXPECT_EQ(page.pickups(), 1);
    EXPECT_EQ(page.rosterLabel(), "Current Roster: (5 Players)");
    // Running backs are folded into quarterbacks, so kRB reads zero. The counts 2 + 0 + 2 + 1
    // still add up to the five players in the label.
    const auto& counts = rosterState().PositionCounts;
    EXPECT_EQ(counts[kQB], 2);
    EXPECT_EQ(counts[kRB], 0);
    EXPECT_EQ(counts[kWR], 2);
    EXPECT_EQ(counts[kK], 1);
    EXPECT_TRUE(page.movesEnabled());
    EXPECT_TRUE(page.pickupEnabled());

    const auto rows = page.rosterRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "Adams,Al");
    EXPECT_EQ(rows[0].position, positionById(kQB).code);
}

TEST_F(LineupPagesTest, pickupRespectsTheOwnerAndRosterLimits)
{
    RosterMovesPage page;
    page.teamChange(3);
    // Taken as a baseline so that the checks don't depend on how many transactions the fixture
    // starts with.
    const int before = transactionCount();

    EXPECT_TRUE(page.pickup(1007));
    EXPECT_EQ(transactionCount(), before + 1);
    EXPECT_EQ(lastTransaction().type(), 1);
    EXPECT_EQ(lastTransaction().player(), 1007);
    EXPECT_EQ(lastTransaction().team(), 3);
    EXPECT_EQ(ownersInScopeOf3(1007), 1);
    EXPECT_EQ(page.totalTransactions(), 1);

    EXPECT_FALSE(page.pickup(1001)); // at the owner limit: owned by this team
    EXPECT_EQ(transactionCount(), before + 1);

    // The limit is lowered after the page was set up and the next pickup must already obey it.
    // With 1007 added there is no room left for 1008 under a limit of five.
    current().setU8(TFanSeason::kRosterLimit, 5);
    EXPECT_FALSE(page.pickup(1008));
    EXPECT_EQ(transactionCount(), before + 1);
}

TEST_F(LineupPagesTest, dropIrAndProtectAddTheirTypes)
{
    RosterMovesPage page;
    page.teamChange(3);
    // Read before the loop, because the five moves together must lower the count by exactly one,
    // which is the final Drop.
    const std::int16_t owners = ownersInScopeOf3(1005);
    for (const auto type : {TransactionType::InjuredReserveOn, TransactionType::InjuredReserveOff,
                            TransactionType::Protect, TransactionType::Unprotect, TransactionType::Drop}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(page.move(type, 1005));
        EXPECT_EQ(lastTransaction().type(), static_cast<int>(type));
        EXPECT_EQ(lastTransaction().player(), 1005);
    }
    EXPECT_EQ(ownersInScopeOf3(1005), owners - 1);
    // A trade involves two teams and is not accepted as a single-player move.
    EXPECT_FALSE(page.move(TransactionType::Trade, 1005));
}

TEST_F(LineupPagesTest, aPositionButtonAlsoSwitchesThePositionsCountedAsIt)
{
    position(kFB, true, 0, 1, kRB);
    player(1010, "FULL,BACK", kFB);
    // The player and position were added after SetUp built the indexes, so both are rebuilt here,
    // in the same order. Otherwise 1010 would be missing from the list.
    league().Revision = newRevision();
    BuildPlayerIndex(false);
    BuildPositionIndex();
    // Reads the shared filtered list afresh on each call, so the same helper shows the state
    // before and after a click. Entries run from 1 to FilteredPlayerCount.
    const auto listed = [] {
        std::vector<int> out;
        for (int i = 1; i <= rosterState().FilteredPlayerCount; ++i) {
            out.push_back(rosterState().FilteredPlayerIndex[i]);
        }
        return out;
    };
    // Must hold first, or the later check that 1010 has disappeared would prove nothing.
    ASSERT_THAT(listed(), ::testing::Contains(1010));
    RosterMovesPage page;
    page.positionButtonClick(kRB);
    EXPECT_FALSE(RosterMovesPage::positionShown(kRB));
    EXPECT_FALSE(RosterMovesPage::positionShown(kFB));
    EXPECT_THAT(listed(), ::testing::Not(::testing::Contains(1010)));
    EXPECT_THAT(listed(), ::testing::Not(::testing::Contains(1002)));
    // The button is a toggle: the second click brings the linked position back as well.
    page.positionButtonClick(kRB);
    EXPECT_THAT(listed(), ::testing::Contains(1010));
}

TEST_F(LineupPagesTest, sortsAreForcedAndFindKeepsThirtyCharacters)
{
    RosterMovesPage page;
    // The page's choice counts from 0 and the stored sort from 1, so choices 0 to 4 must store 1
    // to 5.
    for (int index = 0; index < 5; ++index) {
        page.sortChange(index);
        EXPECT_EQ(rosterState().PlayerIndexSort, index + 1);
        EXPECT_EQ(page.sortIndex(), index);
    }
    // The loop ended on the fifth sort, so the first one is restored before searching.
    page.sortChange(0);
    const auto row = page.findChange("BAK");
    ASSERT_TRUE(row);
    // findChange returns a row counted from 0, while the filtered index counts from 1, hence the
    // added one.
    EXPECT_EQ(rosterState().FilteredPlayerIndex[*row + 1], 1002);
    EXPECT_FALSE(page.findChange("ZZZ"));
    EXPECT_FALSE(page.findChange("bak")); // compared as stored
    // One character over the limit: of 31 characters, 30 are remembered as the last search text.
    page.findChange(std::string(31, 'X'));
    EXPECT_EQ(program().LastFindText, std::string(30, 'X'));
}

TEST_F(LineupPagesTest, tradesShowTwoRostersAndChangeNothing)
{
    const int before = transactionCount();
    TradesPage page;
    page.enter();
    EXPECT_EQ(page.teamA(), 3);
    EXPECT_EQ(page.teamBIndex(), 1);
    // teamBIndex counts from 0 and TeamOrder from 1, so index 1 is the team in TeamOrder[2].
    EXPECT_EQ(page.teamB(), league().TeamOrder[2]);
    const auto rows = TradesPage::rosterRows(3);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back()[1], "Future Draft Pick");
    EXPECT_TRUE(page.tradeRows().empty());
    // There are no trade rows yet, so removing row 0 must do nothing.
    page.removeTradeRow(0);
    EXPECT_EQ(transactionCount(), before);
}

TEST_F(LineupPagesTest, reviewListsTheLeagueYearAndDeletesThroughTheTables)
{
    move(day(1999, 3, 31), 3, TransactionType::Pickup, 1007); // last league year: not listed
    move(day(1999, 9, 20), 3, TransactionType::Pickup, 1006);
    move(day(1999, 9, 21), 3, TransactionType::Drop, 1009); // rejected: not on the roster
    // For a trade the player field holds the trade number. The value 44 ties this transaction to
    // the two trade rows below, whose arguments are trade, giving team, receiving team and player.
    move(day(1999, 9, 22), 2, TransactionType::Trade, 44);
    tradeRow(44, 3, 2, 1002);
    tradeRow(44, 2, 3, 1003);
    ReviewPage page;
    page.enter();
    ASSERT_EQ(page.rows().size(), 3u);
    const ReviewRow& first = page.rows()[0];
    EXPECT_EQ(first.date, "09/20/99");
    EXPECT_EQ(first.week, std::to_string(DateToSeasonWeek(day(1999, 9, 20)).week));
    EXPECT_EQ(first.team, "Bears");
    // The prefix is the transaction's number in the whole table, not its row here. The unlisted
    // March pickup is number 1, so the first listed row shows 2 and the trade shows 4.
    EXPECT_EQ(first.player, "2 :" + FormatPlayerName(1006, 1, false));
    EXPECT_EQ(first.transactionText, "Picked Up");
    EXPECT_FALSE(first.rejected);
    EXPECT_TRUE(page.rows()[1].rejected);
    EXPECT_TRUE(page.highlightVisible());
    EXPECT_EQ(page.rows()[2].team, "Trade - see below");
    EXPECT_EQ(page.rows()[2].player, "4 :");
    EXPECT_EQ(page.rows()[2].transactionText, " -- Trade --");

    EXPECT_TRUE(page.tradeRows(0).empty());
    const auto trade = page.tradeRows(2);
    ASSERT_EQ(trade.size(), 2u);
    EXPECT_EQ(trade[0].cells.player, FormatPlayerName(1002, 1, false));
    EXPECT_EQ(trade[0].cells.sourceTeam, "Bears");
    EXPECT_EQ(trade[0].cells.destinationTeam, "Lions");
    EXPECT_FALSE(trade[0].rejected);
    // Each player in a trade is judged separately, so one row can be rejected while the other
    // stands.
    EXPECT_TRUE(trade[1].rejected);

    EXPECT_FALSE(page.deleteTransaction(2)); // a trade
    // Removing row 1 moves the trade up from row 2 to row 1, which is why deleteTrade is given 1
    // below.
    EXPECT_TRUE(page.deleteTransaction(1));
    EXPECT_EQ(page.rows().size(), 2u);
    // The first call removes one of two players and keeps the trade listed. The remaining player
    // then becomes row 0, so the same arguments remove that one too.
    EXPECT_TRUE(page.deleteTrade(1, 0));
    EXPECT_EQ(tradeCount(), 1);
    EXPECT_EQ(page.rows().size(), 2u);
    EXPECT_TRUE(page.deleteTrade(1, 0)); // the last row takes the trade with it
    EXPECT_EQ(page.rows().size(), 1u);
}

TEST_F(LineupPagesTest, kittySetupAndOptionsStoreExactlyWhatTheyName)
{
    TLeagueHeader& head = league().LeagueHead;
    // Fills the header with alternating bytes (1, 0, 1, 0) and the season with a one in every
    // third byte (1, 0, 0, 1), so that a stray write is likely to alter something.
    for (std::size_t i = 0; i < head.raw.size(); ++i) {
        head.raw[i] = static_cast<std::byte>(i * 7 % 2 == 0 ? 1 : 0);
    }
    for (std::size_t i = 0; i < current().raw.size(); ++i) {
        current().raw[i] = static_cast<std::byte>(i % 3 == 0 ? 1 : 0);
    }
    const auto headBefore = head.raw;
    const auto seasonBefore = current().raw;
    LineupPages pages;
    // Entering and leaving both pages without an edit must write back exactly the bytes that were
    // read.
    pages.pageChange(LineupPage::Starters, LineupPage::KittySetup);
    pages.pageChange(LineupPage::KittySetup, LineupPage::Options);
    pages.pageChange(LineupPage::Options, LineupPage::Starters);
    EXPECT_EQ(head.raw, headBefore);
    EXPECT_EQ(current().raw, seasonBefore);

    const std::uint64_t revision = league().Revision;
    pages.kittySetup.charges[3] = {true, 12.5, false}; // a pickup
    pages.kittySetup.perTeam = false;
    pages.options.protectedCounts = false;
    pages.accept(LineupPage::KittySetup);
    pages.accept(LineupPage::Options);
    EXPECT_NE(league().Revision, revision);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < head.raw.size(); ++i) {
        if (head.raw[i] != headBefore[i]) {
            changed.push_back(i);
        }
    }
    // The pickup charge is edited as charges[3] but stored as the second record of the header's
    // table. It spans ten bytes: one flag, an eight-byte amount starting at offset 1, and another
    // flag.
    const std::size_t pickup = TLeagueHeader::kKittyCharges + TLeagueHeader::kKittyChargeSize;
    // This limits where changes may fall. It doesn't demand that every permitted byte changes,
    // since the pattern may already hold the new value.
    for (const std::size_t i : changed) {
        EXPECT_TRUE(i == TLeagueHeader::kTradesPerTeam || (i >= pickup && i < pickup + 10)) << i;
    }
    EXPECT_EQ(head.f64(pickup + 1), 12.5);
    EXPECT_EQ(current().u8(TFanSeason::kProtectedCounts), 0);
}

TEST_F(LineupPagesTest, leavingReviewFlagsTheOwnerLimitAndReportFollowsThePage)
{
    // Cleared by hand so that the 1 seen afterwards must come from leaving Review. Player 1001 has
    // an owner and the limit is one.
    players().PlayerFantasy[1001].atOwnerLimit = 0;
    LineupPages pages;
    pages.pageChange(LineupPage::Starters, LineupPage::Review);
    pages.pageChange(LineupPage::Review, LineupPage::Starters);
    EXPECT_EQ(players().PlayerFantasy[1001].atOwnerLimit, 1);

    std::vector<int> enabled;
    // Pages are numbered from 0 without gaps. A page with no report gives an empty result.
    for (int p = 0; p < kLineupPageCount; ++p) {
        if (lineupPageReportType(static_cast<LineupPage>(p))) {
            enabled.push_back(p);
        }
    }
    EXPECT_THAT(enabled, ElementsAre(0, 1, 3));
    EXPECT_EQ(lineupPageReportType(LineupPage::RosterMoves), 6);
}

} // namespace
} // namespace quil::test
