// SPDX-License-Identifier: MIT
// StoreSeason / SelectSeason and the team history they move.
#include "tests/league/LeagueLoading.h"

#include "core/Error.h"
#include "league/FantasyTeams.h"
#include "league/RosterState.h"
#include "owner/MainWindowView.h"
#include "scoring/ScoringDefinitions.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// These tests check how a league moves between seasons: storing copies the working season, teams,
// schedule and scoring settings into their per-season places, and selecting brings another
// season's back and moves the program's date and week. The fixture loads a league with 1998 and
// 1999, whose team names differ by a suffix, so that a name tells which season is in memory. Later
// tests use the plain league fixture and load small archives of their own to check how team
// history is restored. The team list built here feeds both the teams member and the history
// records.
std::vector<TeamDesc> twelveTeams(const std::string& suffix)
{
    std::vector<TeamDesc> teams;
    for (int i = 1; i <= 12; ++i) {
        teams.push_back(makeTeam(i, "Team " + std::to_string(i) + suffix, 0, i <= 6 ? 1 : 2));
    }
    return teams;
}

class SeasonSwitchTest : public LeagueTest
{
protected:
    void SetUp() override
    {
        LeagueTest::SetUp();
        std::vector<TeamHistoryDesc> history = historyOf(1998, twelveTeams(" of 98"));
        for (const auto& h : historyOf(1999, twelveTeams(""))) {
            history.push_back(h);
        }
        LeagueHeaderDesc h;
        h.week = 9;
        h.date = {1999, 11, 2};
        // The header's counts have to agree with the members added below, 12 teams in each of two
        // seasons and one game in each. The fixture then insists that loading gave no message.
        h.teamHistoryCount = 24;
        h.scheduleCount = 2;
        FanSeasonDesc s98;
        s98.season = 1998;
        s98.teams = 12;
        FanSeasonDesc s99;
        s99.teams = 12;
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
        archive.member("ZELKDATA.FAS", fanSeasonsMember({s98, s99}));
        archive.member("ZELKDATA.TMS", teamsMember(twelveTeams("")));
        archive.member("ZELKDATA.TMH", teamHistoryMember(history));
        archive.member("ZELKDATA.SCH", scheduleMember({{1998, 1, 1, 1, 2, 50, 40}, {1999, 1, 1, 3, 4, 60, 70}}));
        const LoadOutcome out = loadMembers(archive);
        ASSERT_TRUE(out.completed) << out.error;
        ASSERT_TRUE(texts().empty());
        SelectSeason(1999); // as the program does after opening a league
    }

