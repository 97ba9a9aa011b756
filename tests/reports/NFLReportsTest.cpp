// SPDX-License-Identifier: MIT
// The four reports about the pro league: schedule, rosters, injuries and box scores.
#include "core/DayNumber.h"
#include "core/Error.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/ProTeams.h"
#include "reports/builders/BoxScoresReport.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <set>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds the pro league reports from a fixture league and checks the resulting lines against exact
// text. A test takes the defaults of a report type, changes a few options and builds a stream,
// which lines() decodes and texts() flattens into strings that are compared by position or by
// content. Tests that need players on pro teams add signings to the fixture league and then open
// it, because the builders work on the opened league. The type numbers go both to
// DefaultReportOptions and to the build call, so the two must agree.
constexpr int kNFLRoster = 16;
constexpr int kNFLSchedule = 17;
constexpr int kBoxScores = 18;
constexpr int kNFLInjuries = 19;
constexpr int kIndianapolis = 2;
constexpr int kNewEngland = 4;

struct Line
{
    StreamRecordKind kind;
    int rule;
    std::string text;
};

// Decodes the built stream and keeps rows, text lines and column breaks in stream order. Other
// record kinds are dropped, so an index such as t[1] counts just these three.
std::vector<Line> lines(int type, const ReportOptions& o, OutputKind kind = OutputKind::PlainText)
{
    std::vector<Line> out;
    for (const ReportStreamRecord& r : DecodeReportStream(BuildToStream(type, kind, o))) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine ||
            r.kind == StreamRecordKind::ColumnBreak) {
            out.push_back({r.kind, r.rule, r.text});
        }
    }
    return out;
}

// Writes a column break as "/", which lets a test find or count breaks with plain string
// comparisons.
std::vector<std::string> texts(const std::vector<Line>& in)
{
    std::vector<std::string> out;
    for (const Line& l : in) {
        out.push_back(l.kind == StreamRecordKind::ColumnBreak ? "/" : l.text);
    }
    return out;
}

// Matches by prefix, so a number at the end of the prefix needs its separator to keep 1 apart from
// 10.
long countStarting(const std::vector<std::string>& t, const std::string& prefix)
{
    return std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.starts_with(prefix); });
}

class NFLSchedule : public ReportFixtureTest
{
};

TEST_F(NFLSchedule, listsEveryTeamOnceInTheWeekAsAGameOrABye)
{
    ReportOptions o = DefaultReportOptions(kNFLSchedule);
    o.GroupEntries = 1;
    // The value is not the week number itself: 1 gives the heading of week 5 below.
    o.GroupWeek = 1;
    const std::vector<std::string> t = texts(lines(kNFLSchedule, o));
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[1], "Week #5|");
    std::multiset<std::string> named;
    bool byes = false;
    for (const std::string& row : t) {
        byes = byes || row == "Bye Teams|";
        // The team names hold no "|": the cells are the text between the separators.
        std::istringstream cells(row);
        // Splitting "A|at|B|" gives the cells "A", "at" and "B"; the closing separator adds no
        // empty cell at the end.
        for (std::string cell; std::getline(cells, cell, '|');) {
            // Whatever passes this filter is counted as a team name, so a new fixed text in the
            // report has to be excluded here too.
            if (!cell.empty() && cell != "/" && cell != "at" && !cell.starts_with("Week #") && cell != "Bye Teams") {
                named.insert(cell);
            }
        }
    }
    // Both sizes are needed: with one team listed twice and another left out, the multiset would
    // still hold 31 names but the set only 30.
    EXPECT_EQ(named.size(), 31u);
    EXPECT_EQ(std::set<std::string>(named.begin(), named.end()).size(), 31u);
}

TEST_F(NFLSchedule, givesEveryRegularWeekOfATeamAndRefusesATeamPastTheTable)
{
    ReportOptions o = DefaultReportOptions(kNFLSchedule);
    o.GroupEntries = 0;
    o.GroupTeam = 12;
    const std::vector<std::string> t = texts(lines(kNFLSchedule, o));
    EXPECT_EQ(t[1], ProTeamName(12, kFullName, false) + " 1999 Schedule|");
    // The "|" after the number keeps week 1 from also matching weeks 10 to 17, which would raise
    // its count to 9.
    for (int w = 1; w <= 17; ++w) {
        EXPECT_EQ(countStarting(t, "Week #" + std::to_string(w) + "|"), 1) << w;
    }
    // With team 0 the listing must still reach team 31, the last one, and head it once.
    o.GroupTeam = 0;
    EXPECT_EQ(countStarting(texts(lines(kNFLSchedule, o)), ProTeamName(31, kFullName, false) + " 1999"), 1);
    o.GroupTeam = 40;
    EXPECT_THROW(BuildToStream(kNFLSchedule, OutputKind::PlainText, o), RangeError);
}

