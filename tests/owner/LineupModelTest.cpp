// SPDX-License-Identifier: MIT
// The line-up window's rules: cells, team list, commands and their capacity check, reminders, and what
// OK keeps and Cancel puts back.
#include "tests/support/LineupFixture.h"

#include "league/PlayerIndex.h"
#include "owner/LineupModel.h"
#include "owner/LineupSession.h"

#include <gmock/gmock.h>

#include <limits>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Runs the line-up window's model against the fixture's tables, with no window. A command appends
// starter changes to transactions().Starters and has the rosters rebuilt, so the tests look at
// both ends: the appended records and the model's lists. A status of 0 is the bench, 1 a starter,
// and 2 or more a backup's number. Program, league and tables are shared, which is why the tests
// with several cases call SetUp again for each. A session runs prepareLineupSession, create,
// refreshLineupPlayers, commands, and then accept or cancel.
struct Record
{
    int team;
    int status;
    int player;
    friend bool operator==(const Record&, const Record&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Record& r)
    {
        return os << "{team " << r.team << ", status " << r.status << ", player " << r.player << "}";
    }
};

// The starter changes from row `from` (1-based) on.
std::vector<Record> recordsFrom(int from)
{
    std::vector<Record> out;
    // The table counts from 1, so a start of old count + 1 gives exactly what was appended, and an
    // empty result when nothing was.
    for (int i = from; i <= starterCount(); ++i) {
        const TStarterRec& r = transactions().Starters[i];
        out.push_back({r.team(), r.status(), r.player()});
    }
    return out;
}

LineupList listOf(std::initializer_list<LineupEntry> entries)
{
    LineupList l;
    for (const LineupEntry& e : entries) {
        l.add(e);
    }
    return l;
}

using LineupCellsTest = LineupTest;

TEST_F(LineupCellsTest, nameMarksFollowTheFlagsAndTheByeWeek)
{
    players().PlayerFantasy[1001].proTeam = 21; // 1999: bye in week 14
    struct Case
    {
        int season;
        int week;
        LineupEntry entry;
        const char* name;
        LineupRowLook look;
    };
    // Marks add up in the order (IR), (Pr), (BYE), but a row has one look and the bye wins over
    // the other two. The 1988 and 2001 rows use the same team and week and show no bye: the bye
    // week depends on the season.
    const Case cases[] = {
        {1999, 5, {1001, false, false}, "Adams,Al", LineupRowLook::Plain},
        {1999, 5, {1001, true, false}, "Adams,Al (IR)", LineupRowLook::Marked},
        {1999, 5, {1001, false, true}, "Adams,Al (Pr)", LineupRowLook::Marked},
        {1999, 14, {1001, false, false}, "Adams,Al (BYE)", LineupRowLook::Bye},
        {1999, 14, {1001, true, true}, "Adams,Al (IR) (Pr) (BYE)", LineupRowLook::Bye},
        {1988, 14, {1001, false, false}, "Adams,Al", LineupRowLook::Plain},
        {2001, 14, {1001, false, false}, "Adams,Al", LineupRowLook::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.season) + " week " + std::to_string(c.week));
        program().CurrentSeason = static_cast<std::int16_t>(c.season);
        program().CurrentWeek = static_cast<std::uint8_t>(c.week);
        const LineupList list = listOf({c.entry});
        EXPECT_EQ(lineupCell(LineupGrid::Starters, list, 0, 1), c.name);
        // The backups grid starts with a number column, which moves the name from column 1 to
        // column 2.
        EXPECT_EQ(lineupCell(LineupGrid::Backups, list, 0, 2), c.name);
        EXPECT_EQ(lineupRowLook(list, 0), c.look);
    }
}

