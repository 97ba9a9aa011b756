// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/PlayerTables.h"
#include "league/RosterState.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ScoringBreakdownReport.h"
#include "reports/builders/StatDetailText.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tests/reports/MiniLeagueTest.h"
#include "tests/support/StatsWorld.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Each golden case has a subdirectory of its own below this path, and its expected.txt must equal
// the text output character by character, so a changed column width or gap already fails the
// comparison.
const fs::path kGoldenDir = fs::path(QUIL_TESTDATA_DIR) / "reports" / "breakdown";

using Line = StreamLine;

std::vector<Line> linesOf(const std::string& stream)
{
    return streamLines(stream);
}

// Shares the small two-team league of its base with every layout, row and golden case here. The
// first test pins the points and roster slots of that league, so if it fails, look there before
// searching the report code for wrong totals.
class ScoringBreakdown : public MiniLeagueTest
{
};

TEST_F(ScoringBreakdown, theSmallLeagueGivesTheWorkedWeek)
{
    // Points are stored week by week and read back below, so they have to be computed before the
    // comparisons and before ComputeWeekResults(5) adds them up per team.
    for (int week = 1; week <= 5; ++week) {
        ComputeWeekPoints(1999, week, false);
    }
    const struct
    {
        int player;
        std::array<double, 3> points; // weeks 3, 4, 5
    } rows[] = {
        {1001, {12, 0, 18}}, {1002, {5, 7, 6}}, {1004, {0, 0, 12}}, {1200, {0, 7, 11}},
        {1201, {4, 0, 2}},   {1202, {0, 3, 9}}, {1205, {4, 0, 0}},  {1500, {5, 6, 10}},
    };
    for (const auto& r : rows) {
        for (int week = 3; week <= 5; ++week) {
            // The array starts at week 3, hence the shift by 3: week 5 of player 1001 reads
            // points[2], which is 18.
            EXPECT_EQ(WeekPoints(1999, week, r.player), r.points[static_cast<std::size_t>(week - 3)])
                << r.player << " week " << week;
        }
    }
    ComputeWeekResults(5);
    const TWeekResult& eagles = weekResults().WeekResults[5][1];
    const TWeekResult& bears = weekResults().WeekResults[5][2];
    using R = TWeekResult;
    // The lineup is 1001 with 18 plus 1500 with 10, giving 28; 1200 sits on the bench with 11. The
    // best lineup takes all three, 28 + 11 = 39, while the week score counts the lineup alone.
    EXPECT_THAT((std::array{eagles.value(R::Lineup), eagles.value(R::Bench), eagles.value(R::Reserve),
                            eagles.value(R::BestLineup), eagles.weekScore()}),
                ElementsAre(28, 11, 0, 39, 28));
    // Here the lineup is 6 + 2 = 8 and player 1202 is on reserve with 9. The best lineup is 17, so
    // reserve points count towards it just as bench points do.
    EXPECT_THAT((std::array{bears.value(R::Lineup), bears.value(R::Bench), bears.value(R::Reserve),
                            bears.value(R::BestLineup), bears.weekScore()}),
                ElementsAre(8, 0, 9, 17, 8));
    std::vector<std::array<int, 3>> slots; // team, player, status
    for (int team = 1; team <= 2; ++team) {
        const TRosterRec& r = rosterState().Rosters[team];
        for (int k = 0; k < r.count; ++k) {
            slots.push_back(
                {team, r.slots[static_cast<std::size_t>(k)].player, r.slots[static_cast<std::size_t>(k)].status});
        }
    }
    // Order matters as well as status: 1200, on the bench with status 0, stands between the two
    // starters. That is what lets the separated report below show that it really moves the
    // starters ahead.
    EXPECT_THAT(slots, ElementsAre(std::array{1, 1001, 1}, std::array{1, 1200, 0}, std::array{1, 1500, 1},
                                   std::array{2, 1002, 1}, std::array{2, 1202, 2}, std::array{2, 1201, 1}));
}