// The fixture's quarterbacks and running backs of teams 1 and 2 signed by two pro teams before the
// season, with the injuries of the league date.
class NFLPlayers : public ReportFixtureTest
{
protected:
    // The signings and injuries go into the fixture's data before open(), so the reports see them
    // as part of the league.
    void SetUp() override
    {
        ReportFixtureLeague f = reportFixtureLeague();
        const DayNumber signed_ = dayNumber(1999, 8, 1);
        for (const auto& [player, team] : {std::pair{1011, kIndianapolis},
                                           {1012, kIndianapolis},
                                           {1013, kIndianapolis},
                                           {1021, kNewEngland},
                                           {1022, kNewEngland},
                                           {1032, kNewEngland}}) {
            f.proData.transactions.push_back({player, 1, signed_, team, 1});
        }
        const DayNumber today = dayNumber(1999, 10, 7);
        // An entry holds the player, the day, the injury status and the body part, where 0 means
        // no body part. The entry of player 1021 lies eight days before the league date; the
        // others are on it.
        f.proData.injuries = {{1011, today, 4, 3}, {1012, today, 1, 0},
                              {1013, today, 4, 3}, {1021, dayNumber(1999, 10, 6) - 7, 4, 3},
                              {1022, today, 3, 0}, {1032, today, 2, 9}};
        open(f);
    }
};

TEST_F(NFLPlayers, injuriesListTheInjuredOfIncludedPositionsByTeam)
{
    ReportOptions o = DefaultReportOptions(kNFLInjuries);
    o.PositionOptions[4].Use = false; // the receivers
    const std::vector<Line> l = lines(kNFLInjuries, o);
    const std::vector<std::string> t = texts(l);
    const auto name = [](int p) { return FormatPlayerName(p, 0, true); };
    // Gives the position of a team's heading, from which the rows of its players are reached by
    // offset.
    const auto heading = [&](int team) {
        return std::find(t.begin(), t.end(), ProTeamName(team, kFullName, false) + "|") - t.begin();
    };
    // Indianapolis: the quarterback, then the running back; the receiver's position is not in use.
    const long ind = heading(kIndianapolis);
    EXPECT_EQ(t[static_cast<std::size_t>(ind + 1)],
              "QB:|" + name(1011) + "|" + InjuryStatusName(4) + "| (" + BodyPartName(3) + ")|");
    EXPECT_EQ(t[static_cast<std::size_t>(ind + 2)], "RB:|" + name(1012) + "|" + InjuryStatusName(1) + "|");
    // The break straight after the second player shows that 1013 got no row, although his injury
    // has the same day, status and body part as that of 1011.
    EXPECT_EQ(t[static_cast<std::size_t>(ind + 3)], "/");
    // New England: the quarterback's older injury is not the league date's; a second running back leaves
    // the position cell empty; no body part, no cell.
    const long ne = heading(kNewEngland);
    EXPECT_EQ(t[static_cast<std::size_t>(ne + 1)], "RB:|" + name(1022) + "|" + InjuryStatusName(3) + "|");
    EXPECT_EQ(t[static_cast<std::size_t>(ne + 2)],
              "|" + name(1032) + "|" + InjuryStatusName(2) + "| (" + BodyPartName(9) + ")|");
    // Text lines with rule 1 are the team headings. All 31 are expected although just two teams
    // have players to list, so a team without injured players keeps its heading.
    long headings = 0;
    for (const Line& line : l) {
        headings += line.kind == StreamRecordKind::TextLine && line.rule == 1;
    }
    EXPECT_EQ(headings, 31);
}

