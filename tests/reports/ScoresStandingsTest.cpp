// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "platform/FileSystem.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "scoring/WeekResults.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <fstream>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks the scores and standings report from the fixture league up to its finished files. Most
// tests change the league or the report options, build a stream, cut it into its nested sections
// with parts() and compare the texts or layout of one section found by its heading. Others run the
// whole report and compare the files with goldens, or look at the state that a run leaves behind.
// League, schedule, results and report list are shared program state, so a change made in a test
// affects the builds that follow it.
const fs::path kGoldenDir = fs::path(QUIL_TESTDATA_DIR) / "reports" / "standings";

// Reads in binary mode so that line ends are compared as they are on disk. A file that cannot be
// opened gives an empty string.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the page script in the mode `what`, "csv" or "pre", and returns what it printed. The paths
// are put in single quotes for the shell, so they may hold spaces but no single quote.
std::string pageTool(const std::string& what, const fs::path& file)
{
    return commandOutput("/usr/bin/python3 '" + (kGoldenDir / "reportpage.py").string() + "' " + what + " '" +
                         file.string() + "'");
}

// The nested sections of a builder's stream, each from its begin to its end, in stream order.
std::vector<std::vector<ReportStreamRecord>> parts(const std::vector<ReportStreamRecord>& records)
{
    std::vector<std::vector<ReportStreamRecord>> out;
    int depth = 0;
    for (const ReportStreamRecord& r : records) {
        const bool section = r.kind == StreamRecordKind::Section;
        // A begin has columns and an end has none. The && lets only a begin raise the depth, and
        // reaching depth 2 starts a new part; deeper sections stay inside the part they belong to.
        if (section && r.columns != 0 && ++depth == 2) {
            out.emplace_back();
        }
        if (depth >= 2) {
            out.back().push_back(r);
        }
        // The depth falls only after the record was stored, so a part includes its own end. For
        // begin, begin, row, end, end the result is one part of three records: the inner begin,
        // the row and the inner end.
        if (section && r.columns == 0) {
            --depth;
        }
    }
    return out;
}

// The texts of a part's rows and text lines; column breaks as "/".
std::vector<std::string> texts(const std::vector<ReportStreamRecord>& part)
{
    std::vector<std::string> out;
    for (const ReportStreamRecord& r : part) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine) {
            out.push_back(r.text);
        } else if (r.kind == StreamRecordKind::ColumnBreak) {
            // Breaks are kept as texts so that a comparison also checks where the report moves to
            // the next column. No real row is "/", because each row ends in '|'.
            out.push_back("/");
        }
    }
    return out;
}

// Returns a reference into `part`, which has to outlive it. The first layout counts if there are
// several.
const ReportStreamRecord& layoutOf(const std::vector<ReportStreamRecord>& part)
{
    for (const ReportStreamRecord& r : part) {
        if (r.kind == StreamRecordKind::Layout) {
            return r;
        }
    }
    // Throwing ends the test here, as there is no record that could be returned by reference.
    throw std::logic_error("no layout");
}

std::vector<ReportColumn> columns(const ReportStreamRecord& layout)
{
    // The record has room for more columns than it uses; only the first `count` belong to the
    // layout.
    return {layout.layout.columns.begin(), layout.layout.columns.begin() + layout.layout.count};
}

class ScoresStandings : public ReportFixtureTest
{
protected:
    std::vector<std::vector<ReportStreamRecord>> build(OutputKind kind, const ReportOptions& o)
    {
        const std::vector<ReportStreamRecord> r = DecodeReportStream(BuildToStream(1, kind, o));
        // parts() relies on balanced sections, so each build checks them. It is EXPECT and not
        // ASSERT because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(SectionsBalanced(r));
        return parts(r);
    }
    std::vector<std::vector<ReportStreamRecord>> build(OutputKind kind = OutputKind::PlainText)
    {
        return build(kind, definition());
    }
    // The part whose heading text line (or title) contains `heading`.
    std::vector<ReportStreamRecord> part(OutputKind kind, const ReportOptions& o, std::string_view heading)
    {
        // The loop keeps the built vector alive while p refers into it, and the return copies the
        // part. The first part with a match wins, so the heading has to be one that no earlier
        // part contains.
        for (auto& p : build(kind, o)) {
            for (const std::string& t : texts(p)) {
                if (t.find(heading) != std::string::npos) {
                    return p;
                }
            }
        }
        // Without a match the result is empty, and the caller's comparison of texts then fails.
        return {};
    }
    static ReportOptions everySwitch()
    {
        // Works on a copy, so the definition in the report list keeps its own switches. The
        // pointers below refer to members of this copy.
        ReportOptions o = definition();
        for (bool* on :
             {&o.IncRecord, &o.IncWinPct, &o.IncConfRecord, &o.IncNonConfRecord, &o.IncDivRecord, &o.IncNonDivRecord,
              &o.IncPointsFor, &o.IncPFmax, &o.IncPFmin, &o.IncPFavg, &o.IncPointsAgainst, &o.IncPAmax, &o.IncPAmin,
              &o.IncPAavg, &o.IncConfPF, &o.IncDivPF, &o.IncStreak}) {
            *on = true;
        }
        return o;
    }
    static TFanSeason& season()
    {
        return league().CurrentFanSeason;
    }
};

