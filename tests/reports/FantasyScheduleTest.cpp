// SPDX-License-Identifier: MIT
#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "reports/ReportWidths.h"
#include "reports/builders/ReportTexts.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Builds the fantasy schedule as plain text and checks its week headings, pairings, scores and
// byes. texts() flattens the stream to its rows and text lines, so week headings and games stand
// in one list in printed order. name() and score() format the expected cells with the program's
// own formatters, which keeps the tests about the schedule's layout. The first test uses the
// fixture as SetUp left it, the second reopens it with other week limits.
constexpr int kFantasySchedule = 13;

std::vector<std::string> texts(const ReportOptions& o)
{
    std::vector<std::string> out;
    for (const ReportStreamRecord& r : DecodeReportStream(BuildToStream(kFantasySchedule, OutputKind::PlainText, o))) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine) {
            out.push_back(r.text);
        }
    }
    return out;
}

class FantasySchedule : public ReportFixtureTest
{
protected:
    static std::string name(int team)
    {
        // Format 4 has to match the report's default team format, or no expected row would be
        // found.
        return FormatTeamName(team, 4, false);
    }
    static std::string score(int week, int team)
    {
        return "(" + FormatTeamPoints(false, weekScore(week, team)) + ")";
    }
};

TEST_F(FantasySchedule, runsThroughTheLastRegularWeekWithScoresAndByes)
{
    ReportOptions o = DefaultReportOptions(kFantasySchedule);
    const std::vector<std::string> plain = texts(o);
    // Weeks 1 to the last regular week (13), though the current week is 5.
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& t) { return t.starts_with("Week #"); }),
              13);
    // The visitor comes first: team 2 plays at team 1.
    EXPECT_THAT(plain, Contains(name(2) + "|at|" + name(1) + "|"));
    // Byes are left out by default, so team 8's open week must not show until IncByeWeek is set.
    EXPECT_THAT(plain, Not(Contains(name(8) + "||Bye|")));
    o.IncWeeklyScores = o.IncByeWeek = true;
    const std::vector<std::string> full = texts(o);
    EXPECT_THAT(full, Contains(name(2) + "|" + score(1, 2) + "|at|" + name(1) + "|" + score(1, 1) + "|"));
    // Week 5: team 4's game has no visitor and team 8 has none, so both are listed as byes.
    EXPECT_THAT(full, Contains(name(4) + "|" + score(5, 4) + "||Bye|"));
    EXPECT_THAT(full, Contains(name(8) + "|" + score(5, 8) + "||Bye|"));
}

TEST_F(FantasySchedule, startsAtWeekOneAndStopsAtTheCurrentWeekPastTheRegularSeason)
{
    ReportFixtureLeague f = reportFixtureLeague();
    // A first week of 0 must not give a "Week #0" heading.
    f.season.firstWeek = 0;
    f.season.lastRegularWeek = 4;
    // The current week 6 lies past the last regular week 4, so the list runs to 6 and has six
    // headings.
    f.header.week = 6;
    open(f);
    const std::vector<std::string> t = texts(DefaultReportOptions(kFantasySchedule));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "Week #1|");
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("Week #"); }), 6);
}

} // namespace
} // namespace quil::test
