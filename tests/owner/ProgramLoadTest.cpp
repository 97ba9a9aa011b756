// SPDX-License-Identifier: MIT
#include "owner/ProgramLoad.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/Positions.h"
#include "league/ProSchedule.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Runs InitializeProgramUnits on a fresh program state, once with a sample league in the program
// folder and once with an empty folder. The folder must be set before the call, since the schedule
// is looked for there. The tests then read the global tables and the recorded messages.
TEST(ProgramLoad, fillsTheReferenceTablesAndReadsTheProSchedule)
{
    test::TempDir dir;
    test::writeSampleLeague(dir.path());
    ScopedRecordingUi ui;
    program() = ProgramState{};
    program().ProgramDir = dir.dirWithSlash();
    calendar().reset();
    InitializeProgramUnits();
    EXPECT_TRUE(ui->messages.empty());
    // With 31 teams, one bye leaves 15 games and three leave 14: 10 * 15 + 7 * 14 = 248.
    EXPECT_EQ(proSchedule().gameCount, 248); // 17 weeks: 10 with one bye, 7 with three
    EXPECT_EQ(proTeams().ProTeamTable[30].nickname, "49ers");
    EXPECT_EQ(positions().Positions[14].name, "Fullback"); // sorted by id
    EXPECT_EQ(calendar().SeasonWeekDates[1999][1], dayNumber(1999, 9, 11));
    EXPECT_EQ(DateToSeasonWeek(dayNumber(1999, 9, 14)), (SeasonWeek{1999, 2}));
}

TEST(ProgramLoad, missingScheduleIsAMessageAndLoadingGoesOn)
{
    test::TempDir dir;
    ScopedRecordingUi ui;
    program() = ProgramState{};
    program().ProgramDir = dir.dirWithSlash();
    InitializeProgramUnits();
    // The schedule's message comes first; the pro data files' own messages follow.
    ASSERT_GE(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Unable to Open Pro Schedule File: \r" + dir.dirWithSlash() + "NFLSCHED.Z99");
    EXPECT_EQ(proSchedule().gameCount, 0);
    // The folder is empty, so the team names do not depend on a file in it.
    EXPECT_EQ(proTeams().ProTeamTable[1].fullName, "Buffalo Bills");
}

} // namespace
} // namespace quil
