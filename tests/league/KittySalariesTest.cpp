// SPDX-License-Identifier: MIT
// Kitty balances, remaining salary caps and predefined salaries.
#include "tests/league/LeagueLoading.h"

#include "league/Kitty.h"
#include "league/PlayerTables.h"
#include "league/Salaries.h"
#include "tests/support/HistoryFixtures.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

// Checks the money sums of a league: kitty balances, the salary cap left at a given date, and
// predefined salaries read from an archive. The fixtures write records straight into the global
// league tables and store the matching counts in the league header. A calculation then runs, and
// its result array is read back by team number. Each SetUp calls the one below it first, because
// the base resets the league and would wipe values written earlier.
class MoneyTest : public LeagueTest
{
protected:
    void SetUp() override
    {
        LeagueTest::SetUp();
        program().CurrentSeason = 1999;
        league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 2);
    }
    static void setKitty(const std::vector<KittyDesc>& list)
    {
        // Clearing first keeps entries of an earlier, longer list out of this one. The table is
        // filled from slot 1, so list[0] lands in Kitty[1] and the header count equals the last
        // slot filled.
        ClearKitty();
        for (std::size_t i = 0; i < list.size(); ++i) {
            kitty().Kitty[static_cast<long long>(i) + 1].overlay(kittyRecord(list[i]));
        }
        league().LeagueHead.setCount(TLeagueHeader::kKittyCount, static_cast<std::int32_t>(list.size()));
    }
    static void setSalaries(const std::vector<SalaryDesc>& list)
    {
        ClearSalaries();
        for (std::size_t i = 0; i < list.size(); ++i) {
            salaries().Salaries[static_cast<long long>(i) + 1].overlay(salaryRecord(list[i]));
        }
        league().LeagueHead.setCount(TLeagueHeader::kSalaryCount, static_cast<std::int32_t>(list.size()));
    }
};

TEST_F(MoneyTest, kittyBalances)
{
    const CivilDate d{1999, 9, 1};
    // The fourth and fifth fields decide the sign. When they differ the amount is added (1,0 gives
    // +50 and 0,1 gives +20); when they are equal it is subtracted (0,0 gives -30 and 1,1 gives
    // -10).
    const KittyDesc isDue{1, 0, 1, 1, 0, d, 50, ""}, paid{2, 0, 1, 0, 1, d, 20, ""}, owes{3, 0, 1, 0, 0, d, 30, ""},
        received{4, 0, 1, 1, 1, d, 10, ""};
    struct Row
    {
        const char* name;
        std::vector<KittyDesc> entries;
        DayNumber asOf;
        double expected;
    };
    const DayNumber yearStart = calendar().LeagueYearStart[1999];
    const CivilDate dayBefore = civilDate(yearStart - 1);
    // An asOf of 0 sets no upper date: the January 2000 entry still belongs to season 1999, so 50
    // + 5 = 55. A real asOf includes its own day: for 1 September the 50 dated that day counts,
    // while the 99 of 2 September does not.
    const std::vector<Row> rows = {
        {"is due and paid", {isDue, paid}, 0, 70},
        {"then owes", {isDue, paid, owes}, 0, 40},
        {"then received", {isDue, paid, owes, received}, 0, 30},
        {"before the league year", {isDue, {5, 0, 1, 1, 0, dayBefore, 99, ""}}, 0, 50},
        {"after AsOf", {isDue, {5, 0, 1, 1, 0, {1999, 9, 2}, 99, ""}}, dayNumber(1999, 9, 1), 50},
        {"postseason entry", {isDue, {5, 0, 1, 1, 0, {2000, 1, 20}, 5, ""}}, 0, 55},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setKitty(row.entries);
        CalcKittyBalances(row.asOf);
        EXPECT_DOUBLE_EQ(kitty().KittyBalance[1], row.expected);
    }
    // Teams outside 1..team count are passed over.
    setKitty({{1, 0, 0, 1, 0, d, 5, ""}, {2, 0, 3, 1, 0, d, 5, ""}, {3, 0, 2, 1, 0, d, 5, ""}});
    CalcKittyBalances(0);
    // Only the third entry names a team within the count of 2, so team 3 keeps 0 although an entry
    // of 5 names it.
    EXPECT_DOUBLE_EQ(kitty().KittyBalance[2], 5);
    EXPECT_DOUBLE_EQ(kitty().KittyBalance[3], 0);

    // The calendar's last season has no next league year: every later entry counts.
    program().CurrentSeason = 2002;
    setKitty({{1, 0, 1, 1, 0, {2002, 5, 1}, 5, ""}, {2, 0, 1, 1, 0, {2003, 6, 1}, 7, ""}});
    CalcKittyBalances(0);
    EXPECT_DOUBLE_EQ(kitty().KittyBalance[1], 12);
}