// ---- Golden outputs ----------------------------------------------------------------------------------

TEST_F(ScoresStandings, defaultDefinitionGivesTheGoldenTextCsvAndPage)
{
    // A reference, not a copy: RunReport gets only the id and looks the definition up, so the
    // settings must be made in the list itself.
    ReportOptions& o = definition();
    o.ShowOptions = false;
    o.Standard = false;
    o.StandardFile = true;
    o.CSVFile = true;
    o.PREFile = true;
    o.PREFileName = "StandingsPre.htm";
    // The messages shown to the user are printed on failure, as they are what tells why a run did
    // not produce its files.
    ASSERT_EQ(RunReport(o.ReportID, RunMode::Run, 1), RunOutcome::Produced) << ::testing::PrintToString(ui->texts());
    EXPECT_THAT(ui->texts(), ::testing::IsEmpty());
    const fs::path reports = root / "reports";
    const fs::path golden = kGoldenDir / "default";
    // The text file must match its golden byte for byte. The CSV and HTML files are compared in
    // the form the page script prints.
    EXPECT_EQ(fileText(reports / o.StandardFileName), fileText(golden / "expected.txt"));
    EXPECT_EQ(pageTool("csv", reports / o.CSVFileName), fileText(golden / "expected.csv.json"));
    EXPECT_EQ(pageTool("pre", reports / o.PREFileName), fileText(golden / "expected-pre.txt"));
}

TEST_F(ScoresStandings, everyStandingsSwitchWithoutTiesGivesTheGoldenTextAndCsv)
{
    ReportOptions o = everySwitch();
    o.ExcludeTies = true;
    const fs::path golden = kGoldenDir / "every-switch";
    EXPECT_EQ(BuildToText(1, o), fileText(golden / "expected.txt"));
    // The page script reads from a file, so the CSV built in memory is first written into the
    // sandbox.
    writeFileAtomic(root / "every.csv", toBytes(BuildToCsv(1, o)));
    EXPECT_EQ(pageTool("csv", root / "every.csv"), fileText(golden / "expected.csv.json"));
}

// ---- Failures ----------------------------------------------------------------------------------------

TEST_F(ScoresStandings, aTeamOutsideTheLeagueEndsTheRunWithOneErrorAndAClosedStream)
{
    // Each function puts one team number above 64 in a different place: this week's schedule, a
    // transaction, and next week's schedule in week 6. The error therefore comes up in different
    // parts of the report.
    const std::function<void()> breaks[] = {
        [] { schedule().CurrentSchedule[5].games[2].second = 70; },
        [] { transactions().Transactions[3].setU16(TTransactionRec::kTeam, 70); },
        [] { schedule().CurrentSchedule[6].games[1].first = 65; },
    };
    for (std::size_t i = 0; i < std::size(breaks); ++i) {
        SCOPED_TRACE(i);
        // Opens the league anew for each round so that the damage of the round before is gone. The
        // damage is done after this, and the definition is fetched after it too.
        open(reportFixtureLeague());
        breaks[i]();
        ReportOptions& o = definition();
        o.ShowOptions = false;
        o.Standard = false;
        o.StandardFile = o.CSVFile = true;
        ASSERT_EQ(RunReport(o.ReportID, RunMode::Run, 1), RunOutcome::Failed);
        ASSERT_EQ(ui->texts().size(), 1u);
        EXPECT_THAT(ui->texts()[0], HasSubstr("outside 1..64"));
        // The work file is still there after the failure and can be decoded. Balanced sections
        // show that those open at the time of the error were closed on the way out.
        const std::vector<ReportStreamRecord> stream = DecodeReportStream(fileText(workFile()));
        EXPECT_TRUE(SectionsBalanced(stream));
        // The running definition, its time frame resolved.
        const ReportOptions after = reportState().CurrentReport;
        // `after` was copied above because this line overwrites CurrentReport. Resolving the time
        // frame of the same definition gives the value to expect, and a definition left behind by
        // an inner part would differ from it.
        reportState().CurrentReport = o;
        ResolveReportTimeFrame();
        EXPECT_EQ(after, reportState().CurrentReport);
        // Text and CSV files were both asked for, and a failed run must leave neither in the
        // report folder.
        EXPECT_TRUE(fs::is_empty(root / "reports"));
    }
}