    // Counts only the records in use, as the header's count gives them, and not what may stand in
    // the places behind them.
    int historyRecordsOf(int season)
    {
        int n = 0;
        for (int i = 0; i < league().teamHistoryCount(); ++i) {
            n += league().TeamHistory[i].season() == season ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SeasonSwitchTest, editsToTheWorkingCopyAndTeamsTravelWithTheirSeason)
{
    league().CurrentFanSeason.setI32(TFanSeason::kWeek0Date, dateOf(1999, 5, 1));
    league().FantasyTeams[2].setText(TFantasyTeam::kName, 30, "Renamed");
    // The edits above were made to the working copies. Storing puts them away under 1999 before
    // 1998 takes their place, which is why they are found again after the way back.
    StoreSeason(1999);
    SelectSeason(1998);
    EXPECT_EQ(league().CurrentFanSeason.season(), 1998);
    EXPECT_EQ(league().FantasyTeams[2].name(), "Team 2 of 98");
    league().CurrentFanSeason.setI32(TFanSeason::kWeek0Date, dateOf(1998, 5, 2));
    StoreSeason(1998);
    SelectSeason(1999);
    EXPECT_EQ(league().CurrentFanSeason.i32(TFanSeason::kWeek0Date), dateOf(1999, 5, 1));
    EXPECT_EQ(league().FantasyTeams[2].name(), "Renamed");
    EXPECT_EQ(league().FanSeasons[1998].i32(TFanSeason::kWeek0Date), dateOf(1998, 5, 2));
    // Team 3 opens the 1999 game of week 1 and team 1 that of 1998, so this shows that the
    // schedule changed along with the teams.
    EXPECT_EQ(schedule().CurrentSchedule[1].games[1].first, 3);
}

TEST_F(SeasonSwitchTest, storingTwiceLeavesOneCopy)
{
    StoreSeason(1999);
    StoreSeason(1999);
    // Storing replaces the season's records instead of adding to them. Appending would have left
    // 36 records of 1999 after two calls.
    EXPECT_EQ(historyRecordsOf(1999), 12);
    EXPECT_EQ(historyRecordsOf(1998), 12);
    EXPECT_EQ(league().teamHistoryCount(), 24);
}

TEST_F(SeasonSwitchTest, dateStatsSeasonAndMainWindowFollowTheSeason)
{
    struct DateView : MainWindowView
    {
        void showLeagueDate(DayNumber d) override
        {
            shown.push_back(d);
        }
        std::vector<DayNumber> shown;
    } view;
    // The view is declared before its installation, so it is still alive when the port is put back
    // at the end of the scope.
    ScopedPort<MainWindowView> installed(view);
    const std::vector<DayNumber>& shown = view.shown;
    program().Settings.UseLastSeason = true;
    SelectSeason(1999);
    EXPECT_EQ(program().CurrentWeek, 9);
    EXPECT_EQ(program().LeagueDate, dateOf(1999, 11, 2));
    // With the setting on, 1999 takes its statistics from the year before, whereas 1998 below
    // keeps its own.
    EXPECT_EQ(program().StatsSeason, 1998);
    SelectSeason(1998);
    EXPECT_EQ(program().StatsSeason, 1998);
    // The week number is kept and the date is worked out anew for the season: week 9 falls on 2
    // November in 1999 and on 27 October in 1998.
    EXPECT_EQ(program().LeagueDate, dateOf(1998, 10, 27));
    program().Settings.UseLastSeason = false;
    SelectSeason(1999);
    EXPECT_EQ(program().StatsSeason, 1999);
    EXPECT_THAT(shown, ElementsAre(dateOf(1999, 11, 2), dateOf(1998, 10, 27), dateOf(1999, 11, 2)));
}

TEST_F(SeasonSwitchTest, week23Of1993BecomesTheLastWeekOfTheNextSeason)
{
    program().CurrentWeek = 23;
    SelectSeason(1994);
    // Week 23 does not exist in 1994, so the week is brought down to 22 before the date is derived
    // from it. The fixture has no data for 1994, yet the season can be selected.
    EXPECT_EQ(program().CurrentWeek, 22);
    EXPECT_EQ(program().LeagueDate, dateOf(1995, 1, 31));
}

TEST_F(SeasonSwitchTest, seasonWithoutSettingsChangesNothing)
{
    // Copies are taken first because the calls below must throw before they change the working
    // season, the date or the week.
    const LeagueData before = league();
    const ProgramState p = program();
    EXPECT_THROW(SelectSeason(1989), RangeError);
    EXPECT_THROW(StoreSeason(2001), RangeError);
    EXPECT_TRUE(league().CurrentFanSeason == before.CurrentFanSeason);
    EXPECT_EQ(program().LeagueDate, p.LeagueDate);
    EXPECT_EQ(program().CurrentWeek, p.CurrentWeek);
}

TEST_F(SeasonSwitchTest, everyUnitStoresAndSelectsWithTeamsRestoredBeforePlayerStatus)
{
    ScoringDefinitions& d = scoringDefinitions();
    d.ScoringSettings.setU8(100, 7); // edited in 1999
    // The working settings belong to 1999, so the value for 1998 is written straight into its
    // stored season. The differing bytes 7 and 8 then tell which season's settings are in use.
    TScoringSettings settings1998 = d.SeasonScoringSettings[1998];
    settings1998.setU8(100, 8);
    d.SeasonScoringSettings[1998] = settings1998;
    StoreSeason(1999);
    EXPECT_EQ(d.SeasonScoringSettings[1999].u8(100), 7);
    SelectSeason(1998);
    EXPECT_EQ(d.ScoringSettings.u8(100), 8);
    EXPECT_EQ(league().FantasyTeams[2].name(), "Team 2 of 98");
    // The player index, the rosters and player status, as of the season's week, with 1998's teams.
    EXPECT_EQ(rosterState().RostersAsOf, program().LeagueDate);
    EXPECT_EQ(rosterState().StatusAsOf, program().LeagueDate);
}

TEST_F(SeasonSwitchTest, roomIsCheckedBeforeAnythingChanges)
{
    // Team history: 795 records, four of them 1999's; storing 12 teams would need 803.
    LeagueData& L = league();
    for (int i = 0; i < 795; ++i) {
        // The four records of 1999 would be replaced, so 791 remain and 12 are added, which makes
        // the 803 that do not fit.
        L.TeamHistory[i].setI16(TTeamHistoryRec::kSeason, static_cast<std::int16_t>(i < 4 ? 1999 : 1995));
        L.TeamHistory[i].setI16(TTeamHistoryRec::kTeamId, 1);
    }
    L.LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, 795);
    // A marker in the working season. If the season were copied before the room is checked, it
    // would turn up in the stored 1999 and the comparison below would fail.
    L.CurrentFanSeason.setI32(TFanSeason::kWeek0Date, 12345);
    const LeagueData before = L;
    const auto scheduleBefore = schedule().ScheduleHistory;
    EXPECT_THROW(StoreSeason(1999), RangeError);
    EXPECT_TRUE(L.FanSeasons[1999] == before.FanSeasons[1999]);
    EXPECT_TRUE(L.LeagueHead == before.LeagueHead);
    for (int i = 0; i < 800; ++i) {
        EXPECT_TRUE(L.TeamHistory[i] == before.TeamHistory[i]);
    }
    for (int i = 0; i < kScheduleCapacity; ++i) {
        // A fatal check, so that one difference ends the test instead of being reported for
        // thousands of records.
        ASSERT_TRUE(schedule().ScheduleHistory[i] == scheduleBefore[i]);
    }

    // Schedule: 4990 records and a 1999 grid of 21 weeks with one game each.
    L.LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, 24);
    ScheduleData& S = schedule();
    for (int i = 0; i < 4990; ++i) {
        // All of these belong to another season, so storing 1999 frees none of their places and
        // its games have to fit behind them.
        S.ScheduleHistory[i].season = 1995;
    }
    L.LeagueHead.setCount(TLeagueHeader::kScheduleCount, 4990);
    for (int w = 1; w <= 22; ++w) {
        S.CurrentSchedule[w].count = 1;
    }
    const LeagueData before2 = L;
    EXPECT_THROW(StoreSeason(1999), RangeError);
    EXPECT_TRUE(L.LeagueHead == before2.LeagueHead);
    EXPECT_TRUE(L.FanSeasons[1999] == before2.FanSeasons[1999]);
    EXPECT_EQ(S.historyCount(), 4990);

