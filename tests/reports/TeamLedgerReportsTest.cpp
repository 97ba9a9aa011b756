// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/Kitty.h"
#include "league/Transactions.h"
#include "reports/builders/TransactionsReport.h"
#include "tests/reports/MiniLeagueTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kGoldenDir = fs::path(QUIL_TESTDATA_DIR) / "reports";

// The name may hold a subdirectory, as in "standard/expected.txt", because the path operator joins
// it below the report's own directory.
std::string golden(const std::string& report, const std::string& name)
{
    return fileText(kGoldenDir / report / name);
}

// The texts of the stream's rows and text lines, in order.
std::vector<std::string> texts(const std::string& stream)
{
    std::vector<std::string> out;
    for (const StreamLine& l : streamLines(stream)) {
        // A "/" stands for a column break and is dropped, so an index counts rows and text lines
        // only. In the kitty report rows[0] is the title, rows[1] the team heading and rows[2] the
        // first entry.
        if (l.text != "/") {
            out.push_back(l.text);
        }
    }
    return out;
}

using TeamReports = MiniLeagueTest;

// ---- Golden outputs ----------------------------------------------------------------------------------

TEST_F(TeamReports, standardDefinitionsGiveTheGoldenTexts)
{
    // The numbers are report ids: 5 lineups, 8 kitty, 20 salary cap and 7 transactions. The tests
    // below use the same ids without naming them.
    EXPECT_EQ(runToText(5), golden("lineups", "standard/expected.txt"));
    EXPECT_EQ(runToText(8), golden("kitty", "standard/expected.txt"));
    EXPECT_EQ(runToText(20), golden("salarycap", "standard/expected.txt"));
    EXPECT_EQ(runToText(7), golden("transactions", "by-team/expected.txt"));
}

TEST_F(TeamReports, theKittySummaryGivesTheGoldenCsv)
{
    EXPECT_EQ(BuildToCsv(8, standard(8)), golden("kitty", "standard/expected.csv"));
}

TEST_F(TeamReports, lineupsWithSalariesGiveTheGoldenText)
{
    // The fixture is a plain description of the league, so a test changes it first and then hands
    // it to open; the report is built from what open was given.
    ReportFixtureLeague f = miniReportLeague();
    f.season.salaryOption1 = true;
    open(f);
    ReportOptions o = standard(5);
    o.IncSalary = o.IncWeeklyScores = true;
    EXPECT_EQ(BuildToText(5, o), golden("lineups", "salaries/expected.txt"));
}

TEST_F(TeamReports, transactionsByWeekGiveTheGoldenTextAndCsvAndLeaveTheWidthInTheDefinition)
{
    ReportOptions o = standard(7);
    // GroupEntries chooses the listing: the standard options list by team, 1 lists by week, and 2
    // leaves just the title, as a later test shows.
    o.GroupEntries = o.GroupWeek = 1;
    o.IncDate = o.IncKitty = o.IncStarterTrans = true;
    o.InfoWidth = 0;
    EXPECT_EQ(BuildToText(7, o), golden("transactions", "by-week/expected.txt"));
    // The text build was given a width of 0 and leaves the width it worked out in CurrentReport.
    // The check stands before the CSV build so that it sees the result of the text build alone.
    EXPECT_EQ(reportState().CurrentReport.InfoWidth, 56);
    EXPECT_EQ(BuildToCsv(7, o), golden("transactions", "by-week/expected.csv"));
}

// ---- Behaviour ---------------------------------------------------------------------------------------

TEST_F(TeamReports, kittyWeeksStartAtThePreseasonWeekAndLeaveOutOtherWeeks)
{
    ReportFixtureLeague f = miniReportLeague();
    f.season.reportOption = true;
    // The amounts 1, 2 and 4 tell the three entries apart in the totals. Only "Early" counts, so
    // the first total is 51.00; if "Week 6" slipped in it would be 53.00, with "Last year" 55.00.
    f.history.kitty.push_back({.id = 8, .team = 1, .date = {1999, 4, 20}, .amount = 1.0, .description = "Early"});
    f.history.kitty.push_back({.id = 9, .team = 1, .date = {1999, 10, 12}, .amount = 2.0, .description = "Week 6"});
    f.history.kitty.push_back({.id = 10, .team = 1, .date = {1999, 4, 16}, .amount = 4.0, .description = "Last year"});
    open(f);
    const std::vector<std::string> rows = texts(BuildToStream(8, OutputKind::Csv, standard(8)));
    EXPECT_EQ(rows[2], "Wk 0:|Early| 1.00|");
    EXPECT_THAT(rows, Not(::testing::Contains(HasSubstr("Week 6"))));
    EXPECT_THAT(rows, Not(::testing::Contains(HasSubstr("Last year"))));
    // The balance is paid less received, less what is owed, plus what is due: 50 - 10 - 51 + 10 =
    // -1.00.
    EXPECT_THAT(rows, ::testing::Contains("|Totals = -1.00|51.00|10.00|50.00|10.00|"));
}

