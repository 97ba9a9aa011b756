// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/RosterState.h"
#include "reports/builders/PlayerStatsReport.h"
#include "scoring/PlayerStatTotals.h"
#include "scoring/ScoringDefinitions.h"
#include "tests/reports/MiniLeagueTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks the All Stars, Scoring History and Player Stats reports on the mini league. Whole reports
// are compared byte for byte with golden files, which are read in binary mode, so line endings
// count too. Details are checked on decoded streams, mostly built as CSV, where a row's cells are
// separated by "|". Some builds rearrange shared league tables while they work, so two tests make
// the output stream fail and verify that these tables come back unchanged.
std::string golden(const std::string& name)
{
    return fileText(fs::path(QUIL_TESTDATA_DIR) / "reports" / name / "expected.txt");
}

// Drops the table and rule numbers and keeps the text; column breaks already arrive as "/" from
// streamLines().
std::vector<std::string> texts(const std::string& stream)
{
    std::vector<std::string> out;
    for (const StreamLine& l : streamLines(stream)) {
        out.push_back(l.text);
    }
    return out;
}

class PlayerReports : public MiniLeagueTest
{
protected:
    // Returns a copy, so changes made by a test do not reach the definition in the shared report
    // list.
    static ReportOptions weeks3To5(int type)
    {
        ReportOptions o = standard(type);
        o.TimeFrameType = 3;
        o.RangeStartYear = o.RangeEndYear = 1999;
        o.RangeStartWeek = 3;
        o.RangeEndWeek = 5;
        return o;
    }
};

// ---- Golden outputs ----------------------------------------------------------------------------------

TEST_F(PlayerReports, allStarsGiveTheGoldenTexts)
{
    EXPECT_EQ(runToText(4), golden("allstars/standard"));
    // runToText() has changed the list's own entry, so this copy starts with ShowOptions and
    // Standard off and StandardFile on.
    ReportOptions o = standard(4);
    o.PlayerType = 1;
    o.IncFanTeam = true;
    o.NumPlayers = 2;
    EXPECT_EQ(BuildToText(4, o), golden("allstars/taken-with-teams"));
}

TEST_F(PlayerReports, scoringHistoryOfWeeksThreeToFiveGivesTheGoldenText)
{
    ReportOptions o = weeks3To5(3);
    o.IncTotalPoints = true;
    EXPECT_EQ(BuildToText(3, o), golden("history/weeks-3-5"));
}

TEST_F(PlayerReports, playerStatsOfWeeksThreeToFiveGiveTheGoldenText)
{
    EXPECT_EQ(BuildToText(14, weeks3To5(14)), golden("playerstats/weeks-3-5"));
}

// ---- All Stars ---------------------------------------------------------------------------------------

TEST_F(PlayerReports, allStarsFreeAgentsAndNoRows)
{
    ReportOptions o = standard(4);
    o.PlayerType = 2;
    const std::vector<std::string> free = texts(BuildToStream(4, OutputKind::Csv, o));
    EXPECT_THAT(free, Contains("*|EVANS,SAM|NYJ|12|"));
    // A free agent without points is still listed, with his 0 padded to two characters.
    EXPECT_THAT(free, Contains("*|MOSS,JIM|CIN| 0|"));
    EXPECT_THAT(free, Not(Contains(HasSubstr("LANE")))); // on his bye
    EXPECT_THAT(free, Not(Contains(HasSubstr("BAKER"))));
    // With no players allowed, the title, the type line, the breaks and the position headings must
    // remain; ElementsAre also rules out any further line.
    o.NumPlayers = 0;
    EXPECT_THAT(texts(BuildToStream(4, OutputKind::Csv, o)),
                ElementsAre("Mini League All Stars for 1999 WEEK #5", "(Free Agent Fantasy Players Only)", "/",
                            "Quarterback|", "/", "Running Back|", "/", "Kicker|"));
}

TEST_F(PlayerReports, allStarsRestoreTheIndexWhenTheWriterFails)
{
    // The index needs known contents before the report runs, so it is built here and copied as the
    // reference.
    BuildPlayerIndex(false);
    std::vector<int> before(rosterState().PlayerIndex.begin(),
                            rosterState().PlayerIndex.begin() + rosterState().PlayerIndexCount);
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_ANY_THROW(BuildToStream(4, OutputKind::PlainText, standard(4), out));
    // Both copies are cut at PlayerIndexCount, so a changed count fails the comparison as well as
    // a changed order.
    std::vector<int> after(rosterState().PlayerIndex.begin(),
                           rosterState().PlayerIndex.begin() + rosterState().PlayerIndexCount);
    EXPECT_EQ(after, before);
}

// ---- Scoring History ---------------------------------------------------------------------------------

TEST_F(PlayerReports, historyWeekRangesFromDefinitionFiles)
{
    // A start after the end falls back to week 1, so 5..3 lists weeks 1 to 3. A start of 0 stays 0
    // in the report state while the columns begin at week 1. An end of 40 is cut to week 22.
    const struct
    {
        int from, to;
        int fromAfter;
        std::string heading;
    } rows[] = {
        {5, 3, 1, "Player/Week|1 |2 |3 |"},
        {0, 2, 0, "Player/Week|1 |2 |"},
        {21, 40, 21, "Player/Week|21 |22 |"},
    };
    for (const auto& r : rows) {
        ReportOptions o = weeks3To5(3);
        o.RangeStartWeek = static_cast<std::uint16_t>(r.from);
        o.RangeEndWeek = static_cast<std::uint16_t>(r.to);
        const std::vector<std::string> lines = texts(BuildToStream(3, OutputKind::Csv, o));
        EXPECT_THAT(lines, Contains(r.heading)) << r.from << ".." << r.to;
        // The build leaves the range it used in the shared CurrentReport, which is where the
        // adjusted start can be seen.
        EXPECT_EQ(reportState().CurrentReport.FromWeek, r.fromAfter) << r.from << ".." << r.to;
    }
}