// Sets up one league whose amounts show in each total which records were deducted. The 1999 dates
// cut the year at 1 August, 1 September and 5 September, and the tests ask for days around those
// cuts.
class SalaryTotalsTest : public MoneyTest
{
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        auto setDates = [](TFanSeason& fs, int season, CivilDate salaryStart, CivilDate rosterStart, CivilDate draft) {
            fs.setI16(TFanSeason::kSeason, static_cast<std::int16_t>(season));
            fs.setI32(TFanSeason::kTeamCount, 2);
            fs.setI32(TFanSeason::kSalaryStartDate, dayNumber(salaryStart.year, salaryStart.month, salaryStart.day));
            fs.setI32(TFanSeason::kRosterStartDate, dayNumber(rosterStart.year, rosterStart.month, rosterStart.day));
            fs.setI32(TFanSeason::kDraftDate, dayNumber(draft.year, draft.month, draft.day));
        };
        LeagueData& L = league();
        TFanSeason& fs1999 = L.CurrentFanSeason;
        setDates(fs1999, 1999, {1999, 8, 1}, {1999, 9, 1}, {1999, 9, 5});
        fs1999.setI16(TFanSeason::kDraftBoardValues, 2); // kind 1: two rounds on the board
        // Copied after the dates, team count and board rounds are set, so the stored season holds
        // them too. A test that replaces CurrentFanSeason finds the 1999 settings here.
        L.FanSeasons[1999] = fs1999;
        TFanSeason& fs1998 = L.FanSeasons[1998];
        setDates(fs1998, 1998, {1998, 8, 1}, {1998, 9, 1}, {1998, 9, 5});
        // With this flag the single cap of 80 applies to both teams, in place of the caps kept per
        // team.
        fs1998.setU8(TFanSeason::kOneSalaryCap, 1);
        fs1998.setF64(TFanSeason::kSalaryCap, 80);
        L.FantasyTeams[1].setF64(TFantasyTeam::kSalaryCap, 100);
        L.FantasyTeams[2].setF64(TFantasyTeam::kSalaryCap, 90);
        // Team history of 1999 for the view from 1998.
        for (int t = 1; t <= 2; ++t) {
            // Team history is filled from slot 0, unlike the kitty and salary tables, which start
            // at slot 1.
            TTeamHistoryRec& h = L.TeamHistory[t - 1];
            h.setI16(TTeamHistoryRec::kSeason, 1999);
            h.setI16(TTeamHistoryRec::kTeamId, static_cast<std::int16_t>(t));
            h.setF64(TTeamHistoryRec::kSalaryCap, t == 1 ? 70 : 60);
        }
        L.LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, 2);

        setSalaries({
            {1, 1001, 1, {1999, 8, 15}, 5, 1, ""},   // salary start .. roster start
            {2, 1002, 2, {1999, 9, 2}, 3, 1, ""},    // roster start .. draft
            {3, 1003, 1, {1999, 9, 10}, 2, 1, ""},   // after the draft
            {4, 1004, 0, {1999, 8, 20}, 100, 1, ""}, // no team
            {5, 1005, 65, {1999, 8, 20}, 100, 1, ""},
            {6, 1006, 1, {1999, 7, 1}, 7, 1, ""}, // before the 1999 salary start
        });
        appendDraftRecord({1999, 1, 0, 0, 2, 1500, 4.0, 1});   // assigned without a pick
        appendDraftRecord({1999, 1, 1, 1, 1, 1501, 10.0, 1});  // round 1
        appendDraftRecord({1999, 1, 3, 1, 2, 1502, 6.0, 1});   // round 3: beyond the board's two rounds
        appendDraftRecord({1999, 2, 1, 2, 2, 1503, 1.0, 1});   // another draft kind
        appendDraftRecord({1999, 1, 2, 1, 65, 1504, 50.0, 1}); // no such team
        // Comes last, when the draft records and the two-round limit are in place; the totals for
        // kind 1 rely on this board.
        BuildDraftBoard(1);
    }
    // Recalculates for the day and returns what is left of the caps of teams 1 and 2, not the sums
    // spent.
    std::pair<double, double> totals(CivilDate asOf, int kind)
    {
        CalcSalaryTotals(dayNumber(asOf.year, asOf.month, asOf.day), kind);
        return {salaries().SalaryTotals[1], salaries().SalaryTotals[2]};
    }
};