TEST_F(LineupCellsTest, positionProTeamHealthAndNumberColumns)
{
    SortPositions(false); // by display order: positions are looked up by id
    players().PlayerFantasy[1001].proTeam = 21;
    const LineupList list = listOf({{1001, false, false}, {1004, false, false}});
    EXPECT_EQ(lineupCell(LineupGrid::Bench, list, 0, 0), "QB");
    // Position and team texts keep their trailing blanks, here and in "(none)  " below, so the
    // comparison must include them.
    EXPECT_EQ(lineupCell(LineupGrid::Bench, list, 1, 0), "K ");
    EXPECT_EQ(lineupCell(LineupGrid::Bench, list, 0, 2), ProTeamName(21, kFullName, false));
    EXPECT_EQ(lineupCell(LineupGrid::Bench, list, 1, 2), "(none)  ");
    // The number shown is the row plus one. A LineupEntry holds no status, so this is not the
    // backup number stored in the table.
    EXPECT_EQ(lineupCell(LineupGrid::Backups, list, 1, 0), "2");
    EXPECT_EQ(lineupCell(LineupGrid::Backups, list, 1, 1), "K ");
    const char* const health[] = {"", "Probable", "Questionable", "Doubtful", "Out", "IR - Out"};
    for (int h = 0; h <= 5; ++h) {
        players().PlayerFantasy[1004].health = static_cast<std::uint8_t>(h);
        EXPECT_EQ(lineupCell(LineupGrid::Starters, list, 1, 3), health[h]);
    }
    EXPECT_THAT(lineupColumns(LineupGrid::Backups), ElementsAre("  #", "Pos", "Player Name", "Pro Team"));
    EXPECT_THAT(lineupColumns(LineupGrid::Bench), ElementsAre("Pos", "Player Name", "Pro Team", "Health"));
    for (int column = 0; column < 4; ++column) {
        // A row the list does not have gives an empty text in each column, and below a plain look,
        // so drawing an empty grid needs no check of its own.
        EXPECT_EQ(lineupCell(LineupGrid::Starters, LineupList{}, 0, column), "") << "an empty list's row";
    }
    EXPECT_EQ(lineupRowLook(LineupList{}, 0), LineupRowLook::Plain);
    // The text names 7 October, although changes entered for week 5 are dated 5 October.
    EXPECT_EQ(lineupSeasonText(), "1999 Wk 5 (10/07/99)");
}

using LineupTeamListTest = LineupTest;

TEST_F(LineupTeamListTest, opensOnTheOwnersTeamWhichIsTheLastEntry)
{
    LineupModel model(3);
    model.create();
    // Entries are ordered by the shown number, not by id: Bears have id 3 and come last with 12,
    // Lions have id 2 and come third with 7.
    EXPECT_THAT(model.teamEntries(), ElementsAre(" 2. Hawks", " 4. Wolves", " 7. Lions", "12. Bears"));
    EXPECT_EQ(model.teamIndex(), 3);
    EXPECT_EQ(program().CurrentTeam, 3);
    EXPECT_TRUE(model.states().sendLineup);
    EXPECT_EQ(model.lists().starters.players(), (std::vector<int>{1001, 1005}));
    EXPECT_EQ(model.lists().bench.players(), (std::vector<int>{1002}));
    EXPECT_EQ(model.lists().backups.players(), (std::vector<int>{1004}));

    // Next on the last entry must not count as a change of team, as the window would otherwise
    // rebuild for nothing.
    const int changes = model.teamChanges();
    model.nextTeam();
    EXPECT_EQ(model.teamIndex(), 3) << "Next at the last entry";
    EXPECT_EQ(model.teamChanges(), changes);
    model.previousTeam();
    EXPECT_EQ(program().CurrentTeam, 2);
    EXPECT_FALSE(model.states().sendLineup);
    model.selectTeam(0);
    model.previousTeam();
    EXPECT_EQ(model.teamIndex(), 0) << "Prev at the first entry";
    EXPECT_EQ(program().CurrentTeam, 1);
}

TEST_F(LineupTeamListTest, noOwnerTeamOpensOnTheFirstEntryWithSendDisabled)
{
    // 0 stands for no team. 7 is the number shown for Lions, whose id is 2, so it must not be
    // taken for an id.
    for (const int teamId : {0, 7}) {
        SCOPED_TRACE(teamId);
        program().Settings.TeamID = static_cast<std::int16_t>(teamId);
        LineupModel model(std::nullopt);
        model.create();
        EXPECT_EQ(model.teamIndex(), 0);
        for (int i = 0; i < 4; ++i) {
            model.selectTeam(i);
            EXPECT_FALSE(model.states().sendLineup);
        }
    }
}