TEST_F(ScoringBreakdown, theStandardDefinitionGivesTheGoldenText)
{
    EXPECT_EQ(runToText(2), fileText(kGoldenDir / "standard" / "expected.txt"));
}

TEST_F(ScoringBreakdown, separateStartersWithDetailsBelowGiveTheGoldenText)
{
    ReportOptions o = standard(2);
    // Below places the details on rows under the player instead of in a column to the right, so
    // this case covers the second set of detail columns, which the standard definition does not
    // have.
    o.SeparateStarters = o.PotentialPlayers = o.Below = true;
    o.InfoWidth = 16;
    o.IncProTeam = false;
    o.IncProtectStatus = o.IncByeWeek = o.IncBenchPoints = o.IncBackupPoints = o.IncTotalTeamPoints = true;
    EXPECT_EQ(BuildToText(2, o), fileText(kGoldenDir / "separate-below" / "expected.txt"));
}

// ---- Detail texts --------------------------------------------------------------------------------------

class StatDetail : public ScoringBreakdown
{
protected:
    void SetUp() override
    {
        ScoringBreakdown::SetUp();
        // The base SetUp has to run first, since it prepares the league whose current week is then
        // changed. Every addStatsEntry below writes to the same week 7; entries for another week
        // would not belong to the week being described.
        program().CurrentWeek = 7; // a week without statistics, filled by each case
    }
};

TEST_F(StatDetail, textsOfEveryKindOfPlayer)
{
    struct Entry
    {
        // The meaning of a, b and c depends on kind. For passing, {2, 245, 30, 18, 1} prints
        // b-a-c-value, 18-30-1-245; for rushing, {3, 12, 4} prints a-value, 4-12. With kind 1, a
        // tells the plays apart: 1 gives P45, 2 gives R7, 12 a field goal and 14 an extra point,
        // whose value is 1 when made and 0 when missed.
        int kind, value, a, b, c;
    };
    const struct
    {
        const char* what;
        int position;
        std::vector<Entry> entries;
        float manual;
        const char* text;
        // A null pointer skips the compressed comparison for that row; it does not mean that the
        // compressed text is empty.
        const char* compressed;
    } rows[] = {
        {"quarterback",
         2,
         {{2, 245, 30, 18, 1}, {3, 12, 4, 0, 0}, {1, 45, 1, 0, 0}, {1, 12, 1, 0, 0}},
         0,
         "P:18-30-1-245 R: 4- 12   TD: P45, P12",
         "P:18-30-1-245 R:4-12  TD:P45,P12"},
        {"kicker",
         6,
         {{1, 45, 12, 0, 0}, {1, 33, 12, 0, 0}, {1, 1, 14, 0, 0}, {1, 1, 14, 0, 0}, {1, 1, 14, 0, 0}, {1, 0, 14, 0, 0}},
         0,
         "FGs: 45, 33 XPs:3/4 ",
         "FGs:45,33 XPs:3/4 "},
        {"missed field goal", 6, {{1, -48, 12, 0, 0}, {1, 1, 14, 0, 0}}, 0, "FGs: -48 XPs:1/1 ", nullptr},
        {"running back", 3, {{3, 50, 10, 0, 0}, {1, 7, 2, 0, 0}}, 0, "R:10- 50   TD: R7", nullptr},
        {"manual score", 3, {{3, 50, 10, 0, 0}}, 3, "R:10- 50  MS: 3 ", nullptr},
        {"receiver",
         4,
         {{4, 88, 6, 0, 0}, {1, 30, 3, 0, 0}, {1, 0, 17, 0, 0}},
         0,
         "C: 6- 88  2pt:1C  TD: C30",
         "C:6-88  2pt:1C TD:C30"},
        {"linebacker",
         16,
         {{8, 17, 5, 2, 3}, {9, 25, 1, 3, 0}, {1, 25, 6, 0, 0}, {10, 0, 1, 1, 0}},
         0,
         "TAS: 5- 2-1.5-8.5  F:1-1  I:1-25  TD: IR25",
         "TAS:5-2-1.5-8.5  F:1-1  I:1-25 TD:IR25"},
        {"sacked quarterback", 2, {{16, 14, 2, 0, 0}, {2, 8, 12, 5, 0}}, 0, "P: 5-12-0- 8 Sacked:2- 14 ", nullptr},
        {"punter", 7, {{12, 210, 5, 2, 0}, {13, 12, 1, 0, 0}}, 0, "Punts: 5-210 PRs: 1- 12 ", nullptr},
        {"receiver without entries", 4, {}, 0, "", nullptr},
    };
    // Incremented before use, so the rows take players 1701 to 1710. A fresh number per row keeps
    // the entries of one row out of the text of the next, as all of them land in week 7.
    int player = 1700;
    for (const auto& r : rows) {
        ++player;
        setStatsPlayer(player, r.position, 1);
        for (const Entry& e : r.entries) {
            // Entry order does not set text order: the linebacker's interception is added before
            // his fumble yet prints after it, and the quarterback's sack entry comes first but
            // prints last. Half units are doubled in the data, so 3 and 17 in the linebacker's
            // first entry become 1.5 and 8.5.
            addStatsEntry(7, player, e.kind, e.value, e.a, e.b, e.c);
        }
        if (r.manual != 0) {
            addPlayerManualScore(1999, 7, player, r.manual);
        }
        // Must be set in every pass, because a row with a compressed text leaves the flag on for
        // the next one.
        reportState().CurrentReport.Compress = false;
        EXPECT_EQ(BuildStatDetailText(player), r.text) << r.what;
        if (r.compressed != nullptr) {
            reportState().CurrentReport.Compress = true;
            EXPECT_EQ(BuildStatDetailText(player), r.compressed) << r.what;
        }
    }
}