// ---- Weekly scores -----------------------------------------------------------------------------------

TEST_F(ScoresStandings, weeklyScoresShowGamesSideBySideAndIdleTeamsBelow)
{
    const std::vector<std::string> games = {"Test League Scores for 1999 WEEK #5",
                                            "/",
                                            "/",
                                            "/",
                                            " 2. Bobcats|( 14.0)|",
                                            " 3. Cheetahs Galore|( 10.3)|",
                                            " 7. Geckos|( 17.5)|",
                                            "/",
                                            " 1. Ants|( 15.5)|",
                                            " 5. Eels|( 18.0)|",
                                            " 6. Falcons|( 17.5)|",
                                            "/",
                                            " 4. Dingoes|(  6.4)|",
                                            " 8. Hornets United|(  6.7)|",
                                            "/",
                                            "/"};
    // Builds the report anew at each call, so it can be used again after the schedule is changed
    // below.
    const auto scores = [&](OutputKind kind) { return texts(part(kind, definition(), "Scores for")); };
    EXPECT_THAT(scores(OutputKind::PlainText), ElementsAreArray(games));
    // Game scores are bare but for plain text; idle teams keep their parentheses.
    for (const OutputKind kind : {OutputKind::Csv, OutputKind::PreHtml, OutputKind::Rtf}) {
        std::vector<std::string> bare = games;
        // Entries 4 to 10 are the game rows, with the break between the two blocks at 7. The idle
        // teams come after them and are left as they are.
        for (std::size_t i = 4; i <= 10; ++i) {
            if (bare[i] != "/") {
                // Takes out one parenthesis at a time, searching again for the second because the
                // first erase moved it: "( 14.0)" becomes " 14.0".
                bare[i].erase(bare[i].find('('), 1);
                bare[i].erase(bare[i].find(')'), 1);
            }
        }
        EXPECT_THAT(scores(kind), ElementsAreArray(bare));
    }
    // Found by a team name, because the HTML part has no title to search for.
    const std::vector<ReportStreamRecord> html = part(OutputKind::Html, definition(), "Bobcats");
    EXPECT_EQ(texts(html).front(), "/"); // no title
    const ReportStreamRecord& begin = html.front();
    EXPECT_EQ((std::array{begin.columns, begin.columnSpace, begin.reportType}), (std::array{2, 2, 0}));
    // 19 characters for the team and 7 for the score, which is just the length of "( 14.0)".
    EXPECT_EQ(columns(layoutOf(html)), (std::vector<ReportColumn>{{0, 19, 1, 1}, {0, 7, 1, 1}}));

    // Every team in a game: no third block and no break for it.
    schedule().CurrentSchedule[5].games[4].second = 8;
    const std::vector<std::string> all = scores(OutputKind::PlainText);
    // Team 8 is now the opponent in team 4's game, so team 4 moves up to the end of the second
    // block. With no idle block its break goes too, and the seven breaks of the first list become
    // six.
    EXPECT_THAT(std::vector(all.end() - 4, all.end()),
                ElementsAre(" 6. Falcons|( 17.5)|", " 4. Dingoes|(  6.4)|", "/", "/"));
    EXPECT_EQ(std::count(all.begin(), all.end(), "/"), 6);
}