TEST_F(LineupTeamListTest, entriesShowTheSlotHoldingEachId)
{
    // Slot, id and number now differ: slot 3 holds id 7 and shows 12. Opening with 7 must reach
    // Bears and not the entry " 7. Lions", and CurrentTeam receives the id, not the slot.
    fantasyTeam(3, 7, 12, "Bears", "Pat Ortiz");
    fantasyTeam(4, 9, 4, "Wolves", "Ada Moss");
    LineupModel model(7);
    model.create();
    EXPECT_THAT(model.teamEntries(), ElementsAre(" 2. Hawks", " 4. Wolves", " 7. Lions", "12. Bears"));
    EXPECT_EQ(program().CurrentTeam, 7);
    EXPECT_TRUE(model.states().sendLineup);
    for (int i = 0; i < 3; ++i) {
        model.selectTeam(i);
        EXPECT_FALSE(model.states().sendLineup) << i;
    }
}

// With 1003 and 1006 added, team 3 has six players: 1001 and 1005 start, 1002, 1003 and 1006 are
// on the bench, and 1004 is a backup.
class LineupCommandsTest : public LineupTest
{
protected:
    void SetUp() override
    {
        LineupTest::SetUp();
        // Two more bench players for the many-player commands.
        assign(1999, 3, 1003, 0, 0);
        assign(1999, 3, 1006, 0, 0);
    }
};