TEST_F(StatDetail, aTouchdownListStopsAtSixtyCharacters)
{
    setStatsPlayer(1701, 2, 1);
    for (int yards = 10; yards <= 22; ++yards) {
        addStatsEntry(7, 1701, 1, yards, 1);
    }
    // Thirteen touchdowns go in and twelve come out. The list up to P21 has 12 * 3 + 11 * 2 = 58
    // characters without its label; adding \", P22\" would make it 63. The list ends on a whole
    // entry, with no trailing comma.
    EXPECT_EQ(BuildStatDetailText(1701), "TD: P10, P11, P12, P13, P14, P15, P16, P17, P18, P19, P20, P21");
}

TEST_F(StatDetail, teamUnitsReadTheirOwnAndTheOpponentsRecord)
{
    const auto unitWith = [](int unit, std::initializer_list<int> categories) {
        setStatsPlayer(unit, 10, 1);
        PositionCategoryList& list = scoringDefinitions().PositionCategories[10];
        // The list belongs to position 10, not to the unit, so it is emptied first; otherwise the
        // second call would add its categories to those of the first.
        list = PositionCategoryList{};
        for (const int c : categories) {
            list.append(static_cast<std::int16_t>(c));
        }
    };
    using T = TTeamWeekStats;
    TTeamWeekStats& own = teamWeekRecord(7, 1);
    TTeamWeekStats& opponent = teamWeekRecord(7, 2);
    // The two records name each other as opponents. The link from own to opponent is what leads
    // the unit's text to the other team's numbers.
    own.setField(T::Opponent, 2);
    own.setField(T::InterceptionReturns, 1);
    own.setYards(T::InterceptionReturnYards, 25);
    opponent.setField(T::Opponent, 1);
    opponent.setField(T::FumblesLost, 2);
    opponent.setField(T::TimesSacked, 3);
    opponent.setYards(T::SackYardsLost, 21);
    opponent.setField(T::NflPoints, 17);
    unitWith(501, {46, 49, 61, 71});
    // Only the interceptions come from the unit's own record. Recoveries are the opponent's lost
    // fumbles, sacks and their yards are those the opponent suffered, and PA is what the opponent
    // scored.
    EXPECT_EQ(BuildStatDetailText(501), "FR:2 I:1-25 S:3-21 PA:17 ");

    // A play named by two categories is listed once.
    own.setYards(T::InterceptionReturnYards, 35);
    addScoringPlay(own, InterceptionReturnTD, MakePat, 35);
    // With the categories replaced, recoveries, sacks and points allowed vanish from the text
    // although both records still hold them. The categories choose what is shown, the records only
    // supply the numbers.
    unitWith(501, {49, 51, 52});
    EXPECT_EQ(BuildStatDetailText(501), "I:1-35   TD:Int:35");

    // On a bye nothing is shown.
    own.setField(T::Opponent, 0);
    // The interception and its scoring play are still in the record, so the empty text is due to
    // the opponent of 0 alone.
    EXPECT_EQ(BuildStatDetailText(501), "");
}

