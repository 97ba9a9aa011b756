// SPDX-License-Identifier: MIT
#include "league/ProSchedule.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "league/WeekMatchups.h"
#include "platform/FileSystem.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quil {
namespace {

namespace fs = std::filesystem;
using test::writeProSchedule;

// Checks the path of pro games from a schedule file into the shared game table, and from there
// into one row per team for a chosen week. The first fixture writes real files to a temporary
// folder and calls LoadProSchedule. The second puts games straight into the table and calls
// BuildWeekMatchups, which needs the calendar built first. Both tables are global, so each SetUp
// resets the schedule. Games made here carry fixed filler values, so a dropped or shifted field
// shows up when whole records are compared.
TProGameRec game(DayNumber date, int home, int visitor, int homeScore = 0, int visitorScore = 0)
{
    TProGameRec g;
    g.field0 = 7;
    g.date = date;
    g.attrA = 0xA1;
    g.attrB = 0xB2;
    g.home = static_cast<std::uint8_t>(home);
    g.visitor = static_cast<std::uint8_t>(visitor);
    g.homeScore = static_cast<std::uint8_t>(homeScore);
    g.visitorScore = static_cast<std::uint8_t>(visitorScore);
    g.field12 = 0xBEEF;
    return g;
}

class ProScheduleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program state is replaced first because the next line sets ProgramDir in it; the
        // other order would lose the path.
        program() = ProgramState{};
        program().ProgramDir = dir.dirWithSlash();
        BuildCalendar();
        proSchedule().reset();
    }

    void write(const std::string& name, const Bytes& bytes)
    {
        writeFileAtomic(dir / name, bytes);
    }

    test::TempDir dir;
    ScopedRecordingUi ui;
};

TEST_F(ProScheduleTest, readsGamesIntoSlotsFromOne)
{
    const std::vector<TProGameRec> games = {game(1000, 1, 2, 21, 14), game(1001, 3, 4), game(1002, 5, 6)};
    write("NFLSCHED.Z99", writeProSchedule(games, 3));
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 3);
    EXPECT_EQ(proSchedule().ProSchedule[1], games[0]);
    EXPECT_EQ(proSchedule().ProSchedule[3], games[2]);
    // Games fill slots 1 to 3, and the slot after the last one must still equal a default record.
    EXPECT_EQ(proSchedule().ProSchedule[4], TProGameRec{});
}

TEST_F(ProScheduleTest, findsTheFileWithoutRegardToCase)
{
    write("nflsched.z99", writeProSchedule({game(1000, 1, 2)}));
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 1);
}

TEST_F(ProScheduleTest, renamesTheSpareCopyWhenTheFileIsMissing)
{
    write("NFLSCHED.~99", writeProSchedule({game(1000, 1, 2), game(1000, 3, 4)}));
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 2);
    // The spare is renamed, not copied: the main name exists afterwards and the spare name is
    // gone.
    EXPECT_TRUE(fs::exists(dir / "NFLSCHED.Z99"));
    EXPECT_FALSE(fs::exists(dir / "NFLSCHED.~99"));
}

TEST_F(ProScheduleTest, spareCopyFoundWithoutRegardToCase)
{
    write("nflsched.~99", writeProSchedule({game(1000, 1, 2)}));
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 1);
    // Whatever case the spare was found in, the renamed file gets the upper-case main name.
    EXPECT_TRUE(fs::exists(dir / "NFLSCHED.Z99"));
}

TEST_F(ProScheduleTest, bothFilesMissingGiveTheExactErrorAndAnEmptyTable)
{
    proSchedule().ProSchedule[1] = game(5, 1, 2); // left over from before: zeroed
    LoadProSchedule();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    // The message names the main file, even though the spare was missing as well.
    EXPECT_EQ(ui->messages[0].text, "Unable to Open Pro Schedule File: \r" + dir.dirWithSlash() + "NFLSCHED.Z99");
    EXPECT_EQ(proSchedule().gameCount, 0);
    EXPECT_EQ(proSchedule().ProSchedule[1], TProGameRec{});
}

TEST_F(ProScheduleTest, trailingPartialRecordIsNoGame)
{
    Bytes bytes = writeProSchedule({game(1000, 1, 2), game(1001, 3, 4)});
    // Five stray bytes are less than a whole record, so the count stays 2 and slot 3 stays blank.
    bytes.resize(bytes.size() + 5, std::byte{0x77});
    write("NFLSCHED.Z99", bytes);
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 2);
    EXPECT_EQ(proSchedule().ProSchedule[3], TProGameRec{});
}

TEST_F(ProScheduleTest, keepsTheFirst4000Games)
{
    std::vector<TProGameRec> games;
    for (int i = 1; i <= 4005; ++i) {
        // Both teams stay within 1 to 31 and always differ: i = 30 gives home 31 and visitor 1, i
        // = 31 gives home 1 and visitor 2. The date equals the game's position, which lets the
        // last check tell which games were kept.
        games.push_back(game(i, 1 + i % 31, 1 + (i + 1) % 31));
    }
    write("NFLSCHED.Z99", writeProSchedule(games));
    LoadProSchedule();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(proSchedule().gameCount, 4000);
    EXPECT_EQ(proSchedule().ProSchedule[4000].date, 4000);
}

TEST_F(ProScheduleTest, negativeOrMissingHeaderIsAClearError)
{
    // A count of -1, an empty file and 13 zero bytes must all end in the same message.
    for (const Bytes& bytes : {writeProSchedule({game(1000, 1, 2)}, -1), Bytes{}, Bytes(13)}) {
        // Messages pile up across passes, so without this the count of one would fail on the
        // second file.
        ui->clear();
        write("NFLSCHED.Z99", bytes);
        LoadProSchedule();
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].type, MessageType::Error);
        EXPECT_EQ(ui->messages[0].text, proScheduleBadHeaderText(dir.dirWithSlash()));
        EXPECT_EQ(proSchedule().gameCount, 0);
        EXPECT_EQ(proSchedule().ProSchedule[1], TProGameRec{});
    }
}

class WeekMatchupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildCalendar();
        proSchedule().reset();
    }
    void put(int slot, const TProGameRec& g)
    {
        // Only the slot is set and gameCount is left alone, yet the tests below expect the game to
        // be found.
        proSchedule().ProSchedule[slot] = g;
    }
    const TWeekMatchup& m(int team)
    {
        // This refers to the live table, so the next BuildWeekMatchups changes what an earlier
        // result shows.
        return weekMatchups().WeekMatchups[team];
    }
    DayNumber weekStart(int season, int week)
    {
        return calendar().SeasonWeekDates[season][week];
    }
};

TEST_F(WeekMatchupsTest, fillsBothTeamsAndByes)
{
    const DayNumber sunday = weekStart(1999, 3) + 5;
    put(1, game(sunday, 1, 2, 24, 17));
    put(2, game(weekStart(1999, 3), 3, 4, 10, 13));   // the week's first day is in it
    put(3, game(weekStart(1999, 4), 5, 6, 7, 3));     // the next week's first day is not
    put(4, game(weekStart(1999, 3) - 1, 7, 8, 7, 3)); // nor the day before
    BuildWeekMatchups(1999, 3);
    EXPECT_EQ(m(1), (TWeekMatchup{1, 1, 2, 24, 17, sunday, 0xA1, 0xB2}));
    // Each row is told from its own team's side: the 24-17 home win of team 1 reads 17-24 for team
    // 2, with home 0.
    EXPECT_EQ(m(2), (TWeekMatchup{2, 0, 1, 17, 24, sunday, 0xA1, 0xB2}));
    EXPECT_EQ(m(3).opponent, 4);
    EXPECT_EQ(m(4).opponent, 3);
    for (int team : {5, 6, 7, 8, 31}) {
        // A team without a game keeps its own number, and every other field is zero.
        EXPECT_EQ(m(team), (TWeekMatchup{static_cast<std::uint8_t>(team), 0, 0, 0, 0, 0, 0, 0})) << team;
    }
}

TEST_F(WeekMatchupsTest, laterGameOfTheSameTeamOverwrites)
{
    const DayNumber sunday = weekStart(1999, 5) + 5;
    put(1, game(sunday, 1, 2));
    put(2, game(sunday + 1, 3, 1));
    BuildWeekMatchups(1999, 5);
    // Slot 2 replaces team 1's whole row, so it now plays away at team 3. Rows therefore need not
    // point at each other when a team has two games in one week.
    EXPECT_EQ(m(1).opponent, 3);
    EXPECT_EQ(m(1).home, 0);
    EXPECT_EQ(m(2).opponent, 1); // the earlier game stays on the other team
}

TEST_F(WeekMatchupsTest, teamOutsideTheRangeInTheWeekIsAnError)
{
    const DayNumber sunday = weekStart(1999, 5) + 5;
    put(1, game(sunday, 1, 2));
    put(2, game(sunday, 32, 3));
    EXPECT_THROW(BuildWeekMatchups(1999, 5), RangeError);
    for (int team = 1; team <= 31; ++team) {
        // The valid game in slot 1 leaves no trace either: after the error all 31 rows are blank
        // but numbered.
        EXPECT_EQ(m(team).opponent, 0);
        EXPECT_EQ(m(team).team, team);
    }
    // Zero is refused as well, although it marks "no opponent" in a finished row.
    put(2, game(sunday, 0, 3));
    EXPECT_THROW(BuildWeekMatchups(1999, 5), RangeError);
    // Outside the week, a bad record is never looked at.
    EXPECT_NO_THROW(BuildWeekMatchups(1999, 7));
}

TEST_F(WeekMatchupsTest, weeksAndSeasonsOutsideTheTableFindNoGames)
{
    // These dates lie one day after the calendar's own entries for the weeks asked for, so simply
    // looking up the week's start could pick the games up.
    put(1, game(weekStart(1999, 22) + 1, 1, 2));
    put(2, game(weekStart(1993, 23) + 1, 1, 2));
    for (auto [season, week] :
         {std::pair{1999, 22}, {1993, 23}, {1999, 23}, {1999, -1}, {1987, 3}, {2003, 3}, {1999, 200}}) {
        BuildWeekMatchups(season, week);
        for (int team = 1; team <= 31; ++team) {
            ASSERT_EQ(m(team).opponent, 0) << season << " week " << week;
            ASSERT_EQ(m(team).team, team);
        }
    }
}

TEST_F(WeekMatchupsTest, theSampleSeasonGivesEveryTeamItsByeAndOnlyItsBye)
{
    const auto games = test::sampleSeasonGames(1999, 9);
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The list counts from 0 and the table from 1.
        put(static_cast<int>(i + 1), games[i]);
    }
    for (int week = 1; week <= 17; ++week) {
        BuildWeekMatchups(1999, week);
        for (int team = 1; team <= 31; ++team) {
            const bool bye = ProTeamByeWeek(team, 1999) == week;
            EXPECT_EQ(m(team).opponent == 0, bye) << "team " << team << " week " << week;
            if (!bye) {
                // Opponents must name each other, so a game entered for only one side fails here.
                EXPECT_EQ(m(m(team).opponent).opponent, team);
                // The sample season has scores through week 8; from week 9 on both are zero,
                // though the opponents are already set.
                EXPECT_EQ(m(team).ownScore == 0 && m(team).opponentScore == 0, week >= 9);
            }
        }
    }
}

} // namespace
} // namespace quil