TEST_F(ScoresStandings, totalPointsModeSortsByExchangeAndSplitsTheColumns)
{
    // 11 teams: the first 6 by week points on the left, 5 on the right.
    TFanSeason& s = season();
    s.setU8(TFanSeason::kGameMode, 1);
    s.setI32(TFanSeason::kTeamCount, 11);
    // The fixture league has only eight teams, so the three added ones need a name and a number
    // before they can be shown.
    for (int t = 9; t <= 11; ++t) {
        league().FantasyTeams[t].setText(TFantasyTeam::kName, 30, "Team " + std::to_string(t));
        league().FantasyTeams[t].setI16(TFantasyTeam::kNumber, static_cast<std::int16_t>(t));
    }
    // Teams 1, 2, 3 with (1, 1, 2) points come out 3, 2, 1; the rest below them.
    const float points[] = {0, 1, 1, 2, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0, 0, 0};
    // Index 0 is unused because teams count from 1. A stable sort would give 3, 1, 2 for the first
    // three. Here team 3 changes places with team 1, and teams 2 and 1 with equal points then stay
    // as they are: 3, 2, 1.
    for (int t = 1; t <= 11; ++t) {
        weekResults().WeekResults[5][t].setValue(TWeekResult::WeekScore, points[t]);
    }
    // WriteWeeklyScores is called directly and takes no options, so the running definition has to
    // be set by hand.
    reportState().CurrentReport = definition();
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    WriteWeeklyScores(w, OutputKind::Csv);
    std::vector<std::string> rows = texts(DecodeReportStream(out.str()));
    rows.erase(rows.begin(), rows.begin() + 4); // title and the three breaks
    // Eleven teams split into six and five, so the odd one goes to the left. In this mode the
    // scores keep their parentheses in CSV output as well, unlike game scores.
    EXPECT_THAT(rows, ElementsAre(" 3. Cheetahs Galore|(  2.0)|", " 2. Bobcats|(  1.0)|", " 1. Ants|(  1.0)|",
                                  " 4. Dingoes|(  0.5)|", " 5. Eels|(  0.4)|", " 6. Falcons|(  0.3)|", "/",
                                  " 7. Geckos|(  0.2)|", " 8. Hornets United|(  0.1)|", " 9. Team 9|(  0.0)|",
                                  "10. Team 10|(  0.0)|", "11. Team 11|(  0.0)|", "/"));
}

// ---- Standings ---------------------------------------------------------------------------------------

TEST_F(ScoresStandings, standingsColumnsAndHeadingsFollowTheSwitches)
{
    // N 19, Tt 6, Wt 5.
    const ReportColumn team{0, 19, 1, 1};
    // A column is gap, width, alignment and span. Leaving out ties narrows each record column from
    // 9 characters to 6. Mode 1 shows a total in place of the records, and with all switches on
    // adds only maximum, minimum and average.
    const struct
    {
        int mode;
        bool excludeTies, all;
        std::vector<ReportColumn> layout;
        std::string upper, lower;
    } rows[] = {
        {0,
         false,
         false,
         {team, {0, 9, 2, 1}, {1, 7, 2, 1}, {1, 7, 2, 1}},
         "|Record |Pts|Pts|",
         "North|W  L  T|For|Agnst|"},
        {0, true, false, {team, {0, 6, 2, 1}, {1, 7, 2, 1}, {1, 7, 2, 1}}, "|Rec |Pts|Pts|", "North|W  L|For|Agnst|"},
        {0,
         false,
         true,
         {team,
          {0, 9, 2, 1},
          {0, 5, 2, 1},
          {1, 9, 2, 1},
          {1, 9, 2, 1},
          {1, 9, 2, 1},
          {1, 9, 2, 1},
          {1, 7, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 7, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 7, 2, 1},
          {1, 7, 2, 1},
          {1, 5, 1, 1}},
         "|Record |Win|Conf Rec|Non-Conf|Division|Non-Div|Pts|Max|Min|Avg|Pts|Max|Min|Avg|Cnf|Div| |",
         "North|W  L  T|Pct|W  L  T|W  L  T|W  L  T|W  L  T|For| PF| PF| PF|Agnst| PA| PA| PA|Pts|Pts| Strk|"},
        {0,
         true,
         true,
         {team,
          {0, 6, 2, 1},
          {0, 5, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 7, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 7, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 6, 2, 1},
          {1, 7, 2, 1},
          {1, 7, 2, 1},
          {1, 5, 1, 1}},
         "|Rec |Win|Conf|NonC|Div |NonD|Pts|Max|Min|Avg|Pts|Max|Min|Avg|Cnf|Div| |",
         "North|W  L|Pct|W  L|W  L|W  L|W  L|For| PF| PF| PF|Agnst| PA| PA| PA|Pts|Pts| Strk|"},
        {1, false, false, {team, {1, 8, 2, 1}}, "|Total|", "North|Points|"},
        {1,
         true,
         true,
         {team, {1, 8, 2, 1}, {1, 6, 2, 1}, {1, 6, 2, 1}, {1, 6, 2, 1}},
         "|Total||||",
         "North|Points|Max|Min|Avg|"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.mode) + (r.excludeTies ? " no ties" : "") + (r.all ? " all" : ""));
        season().setU8(TFanSeason::kGameMode, static_cast<std::uint8_t>(r.mode));
        ReportOptions o = r.all ? everySwitch() : definition();
        o.ExcludeTies = r.excludeTies;
        const std::vector<ReportStreamRecord> standings = part(OutputKind::PlainText, o, "Standings after");
        EXPECT_EQ(columns(layoutOf(standings)), r.layout);
        const std::vector<std::string> t = texts(standings);
        // Entries 2 to 5 are read below, after the title and the conference line: two headings and
        // the first two team rows.
        ASSERT_GE(t.size(), 6u);
        EXPECT_EQ(t[2], std::string(r.upper));
        // "North" is padded to the 19 characters of the team column. substr(5) skips the same word
        // in the expected text and leaves the cells after it.
        EXPECT_EQ(t[3], "North              " + r.lower.substr(5));
        // Every row has a cell per column.
        for (const std::string& row : std::vector(t.begin() + 4, t.begin() + 6)) {
            // Each cell ends in '|', the name included, so the number of bars equals the number of
            // layout columns.
            EXPECT_EQ(std::count(row.begin(), row.end(), '|'), static_cast<long>(r.layout.size())) << row;
        }
    }
}