// ---- Layout and splitting ------------------------------------------------------------------------------

TEST_F(ScoringBreakdown, layoutTablesFollowTheSwitches)
{
    using C = ReportColumn;
    // Builder columns count from 1, so the loop runs up to and including count(). The copy into a
    // vector lets a whole table be compared at once.
    const auto cols = [](const LayoutBuilder& l) {
        std::vector<C> out;
        for (int c = 1; c <= l.count(); ++c) {
            out.push_back(l.column(c));
        }
        return out;
    };
    // L and R differ only in the third field, 1 against 2. The span tells how many player columns
    // a cell covers.
    const auto L = [](int gap, int width, int span = 1) {
        return C{static_cast<std::uint8_t>(gap), static_cast<std::uint8_t>(width), 1, static_cast<std::uint8_t>(span)};
    };
    const auto R = [](int gap, int width, int span = 1) {
        return C{static_cast<std::uint8_t>(gap), static_cast<std::uint8_t>(width), 2, static_cast<std::uint8_t>(span)};
    };
    const ReportOptions standardDefinition = standard(2);
    // A named object, so that it lasts to the end of the test; a temporary would already be gone
    // before the first layout is computed.
    const CurrentReportScope running(standardDefinition); // the widths of its name forms
    {
        const BreakdownLayout l = ComputeBreakdownLayout(standardDefinition, reportFormatContext());
        EXPECT_EQ(cols(l.players), (std::vector{L(0, 3), L(1, 20), L(0, 3), R(1, 2), L(0, 1), L(1, 40)}));
        EXPECT_FALSE(l.details);
        // Totals rows must end where player rows end. The first three player columns take 3 + 21 +
        // 3 = 27 places, but the totals label gets 26, giving one place to a points column of 3
        // instead of 2. Both rows reach 30 after the points and 72 at the end, as 1 + 41 = 42
        // fills the rest.
        EXPECT_EQ(cols(l.totals), (std::vector{R(0, 26, 3), R(1, 3), L(0, 42)}));
    }
    {
        ReportOptions o = standardDefinition;
        o.SeparateStarters = o.PotentialPlayers = o.Below = true;
        o.InfoWidth = 16;
        o.IncProTeam = false;
        o.IncProtectStatus = o.IncByeWeek = true;
        const BreakdownLayout l = ComputeBreakdownLayout(o, reportFormatContext());
        EXPECT_EQ(cols(l.players), (std::vector{L(0, 3), L(1, 20), L(1, 2), R(1, 2), L(0, 1), L(1, 3)}));
        // A is the places before the points, 3 + 21 + 3 = 27; K is the width of the points, 2; B
        // is what follows them, 1 + 4 = 5. The totals columns come from these: A - 1, K + 1 and B.
        EXPECT_EQ((std::array{l.A, l.K, l.B, l.widening}), (std::array{27, 2, 5, 0}));
        ASSERT_TRUE(l.details);
        // Gap and width together, 2 + 33, match the player row's 27 + 3 + 5 = 35 places. The row
        // is already wide enough for an InfoWidth of 16, so widening stays 0.
        EXPECT_EQ(cols(*l.details), (std::vector{L(2, 33, 5)}));
        EXPECT_EQ(cols(l.totals), (std::vector{R(0, 26, 3), R(1, 3), L(0, 5)}));
    }
    {
        // The name alone: the details widen it, and the totals column keeps a team total's width.
        ReportOptions o = standardDefinition;
        o.IncPos = o.IncProTeam = o.IncWeeklyScores = false;
        o.OnlyStarters = o.Below = true;
        o.InfoWidth = 40;
        const BreakdownLayout l = ComputeBreakdownLayout(o, reportFormatContext());
        EXPECT_EQ(cols(l.players), (std::vector{L(1, 40)}));
        // The name needs 1 + 20 = 21 places, and details of 40 stretch its column from 20 to 40.
        // These 20 extra places are not part of A; they go to the last totals column, since B is
        // 0.
        EXPECT_EQ((std::array{l.A, l.K, l.B, l.widening}), (std::array{21, 0, 0, 20}));
        EXPECT_EQ(cols(*l.details), (std::vector{L(2, 40, 1)}));
        EXPECT_EQ(cols(l.totals), (std::vector{R(0, 20, 1), R(1, 3), L(0, 20)}));
    }
    {
        TScoringSettings& s = scoringDefinitions().ScoringSettings;
        // This changes the shared settings, not a copy, and the change outlives the block, so a
        // case added after it would see wider points. One decimal takes the points from 2 places
        // to 4, and B is 1 + 8 + 4 + 31 = 44.
        s.setDecimals(true, 1);
        ReportOptions o = standardDefinition;
        o.IncCumulativeScores = o.IncByeWeek = true;
        o.InfoWidth = 30;
        const BreakdownLayout l = ComputeBreakdownLayout(o, reportFormatContext());
        EXPECT_EQ(cols(l.players),
                  (std::vector{L(0, 3), L(1, 20), L(0, 3), R(1, 4), L(0, 1), R(1, 7), L(1, 3), L(1, 30)}));
        EXPECT_EQ((std::array{l.A, l.K, l.B}), (std::array{27, 4, 44}));
        EXPECT_EQ(cols(l.totals), (std::vector{R(0, 26, 3), R(1, 5), L(0, 44)}));
    }
}

