// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/TeamNames.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/RostersReport.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <sstream>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Builds the rosters report from the fixture league and checks the texts of its records. One test
// runs the report for the whole league through BuildToStream, the other calls the builder for a
// single team. Both decode the stream and compare only rows and text lines, where each cell ends
// in '|'.
constexpr int kRosters = 6;

std::vector<std::string> texts(const std::string& stream)
{
    std::vector<std::string> out;
    for (const ReportStreamRecord& r : DecodeReportStream(stream)) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine) {
            out.push_back(r.text);
        }
    }
    return out;
}

class Rosters : public ReportFixtureTest
{
protected:
    static ReportOptions withDraftColumns()
    {
        ReportOptions o = DefaultReportOptions(kRosters);
        o.IncDraftRound = o.IncDraftPick = true;
        return o;
    }
    // The builder for one team, as the menus' wrapper runs it for every team.
    static std::vector<std::string> team(int id, const ReportOptions& o)
    {
        // The builder is passed no options, so o reaches it through this scope, which has to live
        // until the builder returns.
        const CurrentReportScope scope(o);
        std::ostringstream out;
        ReportStreamWriter writer(out, "rosters");
        BuildRostersReport(writer, OutputKind::PlainText, id);
        return texts(out.str());
    }
};

TEST_F(Rosters, headsEachTeamAndShowsHowEachPlayerCame)
{
    const std::vector<std::string> t = texts(BuildToStream(kRosters, OutputKind::PlainText, withDraftColumns()));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "Test League Rosters as of 1999 WEEK #5");
    // The column heading is repeated for each of the eight teams.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Pos|Player|NFL Team|Rd|Pk|"), 8);
    EXPECT_THAT(t, Contains(FormatTeamName(1, 4, false) + "|"));
    EXPECT_THAT(t, Contains("Owner ADAMS|"));
    EXPECT_THAT(t, Contains("4 Total Players|"));
    // Drafted in round 1 with the team's pick; the manual player picked up in week 5.
    EXPECT_THAT(t, Contains(AllOf(HasSubstr("QB: |ADAMS,QUINN"), EndsWith("|1|1|"))));
    // For a player who was not drafted, the round cell says FA and the pick cell is empty.
    EXPECT_THAT(t, Contains(AllOf(HasSubstr("MANUAL,MAX"), EndsWith("|FA||"))));
}

TEST_F(Rosters, limitsTheReportToOneTeamAndRefusesATeamPastTheLeague)
{
    const std::vector<std::string> t = team(2, withDraftColumns());
    EXPECT_EQ(std::count(t.begin(), t.end(), "Pos|Player|NFL Team|Rd|Pk|"), 1);
    EXPECT_THAT(t, Contains(FormatTeamName(2, 4, false) + "|"));
    // Team numbers end at 64, so 65 is the first one refused.
    EXPECT_THROW(team(65, withDraftColumns()), RangeError);
}

} // namespace
} // namespace quil::test