TEST_F(TeamReports, aTeamWithoutEntriesGetsItsHeadingAndZeroTotals)
{
    ReportFixtureLeague f = miniReportLeague();
    // Team 2 stays in the league and loses just its kitty entries, so the report must still find
    // it by its number and write a block for it.
    std::erase_if(f.history.kitty, [](const KittyDesc& k) { return k.team == 2; });
    open(f);
    ReportOptions o = standard(8);
    o.GroupTeam = 2;
    const std::vector<StreamLine> lines = streamLines(BuildToStream(8, OutputKind::Csv, o));
    // Whole stream lines are compared here rather than texts, so the column break before the
    // heading is checked too. The title is skipped.
    EXPECT_THAT(std::vector(lines.begin() + 1, lines.end()),
                ElementsAre(StreamLine{0, "/", 0}, StreamLine{1, "| 2. Bears|Owes|Is Due|Paid|Rec'd|", 2},
                            StreamLine{1, "|Totals =  0.00| 0.00| 0.00| 0.00| 0.00|", 0}));
}

TEST_F(TeamReports, salaryCapOneCapLongDescriptionsAndNegativeEntries)
{
    ReportFixtureLeague f = miniReportLeague();
    // With one cap for the league, both teams must start from the same 800.00, which is why the
    // initial salary row is counted exactly twice below.
    f.season.oneSalaryCap = true;
    f.season.salaryCap = 800.0;
    // The amount is negative, yet its row shows 50.00 without a sign. The description is exactly
    // 40 characters long: the CSV stream keeps it whole, while the text output cuts it to 20, "A
    // description of for".
    f.history.salaries.push_back({.id = 2,
                                  .player = 1202,
                                  .team = 2,
                                  .date = {1999, 10, 5},
                                  .amount = -50.0,
                                  .description = "A description of forty characters long.."});
    open(f);
    const std::string stream = BuildToStream(20, OutputKind::Csv, standard(20));
    const std::vector<std::string> rows = texts(stream);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Wk 0:|Initial Team Salary||800.00|"), 2);
    EXPECT_THAT(rows, ::testing::Contains("Wk 5:|A description of forty characters long..|PARK,LEO|50.00|"));
    EXPECT_THAT(BuildToText(20, standard(20)), HasSubstr(" Wk 5: A description of for PARK,LEO"));
}

TEST_F(TeamReports, lineupsBackupsComeInStatusOrder)
{
    ReportFixtureLeague f = miniReportLeague();
    // The player with status 3 is added before the one with status 2, so neither the ids nor the
    // order of entry can produce the expected order; ROSS with status 2 must come before PARK with
    // status 3.
    f.history.starters.push_back({.id = 20, .date = {1999, 10, 6}, .team = 2, .status = 3, .player = 1202});
    f.history.starters.push_back({.id = 21, .date = {1999, 10, 6}, .team = 2, .status = 2, .player = 1201});
    open(f);
    ReportOptions o = standard(5);
    o.IncTeamNum = o.IncOwner = false;
    const std::vector<std::string> rows = texts(BuildToStream(5, OutputKind::Csv, o));
    // The last four rows are the final starter, the Backups heading and the two backups, which
    // relies on team 2 being the last team listed.
    EXPECT_THAT(std::vector(rows.end() - 4, rows.end()),
                ElementsAre("QB:|DIAZ,RAY                |BUF|", "Backups|", "RB:|ROSS,DAN                |NE |",
                            "RB:|PARK,LEO                |DAL|"));
}