TEST_F(SalaryTotalsTest, oneRowPerBranch)
{
    using P = std::pair<double, double>;
    EXPECT_EQ(totals({1990, 1, 1}, 0), P(0, 0));        // before the first salary season
    // Team 1 has 80 - 5 = 75. The 7 of 1 July is too early to count and team 2's 3 of 2 September
    // too late.
    EXPECT_EQ(totals({1999, 8, 20}, 0), P(75, 80));     // before the roster start: 1998's caps
    // From the teams' own caps: 100 - 5 = 95 and 90 - 3 - 4 = 83, where the 4 is the record with
    // round 0.
    EXPECT_EQ(totals({1999, 9, 3}, 0), P(95, 83));      // no-pick salaries, not the drafted ones
    // 100 - 5 - 10 - 2 = 83 and 90 - 3 - 4 - 6 - 1 = 76.
    EXPECT_EQ(totals({1999, 9, 20}, 0), P(83, 76));     // every drafted record
    // Team 2 loses only 3 + 4, since its 6 lies in round 3 and its 1 in kind 2. Team 1's 10 is in
    // round 1 and still counts.
    EXPECT_EQ(totals({1999, 9, 20}, 1), P(83, 83));     // the board's two rounds of kind 1
    EXPECT_EQ(totals({1999, 7, 15}, 0), P(80 - 7, 80)); // 1998's season: its common cap

    // Roster start and draft on the same day.
    league().CurrentFanSeason.setI32(TFanSeason::kDraftDate, dayNumber(1999, 9, 1));
    EXPECT_EQ(totals({1999, 9, 20}, 0), P(83, 76));
}

TEST_F(SalaryTotalsTest, anotherSeasonStartsFromItsOwnCaps)
{
    // The season number and its settings are switched together, so that 1999 is looked up as a
    // season other than the current one.
    program().CurrentSeason = 1998;
    league().CurrentFanSeason = league().FanSeasons[1998];
    // 1999 is not the current season: its settings and the team history's caps (70, 60).
    EXPECT_EQ(totals({1999, 9, 20}, 0), (std::pair<double, double>(70 - 5 - 10 - 2, 60 - 4 - 3 - 6 - 1)));
}

TEST_F(MoneyTest, predefinedSalaries)
{
    players().PlayerFantasy[1500].predefinedSalary = 9;
    players().PlayerFantasy[300].predefinedSalary = 9; // below 400: not cleared
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember({}));
    // The shape gives a count of 5 for three records, which brings the out of synch message but
    // does not stop the loading.
    archive.member("ZELKDATA.PSL",
                   predefinedSalariesMember({{1001, 12.5}, {7000, 3.0}, {6000, 1.0}}, shapeOf(1, std::nullopt, 5)));
    ASSERT_TRUE(loadArchive(archive.bytes()).completed);
    EXPECT_THAT(texts(), ::testing::ElementsAre("Number of PreDefined Salary Transactions is Out of "
                                                "Synch.!\nZELK will attempt to fix it..."));
    EXPECT_EQ(players().PlayerFantasy[1001].predefinedSalary, 12.5);
    // This record follows the one for 7000, so that entry does not end the reading.
    EXPECT_EQ(players().PlayerFantasy[6000].predefinedSalary, 1.0);
    EXPECT_EQ(players().PlayerFantasy[1500].predefinedSalary, 0);
    EXPECT_EQ(players().PlayerFantasy[300].predefinedSalary, 9);

    // Messages add up across loads, and the next check expects exactly one.
    ui.get().clear();
    LeagueArchiveBuilder shortRecords;
    shortRecords.member("ZELKDATA.PSL", predefinedSalariesMember({{1001, 12.5}}, shapeOf(1, 8)));
    ASSERT_TRUE(loadArchive(shortRecords.bytes()).completed);
    EXPECT_THAT(texts(), ::testing::ElementsAre("Corrupt File: Incorrect PreDefined Salary File Size"));
    // The 12.5 from the first load is gone, and the member with the wrong record size supplied no
    // new value.
    EXPECT_EQ(players().PlayerFantasy[1001].predefinedSalary, 0);
}

} // namespace
} // namespace quil::test