TEST_F(ScoresStandings, conferenceAndDivisionHeadingsByCountNameLengthAndKind)
{
    // Two conferences: a "=" line each; a long division name its own "-" line with a blank heading.
    std::vector<std::string> t = texts(part(OutputKind::PlainText, definition(), "Standings after"));
    EXPECT_THAT(std::vector(t.begin() + 1, t.begin() + 4),
                ElementsAre("Alpha Conference", "|Record |Pts|Pts|", "North              |W  L  T|For|Agnst|"));
    const auto westernmost = std::find(t.begin(), t.end(), "The Westernmost Division");
    ASSERT_NE(westernmost, t.end());
    // One entry after the name line is the upper heading and two after it the lower one. The lower
    // starts with an empty cell, as the name already stands on its own line.
    EXPECT_EQ(*(westernmost + 2), "|W  L  T|For|Agnst|");
    // texts() drops rule and alignment, so the records themselves are needed here.
    const std::vector<ReportStreamRecord> records = part(OutputKind::PlainText, definition(), "Standings after");
    for (const ReportStreamRecord& r : records) {
        if (r.text == "Alpha Conference") {
            // Rule 2 is the "=" line under a conference and rule 1 the "-" line under a division.
            // The bool is made an int because std::array deduces one type for all its elements.
            EXPECT_EQ((std::array{r.rule, r.align, int{r.whole}}), (std::array{2, 1, 1}));
        }
        if (r.text == "The Westernmost Division") {
            EXPECT_EQ((std::array{r.rule, r.align, int{r.whole}}), (std::array{1, 1, 1}));
        }
    }
    // From a template every division name is a line of its own.
    t = texts(part(OutputKind::Html, definition(), "Alpha Conference"));
    EXPECT_THAT(std::vector(t.begin(), t.begin() + 4),
                ElementsAre("Alpha Conference", "North", "|Record |Pts|Pts|", "|W  L  T|For|Agnst|"));

    // One conference of one division: no name lines and a blank lower heading.
    season().setU8(TFanSeason::kConferenceCount, 1);
    season().setU8(TFanSeason::kDivisionCount, 1);
    // Lowering the counts is not enough: the teams must also be moved to conference 1 and division
    // 1, or some would still belong to ones that no longer exist.
    for (int team = 1; team <= 8; ++team) {
        league().FantasyTeams[team].setU8(TFantasyTeam::kConference, 1);
        league().FantasyTeams[team].setU8(TFantasyTeam::kDivision, 1);
    }
    t = texts(part(OutputKind::PlainText, definition(), "Standings after"));
    EXPECT_THAT(std::vector(t.begin() + 1, t.begin() + 4),
                ElementsAre("|Record |Pts|Pts|", "|W  L  T|For|Agnst|", " 1. Ants|  5  0  0| 473.2| 394.0|"));
    EXPECT_EQ(t.size(), 11u); // the title, the two headings and the eight teams
}