// The blank at the cut stays with the first piece, so the two pieces joined give the text again.
// Without a blank in reach the cut falls exactly at the width, and a width of 0 sends everything
// to the rest. The rest is not cut again: in the first row it has 23 characters against a width of
// 16.
TEST(SplitDetailText, cutsOnceAfterTheLastBlankWithinTheWidth)
{
    using Pieces = std::pair<std::string, std::string>;
    const struct
    {
        const char* text;
        int width;
        Pieces pieces;
    } rows[] = {
        {"P:18-30-1-245 R: 4- 12   TD: P45, P12", 16, {"P:18-30-1-245 ", "R: 4- 12   TD: P45, P12"}},
        {"R:10- 50   TD: R7", 16, {"R:10- 50   TD: ", "R7"}},
        {"ABCDEFGHIJKLMNOPQRST", 8, {"ABCDEFGH", "IJKLMNOPQRST"}},
        {"R7", 0, {"", "R7"}},
        {"short", 16, {"short", ""}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(SplitDetailText(r.text, r.width), r.pieces) << r.text << " at " << r.width;
    }
}

TEST_F(ScoringBreakdown, aLongDetailToTheRightContinuesOnARowOfItsOwn)
{
    ReportOptions o = standard(2);
    o.InfoWidth = 16;
    // Splitting depends on the output kind: plain text and CSV get a continuation row, while HTML
    // keeps the whole detail in one cell and goes straight on to the next player.
    for (const OutputKind kind : {OutputKind::PlainText, OutputKind::Csv, OutputKind::Html}) {
        const std::vector<Line> lines = linesOf(BuildToStream(2, kind, o));
        const auto baker =
            std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.text.starts_with("QB:|BAKER"); });
        // Has to be fatal, because the checks below dereference the iterator and the line after
        // it.
        ASSERT_NE(baker, lines.end());
        if (kind == OutputKind::Html) {
            EXPECT_EQ(baker->text, "QB:|BAKER,TOM|IND|18|*|P:18-30-1-245 R: 4- 12   TD: P45, P12|");
            EXPECT_TRUE((baker + 1)->text.starts_with("RB:|HILL"));
        } else {
            EXPECT_EQ(baker->text, "QB:|BAKER,TOM|IND|18|*|P:18-30-1-245 |") << static_cast<int>(kind);
            // Five empty cells keep the rest under the details column, the sixth. In the text
            // output these become 27 + 3 + 1 + 1 = 32 blanks, and of the 23 characters left only
            // the first 16 are printed.
            EXPECT_EQ((baker + 1)->text, "|||||R: 4- 12   TD: P45, P12|");
        }
    }
    // The text output cuts the rest to its column.
    EXPECT_THAT(BuildToText(2, o), ::testing::HasSubstr("\n                                R: 4- 12   TD: P\n"));
}

