// SPDX-License-Identifier: MIT
#include "league/PlayerTables.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds the cheat sheet as plain text and checks which players land under each position heading.
// SetUp reopens the fixture league with one rookie added, separate() makes options that split the
// sheet by position and include rookies, and parts() runs the build and cuts the decoded stream
// into headed blocks. The league must be open before parts() is called, as the build reads it.
constexpr int kCheatSheet = 12;
constexpr int kRookie = 1050;

struct Part
{
    std::string heading;
    std::vector<std::string> rows;
};

// The position blocks of the stream: each text line after a column break opens one.
std::vector<Part> parts(const ReportOptions& o)
{
    std::vector<Part> out;
    bool afterBreak = false;
    for (const ReportStreamRecord& r : DecodeReportStream(BuildToStream(kCheatSheet, OutputKind::PlainText, o))) {
        // The continue skips the reset at the end of the loop, so the flag lasts for exactly one
        // more record. A second text line in a row is therefore not taken for a heading.
        if (r.kind == StreamRecordKind::ColumnBreak) {
            afterBreak = true;
            continue;
        }
        if (r.kind == StreamRecordKind::TextLine && afterBreak) {
            out.push_back({r.text, {}});
        } else if (r.kind == StreamRecordKind::Row && !out.empty()) {
            // Rows that come before the first heading belong to no position and are dropped.
            out.back().rows.push_back(r.text);
        }
        afterBreak = false;
    }
    return out;
}

class DraftCheatSheet : public ReportFixtureTest
{
protected:
    void SetUp() override
    {
        ReportFixtureLeague f = reportFixtureLeague();
        // Position 3 puts him under "Running Back", and draft round 2 is what the sheet shows as
        // "R:2".
        f.proData.players.push_back(
            {.number = kRookie, .name = "NEWMAN,RON", .position = 3, .draftYear = 1999, .draftRound = 2});
        open(f);
    }
    static ReportOptions separate(int players)
    {
        ReportOptions o = DefaultReportOptions(kCheatSheet);
        o.SeparatePos = o.IncRookies = true;
        o.NumPlayers = players;
        return o;
    }
};

TEST_F(DraftCheatSheet, ranksEachPositionUpToTheLimitThenListsTheRookies)
{
    const std::vector<Part> p = parts(separate(2));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].heading, "Quarterback|");
    EXPECT_EQ(p[1].heading, "Running Back|");
    EXPECT_EQ(p[0].rows.size(), 2u);
    // Two ranked running backs, then the rookie with his draft round for points.
    ASSERT_EQ(p[1].rows.size(), 3u);
    EXPECT_THAT(p[1].rows[2], HasSubstr("3.|*|NEWMAN,RON|"));
    EXPECT_THAT(p[1].rows[2], HasSubstr("|R:2|"));
}

TEST_F(DraftCheatSheet, listsNoRankedPlayerForALimitOfZero)
{
    const std::vector<Part> p = parts(separate(0));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].rows.empty());
    // Rookies do not count against the limit, and numbering starts at 1 with him.
    ASSERT_EQ(p[1].rows.size(), 1u);
    EXPECT_THAT(p[1].rows[0], HasSubstr("1.|*|NEWMAN,RON|"));
}

TEST_F(DraftCheatSheet, listsOnlyTheChosenPlayerType)
{
    ReportOptions o = separate(50);
    o.PlayerType = 1; // taken players only: every fixture starter, never the rookie
    const std::vector<Part> p = parts(o);
    ASSERT_EQ(p.size(), 3u);
    // The limit of 50 is above the eight quarterbacks, so nothing is cut off.
    EXPECT_EQ(p[0].rows.size(), 8u);
    EXPECT_THAT(p[1].rows, Not(Contains(HasSubstr("NEWMAN,RON"))));
    // Counters without gaps.
    EXPECT_THAT(p[0].rows.back(), HasSubstr("8.| |"));
}

} // namespace
} // namespace quil::test