TEST(WinPercentage, isThreeDecimalsBelowOneAndTwoFromOne)
{
    // A tie counts as half a win: 2 wins and 1 tie in 4 games are 2.5 / 4 = .625. 1299.5 / 1300 is
    // below one but rounds to 1.000 and so is shown as "1.00". 0.5 / 8 = .0625 is a tie and goes
    // to the even .062. No games give .000 without a division.
    const struct
    {
        double wins, ties;
        int games;
        const char* text;
    } rows[] = {
        {2, 1, 4, ".625"}, {4, 0, 4, "1.00"},       {0, 0, 4, ".000"}, {0, 1, 8, ".062"},
        {6, 0, 4, "1.50"}, {1299, 1, 1300, "1.00"}, {2, 0, 3, ".667"}, {0, 0, 0, ".000"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(WinPercentageText(r.wins, r.ties, r.games), r.text) << r.wins << "-" << r.ties << "/" << r.games;
    }
}

TEST_F(ScoresStandings, gamesMaximaAndStreaksFollowTheModeAndTheWeeks)
{
    ReportOptions o = everySwitch();
    // The fantasy season from week 5: team 8 has no game, team 4 a game without an opponent.
    season().setU8(TFanSeason::kFirstWeek, 5);
    // Only week 5 counts, and team 8 has 6.7 points in it. Mode 0 ignores them as there is no
    // game. In mode 2 they count for total and average. Maximum and minimum follow only while week
    // 5 lies before the last regular week, so with 13 they are 6.7 and with 5 they are 0.0.
    const struct
    {
        int mode, lastRegular;
        bool allPlay;
        const char* hornets; // team 8's row
    } rows[] = {
        {0, 13, false,
         " 8. Hornets United|  0  0  0|.000|  0  0  0|  0  0  0|  0  0  0|  0  0  0|   0.0|  0.0|  0.0|  0.0|   0.0|  "
         "0.0|  0.0|  0.0|   0.0|   0.0|---|"},
        // Mode 2: a week without a game before the last regular week counts for the points-for maximum.
        {2, 13, false,
         " 8. Hornets United|  0  0  0|.000|  0  0  0|  0  0  0|  0  0  0|  0  0  0|   6.7|  6.7|  6.7|  6.7|   0.0|  "
         "0.0|  0.0|  0.0|   0.0|   0.0|---|"},
        {2, 5, false,
         " 8. Hornets United|  0  0  0|.000|  0  0  0|  0  0  0|  0  0  0|  0  0  0|   6.7|  0.0|  0.0|  6.7|   0.0|  "
         "0.0|  0.0|  0.0|   0.0|   0.0|---|"},
    };
    for (const auto& r : rows) {
        // Makes one number of both values for the failure message: mode 2 with last week 13 shows
        // as 213.
        SCOPED_TRACE(r.mode * 100 + r.lastRegular);
        season().setU8(TFanSeason::kGameMode, static_cast<std::uint8_t>(r.mode));
        season().setU8(TFanSeason::kLastRegularWeek, static_cast<std::uint8_t>(r.lastRegular));
        const std::vector<std::string> t = texts(part(OutputKind::Csv, o, "Standings after"));
        EXPECT_THAT(t, ::testing::Contains(std::string(r.hornets)));
    }
}

TEST_F(ScoresStandings, allPlayCountsResultsForTheWinPercentage)
{
    ReportOptions o = definition();
    // With every other column off, the row is just the name and the percentage.
    o.IncRecord = false;
    o.IncPointsFor = o.IncPointsAgainst = false;
    o.IncWinPct = true;
    const auto dingoes = [&] {
        for (const std::string& row : texts(part(OutputKind::Csv, o, "Standings after"))) {
            if (row.starts_with(" 4. Dingoes")) {
                return row;
            }
        }
        // If the row is missing, the empty text fails the comparison.
        return std::string();
    };
    EXPECT_EQ(dingoes(), " 4. Dingoes|.625|"); // 2-1-1 over its 4 games
    season().setU8(TFanSeason::kAllPlay, 1);
    // Building the report is what fills the standings totals read below, so it has to run again
    // after the switch to all-play.
    BuildToStream(1, OutputKind::Csv, o);
    TStandingsTotals s{};
    for (const TStandingsTotals& entry : weekResults().StandingsTotals) {
        // The entry is found by its team number because its place in the list need not be the
        // team's. If it is not found, s stays zero and the assertion on its games stops the test.
        if (entry.team == 4) {
            s = entry;
        }
    }
    // Team 4 has 4 games of its own, so a higher number shows that all-play results were counted.
    ASSERT_GT(s.games, 4);
    EXPECT_EQ(dingoes(), " 4. Dingoes|" + WinPercentageText(s.wins, s.ties, s.games) + "|");
}

TEST_F(ScoresStandings, totalPointsModeAlwaysFillsTheTotalCell)
{
    season().setU8(TFanSeason::kGameMode, 1);
    ReportOptions o = definition();
    // The total is switched off and the average on, yet the total cell is still expected. 473.25 /
    // 5 = 94.65 is printed as 94.7.
    o.IncPointsFor = false;
    o.IncPFavg = true;
    const std::vector<std::string> t = texts(part(OutputKind::Csv, o, "Standings after"));
    // Ants: 473.25 over 5 counted results.
    EXPECT_THAT(t, ::testing::Contains(" 1. Ants| 473.2| 94.7|"));
}

// ---- Transactions ------------------------------------------------------------------------------------

TEST_F(ScoresStandings, weekTransactionsWithTheirTextsAndKittyAmounts)
{
    const auto transactions = [&](bool kitty) {
        // The amounts, position and pro team follow the type 7 definition in entry 7 of the list,
        // not the definition of the standings report that is being built.
        AllReportOptions& list = reportState().ReportList;
        list[7].IncKitty = kitty;
        std::vector<std::string> t = texts(part(OutputKind::Csv, definition(), "Current Week's Transactions"));
        // Drops the two heading texts so that index 0 is the first transaction.
        t.erase(t.begin(), t.begin() + 2);
        return t;
    };
    EXPECT_THAT(transactions(true),
                ElementsAre(" 1. Ants| Picked Up WR MANUAL,MAX (NE) ($5.00)|",
                            " 2. Bobcats| Dropped WR BAKER,WES (---)|",
                            " 3. Cheetahs Galore| Put WR CRUZ,WES (---) on Injured Reserve|",
                            " 3. Cheetahs Galore| Removed WR CRUZ,WES (---) from IR|",
                            " 5. Eels| Put WR EVANS,WES (---) in Protected Pool|",
                            // Kitty id 0 is no link, whatever entry carries id 0.
                            " 5. Eels| Removed WR EVANS,WES (---) from Protected Pool|",
                            " 6. Falcons| Traded WR FOX,WES (---) to  7. Geckos ($12.50)|",
                            " 7. Geckos| Traded Future Pick Yr: 2000, Rd: 2, Pk: 5 to  6. Falcons|",
                            " 8. Hornets United| Traded WR HILL,WES (---) to  4. Dingoes ($3.00) ($4.25)|"));
    // The same transactions without their amounts, in the same order; entry 8 loses both of its
    // amounts.
    const std::vector<std::string> plain = transactions(false);
    EXPECT_EQ(plain[0], " 1. Ants| Picked Up WR MANUAL,MAX (NE)|");
    EXPECT_EQ(plain[8], " 8. Hornets United| Traded WR HILL,WES (---) to  4. Dingoes|");

    // A link repeated in both places counts once; without position and pro team only the name.
    TTradeRec& row = ::quil::transactions().Trades[3];
    row.setI32(TTradeRec::kKittyLink2, 31);
    reportState().ReportList[7].IncPos = false;
    reportState().ReportList[7].IncProTeam = false;
    EXPECT_EQ(transactions(true)[8], " 8. Hornets United| Traded HILL,WES to  4. Dingoes ($3.00)|");
}

TEST_F(ScoresStandings, innerPartsRunUnderTheirTypesDefinitionsAndTheRunningOneComesBack)
{
    const auto rowsOf = [&](const ReportOptions& o, std::string_view heading) {
        std::vector<std::string> t = texts(part(OutputKind::Csv, o, heading));
        // Entry 2 is the first row after the two heading texts. A part that is missing or too
        // short gives an empty string.
        return t.size() > 2 ? t[2] : std::string();
    };
    // No type-7 definition in the list: the type's defaults.
    makeReportList({{1, 1}, {2, 2}, {13, 13}});
    // The third definition in the list is the one of type 13. Its team format changes only the
    // fantasy schedule, where the names lose their numbers, while the transactions keep the
    // default format.
    reportState().ReportList[3].FanTeamFmt = 1;
    EXPECT_EQ(rowsOf(definition(), "Current Week's Transactions"), " 1. Ants| Picked Up WR MANUAL,MAX (NE)|");
    EXPECT_EQ(rowsOf(definition(), "Next Week's Fantasy Schedule"), "Hornets United|at|Ants|");
    // Entry 7 of another type: the type-7 definition is found wherever it is.
    makeReportList({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 8}, {9, 9}, {7, 7}});
    // Type 7 is now in entry 9 and entry 7 holds type 8. The short name "Ant" shows that the
    // format set here was used.
    reportState().ReportList[9].FanTeamFmt = 3;
    EXPECT_EQ(rowsOf(definition(), "Current Week's Transactions"), "Ant| Picked Up WR MANUAL,MAX (NE)|");

    // A second type-1 definition: its switches decide the next-week parts, and after every output kind
    // CurrentReport is that definition with its resolved time frame.
    makeReportList({{1, 1}, {30, 1}, {7, 7}, {13, 13}});
    // Entry 2 is the definition with id 30, the one the run below asks for. It is changed in place
    // because the run looks it up in the list.
    ReportOptions& second = reportState().ReportList[2];
    second.ShowOptions = false;
    second.Standard = false;
    second.StandardFile = second.CSVFile = second.PREFile = true;
    second.PREFileName = "Pre.htm";
    second.IncFanSchedule = false;
    second.IncProSchedule = true;
    second.TimeFrameType = 1;
    second.PastWeeks = 2;
    ASSERT_EQ(RunReport(30, RunMode::Run, 1), RunOutcome::Produced);
    const std::string text = fileText(root / "reports" / second.StandardFileName);
    EXPECT_THAT(text, Not(HasSubstr("Next Week's Fantasy Schedule")));
    EXPECT_THAT(text, HasSubstr("Next Week's NFL Schedule"));
    // Two past weeks counted back from week 5 include week 5 itself, so the frame runs from 5 - 2
    // + 1 = 4 to 5. The other fields must come back as they were set.
    ReportOptions expected = second;
    expected.FromSeason = expected.ToSeason = 1999;
    expected.FromWeek = 4;
    expected.ToWeek = 5;
    EXPECT_EQ(reportState().CurrentReport, expected);
}