// ---- Rows ----------------------------------------------------------------------------------------------

TEST_F(ScoringBreakdown, rowsAndTheRulesOfTheTotals)
{
    ReportOptions o = standard(2);
    o.IncDetail = false;
    o.IncTeamNum = false;
    o.IncOwner = false;
    {
        ReportOptions only = o;
        only.OnlyStarters = true;
        const std::vector<Line> lines = linesOf(BuildToStream(2, OutputKind::Csv, only));
        // A Line holds table, text and rule. The slice skips the report title. With starters only,
        // the column for the star is gone and the bench player is not listed, yet the potential
        // still counts his 11 points: 28 + 11 = 39.
        EXPECT_THAT(std::vector(lines.begin() + 1, lines.begin() + 7),
                    ElementsAre(Line{0, "/", 0}, Line{1, "Eagles|", 2}, Line{1, "QB:|BAKER,TOM|IND|18|", 0},
                                Line{1, "K :|VOSS,KARL|KC |10|", 0}, Line{3, "Starter Points =| 28|||", 4},
                                Line{3, "Potential Points =| 39|||", 0}));
    }
    {
        // Separated without starter totals: the separator follows the starters, the bench's total the bench.
        ReportOptions separate = o;
        separate.SeparateStarters = true;
        separate.IncStarterPoints = false;
        separate.IncBenchPoints = true;
        const std::vector<Line> lines = linesOf(BuildToStream(2, OutputKind::Csv, separate));
        // HILL moves behind VOSS although his roster slot comes first. The star column remains but
        // is blank, since position now tells starters from bench. An empty totals row carries the
        // rule that the starter total would otherwise have carried.
        EXPECT_THAT(std::vector(lines.begin() + 2, lines.begin() + 9),
                    ElementsAre(Line{1, "Eagles|", 2}, Line{1, "QB:|BAKER,TOM|IND|18| |", 0},
                                Line{1, "K :|VOSS,KARL|KC |10| |", 0}, Line{3, "|||", 4},
                                Line{1, "RB:|HILL,JOE|MIA|11| |", 0}, Line{3, "Bench Points =| 11|||", 4},
                                Line{3, "Potential Points =| 39|||", 0}));
    }
}

TEST_F(ScoringBreakdown, aTeamWithoutSlotsGivesItsHeadingAndTotals)
{
    // The drops go into a local copy of the league and take effect only through open() below. They
    // remove all three Bears players, leaving a team that exists but has no slots.
    ReportFixtureLeague fixture = miniReportLeague();
    fixture.history.transactions.push_back(
        {.id = 4, .date = {1999, 10, 7}, .team = 2, .type = static_cast<int>(TransactionType::Drop), .player = 1002});
    fixture.history.transactions.push_back(
        {.id = 5, .date = {1999, 10, 7}, .team = 2, .type = static_cast<int>(TransactionType::Drop), .player = 1202});
    fixture.history.transactions.push_back(
        {.id = 6, .date = {1999, 10, 7}, .team = 2, .type = static_cast<int>(TransactionType::Drop), .player = 1201});
    open(fixture);
    ReportOptions o = standard(2);
    o.IncDetail = o.IncTeamNum = o.IncOwner = false;
    const std::vector<Line> lines = linesOf(BuildToStream(2, OutputKind::Csv, o));
    const auto bears = std::find(lines.begin(), lines.end(), Line{1, "Bears|", 2});
    ASSERT_NE(bears, lines.end());
    // The Bears are the last team, so everything after their heading is their block. No player
    // rows means no rule under the starter total either, and both totals print as 0 instead of
    // being left out.
    EXPECT_THAT(std::vector(bears + 1, lines.end()),
                ElementsAre(Line{3, "Starter Points =|  0|||", 0}, Line{3, "Potential Points =|  0|||", 0}));
}

