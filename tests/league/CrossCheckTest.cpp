// SPDX-License-Identifier: MIT
// Checks against independent tools: a league written by a Python script (struct + zipfile), and the
// fixture archives tested by Python's zipfile.
#include "tests/league/LeagueLoading.h"

#include "platform/FileSystem.h"
#include "tests/support/SampleLeague.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace quil::test {
namespace {

// Checks the league archive format against Python in both directions. One test loads an archive
// that a Python script wrote, selects its season and compares values from the header, teams,
// schedule, draft and web settings. The other writes the sample league with the fixture code and
// hands the file to Python's zipfile module. The loaded values live in shared league state, so
// loading, season selection and building the draft board have to run in that order before the
// checks.
class CrossCheckTest : public LeagueTest
{
};

TEST_F(CrossCheckTest, leagueWrittenByPythonLoads)
{
    const Bytes archive = readFile(std::filesystem::path(QUIL_TESTDATA_DIR) / "league" / "py_league.zz9", 1u << 20);
    const LoadOutcome out = loadArchive(archive);
    ASSERT_TRUE(out.completed) << out.error;
    EXPECT_TRUE(texts().empty());
    // Selection brings in the team identities of 1998 and moves LeagueDate to the first day of the
    // current week, so it must come before the checks below.
    SelectSeason(program().CurrentSeason);

    EXPECT_EQ(league().LeagueHead.leagueName(), "Python League");
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 6);
    EXPECT_EQ(program().LeagueDate, dateOf(1998, 10, 6)) << "the first day of week 6 after selection";
    EXPECT_EQ(league().CurrentFanSeason.commissioner(), "Pat Commish");
    // Team identities of 1998 come from the history, not the teams member.
    EXPECT_EQ(league().FantasyTeams[3].name(), "Cedar Owls");
    EXPECT_EQ(league().FantasyTeams[3].number(), 2);
    EXPECT_EQ(league().FantasyTeams[3].conference(), 2);
    EXPECT_EQ(league().FantasyTeams[2].ownerName(), "Ben Two");
    EXPECT_DOUBLE_EQ(league().FantasyTeams[4].salaryCap(), 50.0);
    const auto& grid = schedule().CurrentSchedule;
    EXPECT_EQ(grid[1].count, 2);
    EXPECT_EQ(grid[1].games[2], (TScheduleGame{3, 4, 55.0f, 55.0f, 2, 0}));
    EXPECT_FLOAT_EQ(grid[1].games[1].score1, 71.5f);
    EXPECT_EQ(grid[2].count, 3);
    EXPECT_EQ(grid[2].games[3].second, 3);
    // The board is derived from the draft history for the current season and draft kind 1; loading
    // and selecting do not stand in for this call.
    BuildDraftBoard(1);
    EXPECT_EQ(draft().DraftBoard[1].count, 2);
    EXPECT_EQ(draft().DraftBoard[1].picks[2], (TDraftPick{3, 1502, 2.5, 1, 0}));
    EXPECT_EQ(draft().DraftBoard[2].picks[1].player, 1503);
    const TWebSettings& w = league().WebSettings;
    EXPECT_EQ(w.text(TWebSettings::kFtpAddress, 60), "ftp.py.invalid");
    EXPECT_EQ(w.ftpPasswordLength(), 6u);
    EXPECT_EQ(w.u8(TWebSettings::kRememberPassword), 0);
    EXPECT_EQ(w.pageTitle(1), "Rosters");
    EXPECT_EQ(w.i32(TWebSettings::pageOffset(1)), 5);
}

TEST_F(CrossCheckTest, sampleArchivePassesPythonZipfile)
{
    if (!std::filesystem::exists("/usr/bin/python3")) {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quilpyzip" + std::to_string(::getpid()));
    writeSampleLeague(dir);
    // The single quotes keep a temporary path with spaces in one shell argument.
    const std::string cmd = "/usr/bin/python3 -m zipfile -t '" + (dir / "SAMPLE.ZZ9").string() + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quil::test