// ---- Next week ---------------------------------------------------------------------------------------

TEST_F(ScoresStandings, nextWeekPartsByWeekAndMode)
{
    // Checks only that these rows are present; the part holds others as well.
    EXPECT_THAT(
        texts(part(OutputKind::Csv, definition(), "Next Week's NFL Schedule")),
        ::testing::IsSupersetOf({std::string("Bye Teams|"), std::string("Kansas City Chiefs||Tampa Bay Buccaneers|"),
                                 std::string("Baltimore Ravens||"), std::string("Scheduled Teams|")}));
    // Mode 1 has no fantasy games, so only the NFL part is left. Week 20 still has a next week to
    // show, while after week 21 both parts are left out.
    const struct
    {
        int week, mode;
        bool fantasy, nfl;
    } rows[] = {{5, 0, true, true}, {5, 1, false, true}, {20, 0, true, true}, {21, 0, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.week * 10 + r.mode);
        program().CurrentWeek = static_cast<std::uint8_t>(r.week);
        season().setU8(TFanSeason::kGameMode, static_cast<std::uint8_t>(r.mode));
        // Week and mode are read from the shared state, so they have to be set before the build.
        // The headings are searched in the finished text because a part that is left out writes
        // none.
        const std::string text = BuildToText(1, definition());
        EXPECT_EQ(text.find("Next Week's Fantasy Schedule") != std::string::npos, r.fantasy);
        EXPECT_EQ(text.find("Next Week's NFL Schedule") != std::string::npos, r.nfl);
    }
}

} // namespace
} // namespace quil::test