TEST_F(ScoringBreakdown, cumulativePointsOfAnotherSeasonLeaveTheDetailsOfTheCurrentOne)
{
    ReportOptions o = standard(2);
    o.IncCumulativeScores = true;
    o.TimeFrameType = 3;
    o.RangeStartYear = 1998;
    o.RangeStartWeek = 1;
    o.RangeEndYear = 1998;
    o.RangeEndWeek = 17;
    const std::vector<Line> lines = linesOf(BuildToStream(2, OutputKind::Csv, o));
    // The bracketed 0 is the total of the 1998 range. The 18 points and the detail text next to it
    // still come from the current week of 1999, so the range must not leak into the other columns.
    EXPECT_THAT(lines,
                ::testing::Contains(Line{1, "QB:|BAKER,TOM|IND|18|*|(  0)|P:18-30-1-245 R: 4- 12   TD: P45, P12|", 0}));
}

// ---- Team order ----------------------------------------------------------------------------------------

class BreakdownOrder : public ReportFixtureTest
{
};

TEST_F(BreakdownOrder, bySchedulePutsEachGamesVisitorFirstThenTheIdleTeams)
{
    ReportOptions o = DefinitionOfType(2);
    o.GroupTeamRoster = 1;
    o.IncDetail = o.IncOwner = false;
    std::vector<std::string> order;
    for (const Line& l : linesOf(BuildToStream(2, OutputKind::Csv, o))) {
        // Keeps the title, the breaks between teams and the team headings, which is all that is
        // needed to read the order. Player rows and totals drop out.
        if (l.text == "/" || (l.table == 1 && l.rule == 2)) {
            order.push_back(l.text);
        }
    }
    // Games (1, 2), (5, 3), (6, 7), (4, 0); team 8 idle.
    EXPECT_THAT(order, ElementsAre("Test League Scoring Breakdown for 1999 WEEK #5", "/", "2. Bobcats|", "/",
                                   "1. Ants|", "/", "3. Cheetahs Galore|", "/", "5. Eels|", "/", "7. Geckos|", "/",
                                   "6. Falcons|", "/", "/", "4. Dingoes|", "/", "8. Hornets United|"));
}

TEST_F(BreakdownOrder, aGameNamingATeamOutsideTheLeagueIsOneErrorAndABalancedStream)
{
    // Index 2 is the third game of week 5, (6, 7); 70 is beyond the eight teams of this league.
    schedule().CurrentSchedule[5].games[2].first = 70;
    ReportOptions& o = definition(1);
    makeReportList({{1, 2}});
    o = DefinitionOfType(2);
    o.GroupTeamRoster = 1;
    o.ShowOptions = false;
    ASSERT_EQ(RunReport(o.ReportID, RunMode::Run, 1), RunOutcome::Failed);
    EXPECT_EQ(ui->texts().size(), 1u);
    // Declared outside the throwing call, so what was written before the exception can still be
    // decoded. Sections already opened have to be closed on the way out for the last check to
    // hold.
    std::ostringstream out;
    EXPECT_THROW(BuildToStream(2, OutputKind::PlainText, o, out), RangeError);
    EXPECT_TRUE(SectionsBalanced(DecodeReportStream(out.str())));
}

} // namespace
} // namespace quil::test