TEST_F(PlayerReports, historyOfTheCurrentRosterLeavesOutPlayersGone)
{
    // The player checked for is a free agent by now, so his earlier time on a roster must not
    // bring him into this list.
    ReportOptions o = weeks3To5(3);
    o.OnlyCurrentRoster = true;
    EXPECT_THAT(texts(BuildToStream(3, OutputKind::Csv, o)), Not(Contains(HasSubstr("MOSS"))));
}

TEST_F(PlayerReports, historyListsEveryPlayerATeamHeld)
{
    ReportFixtureLeague f = miniReportLeague();
    // Team 2 holds 60 players on the first day of week 2 and 60 others on that of week 3.
    for (int n = 0; n < 120; ++n) {
        // Each player gets two ids, an even one for joining and the next odd one for leaving: 100
        // and 101 for the first, 338 and 339 for the last. The first group stays from day 12 to
        // day 18, the second from day 16 to day 22.
        const int player = 2000 + n;
        f.proData.players.push_back({.number = player, .name = "PICK" + std::to_string(n) + ",UP", .position = 3});
        const int day = n < 60 ? 12 : 16;
        const auto id = static_cast<std::int32_t>(100 + 2 * n);
        f.history.transactions.push_back({.id = id, .date = {1999, 9, day}, .team = 2, .type = 1, .player = player});
        f.history.transactions.push_back(
            {.id = id + 1, .date = {1999, 9, day + 6}, .team = 2, .type = 2, .player = player});
    }
    open(f);
    ReportOptions o = weeks3To5(3);
    o.RangeStartWeek = 1;
    o.RangeEndWeek = 3;
    const std::vector<std::string> lines = texts(BuildToStream(3, OutputKind::Csv, o));
    // The count is exact, so it fails if a player is dropped as well as if one is listed twice.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("PICK") != l.npos; }),
              120);
}

TEST_F(PlayerReports, playerStatsHeadingLinesAndSortLine)
{
    ReportOptions o = weeks3To5(14);
    o.NumPlayers = 120;
    // Without sort keys the line keeps its label and ends in an empty list.
    o.StatColumns[6].SortCount = 0;
    o.ConfID = 9;
    const std::vector<StreamLine> lines = streamLines(BuildToStream(14, OutputKind::Csv, o));
    EXPECT_THAT(lines, Contains(StreamLine{1, "Sort by |", 0}));
    const std::vector<ReportStreamRecord> records = DecodeReportStream(BuildToStream(14, OutputKind::Csv, o));
    const auto layout = std::find_if(records.begin(), records.end(),
                                     [](const ReportStreamRecord& r) { return r.kind == StreamRecordKind::Layout; });
    ASSERT_NE(layout, records.end());
    // The first column is as wide as the three digits of 120, the number of players asked for.
    EXPECT_EQ(layout->layout.columns[0].width, 3);

    ReportFixtureLeague f = miniReportLeague();
    f.season.ownershipScope = 2;
    // The league has to be opened again before weeks3To5() copies the definition, so that the
    // build sees the changed ownership scope.
    open(f);
    EXPECT_THAT(texts(BuildToStream(14, OutputKind::Csv, weeks3To5(14))), Contains(" / Division: "));
}

TEST_F(PlayerReports, playerStatsCells)
{
    PlayerStatsState& s = playerStats();
    // Writes a raw total; at() throws if the category is out of range.
    const auto set = [&](int player, int category, int value) { s.PlayerStatTotals[player].at(category) = value; };
    set(1001, 9, 6667);
    set(1001, 28, 10000);
    set(1001, 6, 1250);
    set(1001, 54, 3);
    set(501, 54, 3);
    set(800, 54, 3);
    // Percentages are kept in hundredths: 6667 is 66.67, rounded to 67 and padded to the width of
    // "100%".
    EXPECT_EQ(PlayerStatsCell(9, 1001), " 67%");
    EXPECT_EQ(PlayerStatsCell(28, 1001), "100%");
    EXPECT_EQ(PlayerStatsCell(6, 1001), "12.5");
    // The same total of 3 prints as halves for players 1001 and 800 but as a whole number for 501,
    // so the format of category 54 depends on the player.
    EXPECT_EQ(PlayerStatsCell(54, 1001), "1.5");
    EXPECT_EQ(PlayerStatsCell(54, 501), " 3");
    EXPECT_EQ(PlayerStatsCell(54, 800), "1.5");
    // Category 72 is not stored but computed as the season points divided by category 71: 30 / 4
    // gives 7.50 and 49.4 / 4 gives 12.35. A divisor of 0 gives "0".
    players().PlayerFantasy[1001].seasonPoints = 30;
    set(1001, 71, 4);
    EXPECT_EQ(PlayerStatsCell(72, 1001), "7.50");
    players().PlayerFantasy[1001].seasonPoints = 49.4;
    EXPECT_EQ(PlayerStatsCell(72, 1001), "12.35");
    set(1001, 71, 0);
    EXPECT_EQ(PlayerStatsCell(72, 1001), "0");
}

TEST_F(PlayerReports, playerStatsPutThePositionsBackInIdOrderWhenTheWriterFails)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_ANY_THROW(BuildToStream(14, OutputKind::PlainText, weeks3To5(14), out));
    // Other code can look up a position by its id only while entry n holds id n, so all 23 entries
    // from 0 to 22 are checked after the failed build.
    for (int n = 0; n <= 22; ++n) {
        EXPECT_EQ(positions().Positions[n].id, n);
    }
}

} // namespace
} // namespace quil::test