TEST_F(NFLPlayers, rosterTitlesAndGroupingFollowTheOrder)
{
    struct Case
    {
        int order;
        std::string title;
        bool typeLine;
        long breaks; // after the title's break
    };
    // Orders 1 and 2 add a break for each of the 31 teams and order 3 one for each of the 22
    // positions, while order 0 has no groups.
    for (const Case& c : {Case{0, "Alphabetical List of NFL Players", true, 0},
                          Case{1, "Rosters for each NFL Team by Position", true, 31},
                          Case{2, "Alphabetical Rosters for each NFL Team", false, 31},
                          Case{3, "Alphabetical List of NFL Players by Position", true, 22}}) {
        ReportOptions o = DefaultReportOptions(kNFLRoster);
        o.GroupOrder = static_cast<std::uint8_t>(c.order);
        const std::vector<std::string> t = texts(lines(kNFLRoster, o));
        EXPECT_EQ(t[0], c.title) << c.order;
        // Comparing two booleans checks both directions: the line must be there for orders 0, 1
        // and 3 and must be missing for order 2.
        EXPECT_EQ(t[1] == " * indicates the player is available", c.typeLine) << c.order;
        // The 1 is the title's break and the 8 is common to all orders, so the totals are 9, 40,
        // 40 and 31.
        EXPECT_EQ(std::count(t.begin(), t.end(), "/"), c.breaks + 1 + 8) << c.order;
        // Contains compares whole lines, so this says that no HTML line consists of the title
        // alone.
        const std::vector<std::string> html = texts(lines(kNFLRoster, o, OutputKind::Html));
        EXPECT_THAT(html, Not(Contains(c.title))) << c.order;
    }
}

TEST_F(NFLPlayers, rosterListsOnlyTheChosenPlayerTypeWithoutASignColumn)
{
    ReportOptions o = DefaultReportOptions(kNFLRoster);
    o.PlayerType = 2; // free agents only
    const std::vector<std::string> t = texts(lines(kNFLRoster, o));
    EXPECT_EQ(t[1], "(Free Agent Fantasy Players Only)");
    // Every fixture quarterback and running back is on a fantasy roster.
    EXPECT_THAT(t, Not(Contains(HasSubstr("ADAMS,QUINN"))));
    // With type 0 the row starts with an empty cell: the sign column is present, but this player
    // is on a fantasy roster and gets no "*".
    o.PlayerType = 0;
    EXPECT_THAT(texts(lines(kNFLRoster, o)),
                Contains("|" + FormatPlayerName(1011, 0, true) + "|QB|" + ProTeamName(kIndianapolis, 3, false) + "|"));
}

TEST(BoxScores, halvesCountsKeptInHalves)
{
    // Odd counts end in ".5" and even ones have no decimals, so 21 halves give "10.5" and 4 give
    // "2".
    for (const auto& [halves, text] : {std::pair{0, "0"}, {1, "0.5"}, {3, "1.5"}, {4, "2"}, {21, "10.5"}}) {
        EXPECT_EQ(HalfText(halves), text) << halves;
    }
}

class BoxScore : public ReportFixtureTest
{
};

TEST_F(BoxScore, showsAPassingHeaderWithoutAPasserAloneOnItsRow)
{
    // The one player signed here is a running back, so New England has a rusher to list but no
    // passer, and the passing header must still get its row.
    ReportFixtureLeague f = reportFixtureLeague();
    f.proData.transactions.push_back({1012, 1, dayNumber(1999, 8, 1), kNewEngland, 1});
    open(f);
    const std::vector<std::string> t = texts(lines(kBoxScores, DefaultReportOptions(kBoxScores)));
    EXPECT_THAT(t, Contains(HasSubstr(" at ")));
    EXPECT_THAT(t, Contains("New England passing: |"));
    EXPECT_THAT(t, Contains("New England rushing: Russ Adams 12-95, |"));
    EXPECT_THAT(t, Contains("PLAYER STATISTICS:|"));
}

TEST_F(BoxScore, wrapsTwoItemsOnTheFirstLineAndThreeOnEachLaterOne)
{
    // Six rushers fill the lines as 2 + 3 + 1, since the first line also carries the "New England
    // rushing:" header.
    ReportFixtureLeague f = reportFixtureLeague();
    for (const int rusher : {1012, 1022, 1032, 1042, 1052, 1062}) {
        f.proData.transactions.push_back({rusher, 1, dayNumber(1999, 8, 1), kNewEngland, 1});
    }
    open(f);
    const std::vector<std::string> t = texts(lines(kBoxScores, DefaultReportOptions(kBoxScores)));
    const auto first = std::find(t.begin(), t.end(), "New England rushing: Russ Adams 12-95, Russ Baker 12-80,|");
    ASSERT_NE(first, t.end());
    // first[3] is read below, so the match and three more lines have to exist.
    ASSERT_GE(t.end() - first, 4);
    EXPECT_EQ(first[1], "Russ Cruz 12-43, Russ Diaz 12-64, Russ Evans 12-120,|");
    // A full line ends in a comma without a space, while the last, partly filled one keeps the
    // space after its comma.
    EXPECT_EQ(first[2], "Russ Fox 12-115, |");
    EXPECT_EQ(first[3], "|");
}

} // namespace
} // namespace quil::test