    // A week of 65 games is refused too.
    L.LeagueHead.setCount(TLeagueHeader::kScheduleCount, 0);
    S.CurrentSchedule[3].count = 65;
    EXPECT_THROW(StoreSeason(1999), RangeError);
    EXPECT_EQ(S.historyCount(), 0);
}

TEST_F(LeagueTest, missingTeamHistoryEmptiesEveryNameOnSelection)
{
    LeagueHeaderDesc h;
    // The header promises 12 history records but the archive has no such member. Loading reports
    // this and sets the count to 0, while the names from the teams member stay until a season is
    // selected.
    h.teamHistoryCount = 12;
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member("ZELKDATA.TMS", teamsMember(twelveTeams("")));
    loadMembers(archive);
    EXPECT_THAT(texts(), ElementsAre("Fantasy Team History File is Out of Synch!\nZELK will attempt to fix it..."));
    EXPECT_EQ(league().LeagueHead.count(TLeagueHeader::kTeamHistoryCount), 0);
    EXPECT_EQ(league().FantasyTeams[5].name(), "Team 5");
    SelectSeason(1999);
    for (int t = 1; t <= 64; ++t) {
        // Selecting takes the names from the history, which is now empty, so all 64 places lose
        // theirs but keep their IDs.
        EXPECT_EQ(league().FantasyTeams[t].name(), "") << t;
        EXPECT_EQ(league().FantasyTeams[t].id(), t);
    }
    // The owners' other details stay.
    EXPECT_EQ(league().FantasyTeams[5].owner(1, OwnerField::Name), "");
}

// A league of a header and these team history records.
void loadTeamHistory(const std::vector<TeamHistoryDesc>& records)
{
    LeagueHeaderDesc h;
    // The count is taken from the list, so header and member agree and loading has nothing to
    // repair.
    h.teamHistoryCount = static_cast<int>(records.size());
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member("ZELKDATA.TMH", teamHistoryMember(records));
    loadMembers(archive);
}

TEST_F(LeagueTest, restoreSkipsHistoryRecordsOfForeignTeamIds)
{
    // Team IDs run from 1 to 64, so 70 and 0 lie on either side of the range. Both records come
    // before the good one, which shows that they are passed over and do not end the restore.
    TeamHistoryDesc bad{1999, 70, 1, 1, 1, "X", "Outside", "Nobody"};
    TeamHistoryDesc zero{1999, 0, 1, 1, 1, "Z", "Zero", "Nobody"};
    TeamHistoryDesc good{1999, 4, 9, 2, 2, "G", "Good", "Owner"};
    loadTeamHistory({bad, zero, good});
    RestoreTeamHistory(1999);
    EXPECT_EQ(league().FantasyTeams[4].name(), "Good");
    EXPECT_EQ(league().FantasyTeams[4].number(), 9);
    EXPECT_EQ(league().FantasyTeams[1].name(), "");
}

// A team with two records of the season takes the later; a record of another season changes nothing; a
// second restore of the same season reports no change.
TEST_F(LeagueTest, restoreTakesTheLastRecordOfATeamAndTellsAChange)
{
    TeamHistoryDesc first{1999, 4, 9, 2, 2, "F", "First", "Owner"};
    TeamHistoryDesc other{1998, 4, 7, 1, 1, "O", "Other", "Owner"};
    TeamHistoryDesc later{1999, 4, 11, 1, 2, "L", "Later", "Owner"};
    loadTeamHistory({first, other, later});
    EXPECT_TRUE(RestoreTeamHistory(1999));
    EXPECT_EQ(league().FantasyTeams[4].name(), "Later");
    EXPECT_EQ(league().FantasyTeams[4].number(), 11);
    EXPECT_EQ(league().FantasyTeams[4].division(), 1);
    // The result tells whether any team changed. The same season restored again finds its values
    // already in place, while 1998 brings another name and reports a change.
    EXPECT_FALSE(RestoreTeamHistory(1999));
    EXPECT_TRUE(RestoreTeamHistory(1998));
    EXPECT_EQ(league().FantasyTeams[4].name(), "Other");
}

} // namespace
} // namespace quil::test