TEST_F(TeamReports, transactionWeekPrefixAndChangeTexts)
{
    // The week is padded to two places, so the prefix is five characters wide for one digit and
    // for two.
    EXPECT_EQ(TransactionWeekPrefix(0), "Wk 0:");
    EXPECT_EQ(TransactionWeekPrefix(5), "Wk 5:");
    EXPECT_EQ(TransactionWeekPrefix(9), "Wk 9:");
    EXPECT_EQ(TransactionWeekPrefix(10), "Wk10:");
    EXPECT_EQ(TransactionWeekPrefix(12), "Wk12:");
    // StarterChangeText takes just the record and reads its options from CurrentReport, so these
    // must be set before the loop. IncKitty is on so that a value mistaken for a kitty link could
    // show up in the text.
    reportState().CurrentReport = standard(7);
    reportState().CurrentReport.IncKitty = true;
    const std::string part = "RB HILL,JOE (MIA)";
    // Status 0 and 1 put a blank and a verb before the player; 2 and 5 stand for the other values,
    // which give the bare player text without a leading blank.
    for (const auto& [status, text] :
         {std::pair{0, " Benched " + part}, {1, " Started " + part}, {2, part}, {5, part}}) {
        TStarterRec change;
        change.setI32(TStarterRec::kDate, 0);
        change.setU16(TStarterRec::kPlayer, 1200);
        change.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(status));
        change.setI32(TStarterRec::kUnused13, 3); // never read as a kitty link
        EXPECT_EQ(StarterChangeText(change), text) << status;
    }
}

TEST_F(TeamReports, byTeamChangesCarryTheirDateAndOtherGroupingsOnlyTheTitle)
{
    ReportOptions o = standard(7);
    o.IncDate = o.IncStarterTrans = true;
    o.GroupTeam = 1;
    const std::vector<std::string> rows = texts(BuildToStream(7, OutputKind::Csv, o));
    EXPECT_THAT(rows, ::testing::Contains("Wk 5:|10/05/99| Benched RB HILL,JOE (MIA)|"));
    EXPECT_THAT(rows, ::testing::Contains("Wk 4:|09/28/99| Dropped RB MOSS,JIM (CIN)|"));
    o.GroupEntries = 2;
    EXPECT_THAT(texts(BuildToStream(7, OutputKind::PlainText, o)), ElementsAre("Mini League Transactions"));
}

TEST_F(TeamReports, aPlayerTradeListsOnceForEachTeamByTeamAndOnceByWeek)
{
    ReportFixtureLeague f = miniReportLeague();
    f.history.trades[0].player = 1004;
    // With the pick fields at zero, the player is the one thing this trade moves.
    f.history.trades[0].pickYear = f.history.trades[0].pickRound = f.history.trades[0].pickNumber = 0;
    open(f);
    ReportOptions o = standard(7);
    const std::vector<std::string> rows = texts(BuildToStream(7, OutputKind::Csv, o));
    EXPECT_THAT(rows, ::testing::Contains("Wk 5:| Received QB EVANS,SAM (NYJ) from  2. Bears|"));
    EXPECT_THAT(rows, ::testing::Contains("Wk 5:| Traded QB EVANS,SAM (NYJ) to  1. Eagles|"));
    o.GroupEntries = 1;
    const std::vector<std::string> week = texts(BuildToStream(7, OutputKind::Csv, o));
    // By team the trade gives a "Received" row and a "Traded" row, one from each side; by week the
    // same trade must be named in a single row.
    EXPECT_EQ(std::count_if(week.begin(), week.end(), [](const std::string& t) { return t.find("EVANS") != t.npos; }),
              1);
}

TEST_F(TeamReports, aTradeNamingATeamOutsideTheLeagueIsARangeError)
{
    ReportFixtureLeague f = miniReportLeague();
    f.history.trades[0].toTeam = 70;
    open(f);
    // A build that throws returns nothing, so the stream goes to a caller's buffer where the part
    // written before the error can still be read. The sections begun by then must have been
    // closed.
    std::ostringstream out;
    EXPECT_THROW(BuildToStream(7, OutputKind::PlainText, standard(7), out), RangeError);
    EXPECT_TRUE(SectionsBalanced(DecodeReportStream(out.str())));
}

} // namespace
} // namespace quil::test