TEST_F(LineupCommandsTest, eachCommandAppendsItsChangesAndSelectsTheMovedPlayer)
{
    struct Case
    {
        const char* what;
        // Runs after SetUp and before the model is created, so that the model's first rebuild
        // already includes these changes.
        std::function<void()> before;
        LineupCommand command;
        int row;
        std::vector<Record> appended;
        // The row the moved player has after the rebuild, which need not be the last: benching
        // 1001 puts it on row 0. Empty for commands that move many players and for those that move
        // nobody.
        std::optional<LineupSelection> selection;
        LineupCommandStates after;
    };
    // The first flag turns false with an empty bench, the second with no starters and the third
    // with no backups, as the cases for Start All and Bench All show.
    const LineupCommandStates all{true, true, true, true, true};
    const std::vector<Case> cases = {
        {"Start", [] {}, LineupCommand::Start, 0, {{3, 1, 1002}}, LineupSelection{LineupGrid::Starters, 1}, all},
        {"Bench", [] {}, LineupCommand::Bench, 0, {{3, 0, 1001}}, LineupSelection{LineupGrid::Bench, 0}, all},
        {"Backup after the highest 5",
         [] { starterChange(day(1999, 9, 11), 3, 1004, 5); },
         LineupCommand::Backup,
         0,
         {{3, 6, 1002}},
         LineupSelection{LineupGrid::Backups, 1},
         all},
        {"Bench a Backup keeps the other numbers",
         [] { starterChange(day(1999, 9, 11), 3, 1003, 7); },
         LineupCommand::UnBackup,
         0,
         {{3, 0, 1004}},
         LineupSelection{LineupGrid::Bench, 2},
         all},
        {"Start All",
         [] {},
         LineupCommand::StartAll,
         0,
         {{3, 1, 1002}, {3, 1, 1003}, {3, 1, 1006}},
         std::nullopt,
         {false, true, true, true, true}},
        {"Bench All",
         [] {},
         LineupCommand::BenchAll,
         0,
         {{3, 0, 1001}, {3, 0, 1005}, {3, 0, 1004}},
         std::nullopt,
         {true, false, false, true, true}},
        {"Backup past 64 renumbers the backups first",
         [] {
             // The next number after 64 would be 65, beyond the range. So 1004 goes from 30 to 2
             // and 1003 from 64 to 3, each with a record of its own, and then 1002 gets 4. Their
             // order is kept.
             starterChange(day(1999, 9, 11), 3, 1004, 30);
             starterChange(day(1999, 9, 11), 3, 1003, 64);
         },
         LineupCommand::Backup,
         0,
         {{3, 2, 1004}, {3, 3, 1003}, {3, 4, 1002}},
         LineupSelection{LineupGrid::Backups, 2},
         all},
        {"a command on an empty row does nothing", [] {}, LineupCommand::UnBackup, 5, {}, std::nullopt, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has run SetUp once already; running it again puts the tables back, so
        // one case's records do not reach the next.
        SetUp();
        c.before();
        LineupModel model(3);
        model.create();
        const int count = starterCount();
        const std::int32_t nextId = league().LeagueHead.count(TLeagueHeader::kNextStarter);
        const int changes = model.teamChanges();
        EXPECT_EQ(model.run(c.command, c.row), c.selection);
        EXPECT_EQ(recordsFrom(count + 1), c.appended);
        // Start All appends three records here but still rebuilds once, after the last.
        EXPECT_EQ(model.teamChanges(), changes + (c.appended.empty() ? 0 : 1)) << "one rebuild per command";
        for (int i = count + 1; i <= starterCount(); ++i) {
            EXPECT_EQ(transactions().Starters[i].date(), day(1999, 10, 5));
            // The header's counter holds the last id given out, not the next free one: i - count
            // starts at 1, so with a counter of 100 the first new record has id 101.
            EXPECT_EQ(transactions().Starters[i].id(), nextId + (i - count));
        }
        EXPECT_EQ(model.states(), c.after);
        if (c.selection) {
            EXPECT_NE(model.list(c.selection->grid).at(c.selection->row), nullptr);
            // The moved player's record is the last one appended, also when renumbering has put
            // others in front of it.
            EXPECT_EQ(model.list(c.selection->grid).at(c.selection->row)->player, c.appended.back().player);
        }
    }
}

TEST_F(LineupCommandsTest, copyRepeatsLastWeeksRoster)
{
    // By 28 September 1001 starts and 1002 is backup 2; on 5 October 1001 goes to the bench. Copy
    // has to bring back the September state, so 1001 starts again.
    starterChange(day(1999, 9, 21), 3, 1001, 1);
    starterChange(day(1999, 9, 28), 3, 1002, 2);
    starterChange(day(1999, 10, 5), 3, 1001, 0);
    LineupModel model(3);
    model.create();
    EXPECT_EQ(model.lists().starters.players(), (std::vector<int>{1005}));
    const int count = starterCount();
    EXPECT_EQ(model.run(LineupCommand::Copy, 0), std::nullopt);
    std::vector<Record> expected;
    // The expected records come from a separate replay as of the previous week's date. Copy writes
    // one for each of the six players, in roster order, including those such as 1005 whose status
    // does not change.
    RebuildRosters(3, day(1999, 9, 28));
    for (int k = 0; k < roster(3).count; ++k) {
        const TRosterSlot& s = roster(3).slots[static_cast<std::size_t>(k)];
        expected.push_back({3, s.status, s.player});
    }
    EXPECT_EQ(expected.size(), 6u);
    EXPECT_EQ(recordsFrom(count + 1), expected);
    EXPECT_EQ(model.lists().starters.players(), (std::vector<int>{1001, 1005}));
    EXPECT_EQ(model.lists().backups.players(), (std::vector<int>{1002, 1004}));

    // Week 1 has no week before it to copy from. The date is moved along with the week so that the
    // two agree.
    program().CurrentWeek = 1;
    program().LeagueDate = day(1999, 9, 14);
    LineupModel first(3);
    first.create();
    EXPECT_FALSE(first.states().copy);
}

TEST_F(LineupCommandsTest, aCommandThatWouldOverfillTheTableAddsNothing)
{
    // Taken once and used after further SetUp calls, so it relies on SetUp refilling the same
    // league object rather than replacing it.
    TLeagueHeader& head = league().LeagueHead;
    struct Case
    {
        const char* what;
        int count;
        std::int32_t nextId;
        LineupCommand command;
        std::vector<std::string> texts;
        int appended;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The table holds 12 000 records: 11 998 + 3 is one too many, while 11 997 + 3 fills it
    // exactly and is accepted. In the last case two ids are left for three records, and not even
    // the first two are written.
    const std::vector<Case> cases = {
        {"11 998 and Start All of 3", 11998, 20000, LineupCommand::StartAll, {std::string(kStarterTableFullText)}, 0},
        {"11 997 and Start All of 3", 11997, 20000, LineupCommand::StartAll, {}, 3},
        {"a single Start at 12 000", 12000, 20000, LineupCommand::Start, {std::string(kStarterTableFullText)}, 0},
        {"two identifiers left and Start All of 3",
         100,
         kMax - 2,
         LineupCommand::StartAll,
         {std::string(kStarterIdsUsedUpText)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LineupModel model(3);
        model.create();
        // The counters are raised after create, so that the model opens on the ordinary tables,
        // and no rows are written for them. The capacity check works from these two counters.
        head.setCount(TLeagueHeader::kStarterCount, c.count);
        head.setCount(TLeagueHeader::kNextStarter, c.nextId);
        ui.get().clear();
        model.run(c.command, 0);
        EXPECT_EQ(texts(), c.texts);
        EXPECT_EQ(starterCount(), c.count + c.appended);
        // A refused command leaves the id counter where it was, so the check must come before the
        // first record is added.
        EXPECT_EQ(head.count(TLeagueHeader::kNextStarter), c.nextId + c.appended);
    }
}

TEST_F(LineupCommandsTest, dropRuleAcceptsOnlyBenchMoves)
{
    using G = LineupGrid;
    using C = LineupCommand;
    const std::optional<C> none;
    // Row and column numbers are cast to LineupGrid, so the table follows the order bench,
    // starters, backups. A starter cannot be dropped on the backups directly, nor the other way
    // round; such a move goes through the bench in two steps.
    const std::optional<C> expected[3][3] = {
        // to bench, starters, backups
        {none, C::Start, C::Backup}, // from the bench
        {C::Bench, none, none},      // from the starters
        {C::UnBackup, none, none},   // from the backups
    };
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            EXPECT_EQ(lineupDropCommand(static_cast<G>(from), static_cast<G>(to)), expected[from][to])
                << from << " -> " << to;
        }
    }
}

TEST_F(LineupTest, remindersOfTheFirstActivation)
{
    const std::string laterWeek = "Reminder:  It is already Week #8 of the Season,\rand you are about to enter "
                                  "Transactions for a previous Week (#5).";
    struct Case
    {
        const char* what;
        int season;
        DayNumber today;
        DayNumber transaction; // kNoDate: none
        std::vector<LineupReminder> reminders;
    };
    const LineupReminder future{MessageType::Warning, std::string(kFutureTransactionsText)};
    // Week 5 starts on 5 October, so week 6 starts on the 12th: a transaction on that day gives no
    // warning, one on the 13th does. 26 October is 21 days after the 5th, hence week 8. With
    // season 1998 both dates are still there, but the notice about a previous season replaces the
    // two warnings.
    const std::vector<Case> cases = {
        {"a transaction after next week's first day", 1999, day(1999, 10, 7), day(1999, 10, 13), {future}},
        {"a transaction on next week's first day", 1999, day(1999, 10, 7), day(1999, 10, 12), {}},
        {"today in a later week", 1999, day(1999, 10, 26), kNoDate, {{MessageType::Warning, laterWeek}}},
        {"both, the future week first",
         1999,
         day(1999, 10, 26),
         day(1999, 10, 13),
         {future, {MessageType::Warning, laterWeek}}},
        {"today in 2026", 1999, day(2026, 3, 1), kNoDate, {}},
        {"a previous season",
         1998,
         day(1999, 10, 26),
         day(1999, 10, 13),
         {{MessageType::Information, std::string(kPreviousSeasonText)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        program().CurrentSeason = static_cast<std::int16_t>(c.season);
        if (c.transaction != kNoDate) {
            move(c.transaction, 1, TransactionType::Pickup, 1009);
        }
        EXPECT_EQ(lineupReminders(c.today), c.reminders);
    }
}

TEST_F(LineupCommandsTest, cancelPutsTheTablesBackAndOkKeepsSortedChanges)
{
    // The order matters: prepareLineupSession first brings CurrentTeam into range, create then
    // selects the owner's team, and refreshLineupPlayers works for the team chosen by then.
    const auto open = [] {
        prepareLineupSession();
        auto model = std::make_unique<LineupModel>(3);
        model->create();
        refreshLineupPlayers();
        return model;
    };
    program().CurrentTeam = 9;
    auto model = open();
    EXPECT_EQ(program().CurrentTeam, 3) << "outside 1..4 became 1, then the owner's team was chosen";
    // Taken after opening and before the first command, so it holds the state that Cancel has to
    // restore.
    const auto snapshot = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
    model->run(LineupCommand::Copy, 0);
    model->run(LineupCommand::Start, 0);
    model->run(LineupCommand::Backup, 0);
    const std::int32_t advanced = league().LeagueHead.count(TLeagueHeader::kNextStarter);
    EXPECT_EQ(statusOf(3, 1002), 1);
    cancelLineupSession(*snapshot);
    EXPECT_EQ(starterCount(), snapshot->starterCount);
    EXPECT_EQ(transactionCount(), snapshot->transactionCount);
    EXPECT_EQ(tradeCount(), snapshot->tradeCount);
    // Compares the full capacity and not just the rows in use, so records left behind the restored
    // count are found as well. ASSERT stops at the first difference instead of reporting
    // thousands.
    for (int i = 1; i <= kStarterCapacity; ++i) {
        ASSERT_EQ(transactions().Starters[i], snapshot->Starters[i]) << i;
    }
    EXPECT_EQ(league().LeagueHead.count(TLeagueHeader::kNextStarter), advanced) << "the ids stay advanced";
    EXPECT_EQ(statusOf(3, 1002), 0) << "the replay did not serve the discarded pass";
    EXPECT_FALSE(program().LeagueChanged);

    model = open();
    const int before = starterCount();
    model->run(LineupCommand::Start, 0);
    // Start has moved 1002 to another list, so its row there has to be looked up. This gives two
    // changes for one player on the same day, of which accepting keeps the second.
    model->run(LineupCommand::Bench, model->lists().starters.rowOf(1002));
    acceptLineupSession();
    EXPECT_TRUE(program().LeagueChanged);
    EXPECT_EQ(recordsFrom(before + 1), (std::vector<Record>{{3, 0, 1002}})) << "the purge kept the last change";
    // Accepting sorts by date, and equal dates are allowed. The new record is still found at
    // before + 1, since its date is no earlier than those in front of it.
    for (int i = 2; i <= starterCount(); ++i) {
        EXPECT_LE(transactions().Starters[i - 1].date(), transactions().Starters[i].date());
    }
}

TEST_F(LineupTest, openingFlagsTheOwnerLimitInTheScopeOfTheCurrentTeam)
{
    // Team 3 in conference 2, division 1; the limit of one owner per division.
    team(1, 1, 1);
    team(2, 1, 1);
    team(3, 2, 1);
    team(4, 2, 1);
    current().setU8(TFanSeason::kConferenceCount, 2);
    current().setU8(TFanSeason::kOwnersPerPlayer, 1);
    current().setU8(TFanSeason::kOwnershipScope, 2);
    // Team 1 is in division 1 of conference 1 and team 3 in division 1 of conference 2. Comparing
    // the division number alone would flag 1009 as well, so the conference has to be compared too.
    assign(1999, 1, 1009, 0, 0);
    BuildPlayerIndex(false); // as the league's opening left it
    prepareLineupSession();
    LineupModel model(3);
    model.create();
    // Must come after create: the limit is judged from the current team's division, and create is
    // what selects team 3. The index built before the session knows nothing of that choice.
    refreshLineupPlayers();
    EXPECT_NE(players().PlayerFantasy[1001].atOwnerLimit, 0) << "owned in team 3's division";
    EXPECT_EQ(players().PlayerFantasy[1009].atOwnerLimit, 0) << "owned in another division only";
    EXPECT_GT(rosterState().FilteredPlayerCount, 0);
}

} // namespace
} // namespace quil::test
