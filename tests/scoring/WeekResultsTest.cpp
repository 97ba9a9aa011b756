// SPDX-License-Identifier: MIT
#include "scoring/WeekResults.h"
#include "core/Error.h"
#include "league/Calendar.h"
#include "league/Schedule.h"
#include "owner/LeagueOpen.h"
#include "scoring/ResultsHistory.h"
#include "scoring/Standings.h"
#include "tests/scoring/PointsTestSupport.h"
#include "tests/support/RosterFixtures.h"

#include <gmock/gmock.h>

#include <limits>

namespace quil::test {
namespace {

// Four teams in one conference and division, playing 1999 from week 1; the league date in week 3.
class ResultsTest : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        NewLeague();
        ClearWeekResults();
        resultsHistory() = ResultsHistoryTables{};
        schedule().CurrentSchedule.reset();
        program().CurrentSeason = 1999;
        program().StatsSeason = 1999;
        program().CurrentWeek = 3;
        // The league date falls in week 3, so the roster changes that rosterPlayer dates in week 1
        // are already in force.
        program().LeagueDate = calendar().SeasonWeekDates[1999][3];
        setRosterSeason(1999, 4, 1, 1, dayNumber(1999, 9, 1), dayNumber(1999, 9, 4));
        for (int t = 1; t <= 4; ++t) {
            setFantasyTeam(t, 1, 1);
        }
        fan().setU8(TFanSeason::kFirstWeek, 1);
        setCriteria({1, 2, 0, 0, 0});
        // With 2 a level game stays a tie. With 1 the first team gets it, and with 0 the winner
        // stored in the game does.
        settings().setTieResolution(2);
        settings().setReservesAsBench(false);
    }

    static TFanSeason& fan()
    {
        return league().CurrentFanSeason;
    }
    static void setCriteria(const std::vector<int>& codes)
    {
        // All six places are written, with 0 for the missing ones, so that no code of a longer
        // earlier list stays behind.
        for (std::size_t k = 0; k < 6; ++k) {
            fan().setU8(TFanSeason::kTieBreaks + k, static_cast<std::uint8_t>(k < codes.size() ? codes[k] : 0));
        }
    }
    static TScheduleGame& addGame(int week, int home, int visitor, float s1 = 0, float s2 = 0, int tieWinner = 0)
    {
        ScheduleWeek& w = schedule().CurrentSchedule[week];
        // Games are counted from 1, so the count is raised before it serves as the index. The
        // returned reference points into the schedule, and changes through it alter the stored
        // game.
        ++w.count;
        TScheduleGame& g = w.games[w.count];
        g = TScheduleGame{static_cast<std::int16_t>(home),
                          static_cast<std::int16_t>(visitor),
                          s1,
                          s2,
                          static_cast<std::uint8_t>(tieWinner),
                          0};
        return g;
    }
    static void played(int week)
    {
        // Stores one pro team line, team 1 against team 2 with no points, so that the week holds
        // statistics.
        team(week, 1) = teamWeek(week, 1, 2, 0);
    }
    static TWeekResult& result(int week, int t)
    {
        return weekResults().WeekResults[week][t];
    }
    static const TStandingsTotals& standing(int slot)
    {
        // Slot t holds team t after the standings are accumulated. Once OrderStandings has run,
        // the slot is a rank, and the team has to be read from the record.
        return weekResults().StandingsTotals[slot];
    }
    static std::vector<int> order()
    {
        std::vector<int> teams;
        for (int slot = 1; slot <= fan().teamsInUse(); ++slot) {
            teams.push_back(standing(slot).team);
        }
        return teams;
    }
    // A player drafted to a team with a roster status, and his week points through a manual score.
    static void rosterPlayer(int t, int player, int position, int status, float points, int proTeam = 1)
    {
        setNamedPlayer(player, "PLAYER" + std::to_string(player), position);
        setPlayer(player, position, proTeam);
        assignPlayer(1999, t, player, 1, 1);
        addStarterChange(calendar().SeasonWeekDates[1999][1], t, player, status);
        // A player with 0 points gets no manual score at all, so he has no scoring event in the
        // week. The points are entered for week 3 whatever week a test looks at.
        if (points != 0) {
            addManualScore(1999, 3, player, points);
        }
    }
};

// The standings scenario: two played weeks of stored scores.
class StandingsScenario : public ResultsTest
{
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        addGame(1, 1, 2, 100, 90);
        addGame(1, 3, 4, 80, 80);
        addGame(2, 1, 3, 70, 75);
        addGame(2, 2, 4, 60, 95);
        played(1);
        played(2);
    }
};

TEST_F(StandingsScenario, creditsTheStoredGamesAndOrdersByTheCriteria)
{
    // Computing week 3 builds the standings from the stored games of weeks 1 and 2. Those scores
    // are taken as they stand and not worked out again from rosters.
    ComputeWeekResults(3);
    struct Row
    {
        int wins, losses, ties, points, games;
        float pf, pa, winMargins, lossMargins;
        int winStreak, lossStreak, tieStreak;
    };
    // Team 2 shows the signs: it lost 90 to 100 and 60 to 95, so its losing margins add up to -10
    // - 35 = -45. A win is worth 2 standing points and a tie 1, which gives team 3 its 3 points. A
    // streak counts the latest run, so team 4's tie streak is back at 0 after its win.
    const Row rows[] = {
        {1, 1, 0, 2, 2, 170, 165, 10, -5, 0, 1, 0},
        {0, 2, 0, 0, 2, 150, 195, 0, -45, 0, 2, 0},
        {1, 0, 1, 3, 2, 155, 150, 5, 0, 1, 0, 0},
        {1, 0, 1, 3, 2, 175, 140, 35, 0, 1, 0, 0},
    };
    for (int t = 1; t <= 4; ++t) {
        const TStandingsTotals& s = standing(t);
        const Row& r = rows[t - 1];
        EXPECT_EQ(s.team, t);
        EXPECT_EQ(std::vector<int>({s.wins, s.losses, s.ties, s.standingPoints, s.games}),
                  std::vector<int>({r.wins, r.losses, r.ties, r.points, r.games}))
            << "team " << t;
        EXPECT_EQ(std::vector<float>({s.pointsFor, s.pointsAgainst, s.winningMargins, s.losingMargins}),
                  std::vector<float>({r.pf, r.pa, r.winMargins, r.lossMargins}))
            << "team " << t;
        EXPECT_EQ(std::vector<int>({s.winStreak, s.lossStreak, s.tieStreak}),
                  std::vector<int>({r.winStreak, r.lossStreak, r.tieStreak}))
            << "team " << t;
        EXPECT_EQ(std::vector<int>({s.divisionWins, s.divisionLosses, s.divisionTies, s.divisionGames}),
                  std::vector<int>({r.wins, r.losses, r.ties, r.games}));
        EXPECT_EQ(s.conferencePointsFor, r.pf);
    }
    EXPECT_TRUE(weekResults().ScoresCurrent);
    OrderStandings();
    // Teams 3 and 4 are level on 3 points, and the second criterion puts 4 ahead with 175 points
    // scored against 155.
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 1, 2}));
    OrderStandings();
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 1, 2})) << "a second ordering finds each record by its team";
}

TEST_F(StandingsScenario, resolvesTiesAndHeadToHeadAsTheLeagueSays)
{
    // The first team of the 80 to 80 game now wins it, so team 3 has two wins. The tie adds no
    // margin, and its winning margins stay at the 5 from week 2.
    settings().setTieResolution(1);
    ComputeWeekResults(3);
    EXPECT_EQ(standing(3).wins, 2);
    EXPECT_EQ(standing(3).winningMargins, 5);
    OrderStandings();
    EXPECT_EQ(order(), (std::vector<int>{3, 4, 1, 2}));

    settings().setTieResolution(0);
    // Under resolution 0 the game itself names the winner, and 2 means its second team, here team
    // 4. Teams 1 and 3 then stand at one win each, and team 1 goes ahead with 170 points against
    // 155.
    schedule().CurrentSchedule[1].games[2].tieWinner = 2;
    ComputeWeekResults(3);
    EXPECT_EQ(standing(4).wins, 2);
    OrderStandings();
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 3, 2}));

    settings().setTieResolution(2);
    // Code 7 replaces points scored as the second criterion, so team 4's 175 points no longer put
    // it ahead of team 3. Their one meeting ended 80 to 80.
    setCriteria({1, 7});
    ComputeWeekResults(3);
    OrderStandings();
    EXPECT_EQ(order(), (std::vector<int>{3, 4, 1, 2}));

    setCriteria({1, 2});
    // The new games have no scores and the teams have no players, so week 3 is level for all four
    // and must leave the order as it was.
    addGame(3, 1, 4);
    addGame(3, 2, 3);
    played(3);
    ComputeWeekResults(3);
    OrderStandings();
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(ResultsTest, weighsCategoriesAndTheWinIntoTheGameScore)
{
    TResultSettings& rs = scoringDefinitions().ResultSettings;
    // Team 2 leads category 9 by 150 to 120 and gains its weight of 2, which lifts 48 to 50. The
    // games are now level at 50, so tie mode 2 splits the win weight of 1 and both end at 50.5.
    rs.setCategoryWeight(9, 2);
    rs.setWinWeight(1);
    rs.setTieMode(2);
    rosterPlayer(1, 1101, 3, 1, 50);
    rosterPlayer(2, 1102, 3, 1, 48);
    addEntry(3, 1101, 3, 120, 20);
    addEntry(3, 1102, 3, 150, 25);
    addGame(3, 1, 2);
    played(3);
    ComputeWeekResults(3);
    // The week scores stay at 50 and 48. Category and win weights go into the game score alone,
    // and the standings then see a tie.
    EXPECT_EQ(result(3, 1).weekScore(), 50);
    EXPECT_EQ(result(3, 2).weekScore(), 48);
    const TScheduleGame& g = schedule().CurrentSchedule[3].games[1];
    EXPECT_EQ(g.score1, 50.5f);
    EXPECT_EQ(g.score2, 50.5f);
    EXPECT_EQ(standing(1).ties, 1);
    EXPECT_EQ(standing(2).ties, 1);
}

TEST_F(ResultsTest, awardsAComparisonByTheTieMode)
{
    addGame(1, 1, 2);
    struct Case
    {
        int mode;
        float v1, v2;
        float s1, s2;
    };
    // The weight is 2. On equal values mode 0 gives it to both teams, mode 2 gives each half, and
    // modes 1 and 7 give nothing. A clear winner takes the full 2 even under mode 7.
    for (const Case& c : {Case{0, 5, 5, 2, 2}, Case{1, 5, 5, 0, 0}, Case{2, 5, 5, 1, 1}, Case{7, 5, 5, 0, 0},
                          Case{7, 6, 5, 2, 0}, Case{7, 5, 6, 0, 2}}) {
        scoringDefinitions().ResultSettings.setTieMode(static_cast<std::uint8_t>(c.mode));
        TScheduleGame& g = schedule().CurrentSchedule[1].games[1];
        // AddGameResult adds to the stored scores, so they are set back to 0 before each case.
        g.score1 = g.score2 = 0;
        AddGameResult(1, 1, 2, c.v1, c.v2);
        EXPECT_EQ(g.score1, c.s1) << c.mode;
        EXPECT_EQ(g.score2, c.s2) << c.mode;
    }
}

TEST_F(ResultsTest, scoresGamesWithReductionsBonusesMinimumsAndAverages)
{
    addGame(3, 1, 2);
    addGame(3, 3, 4);
    const auto score = [&](float l1, float d1, float l2, float d2) {
        // Teams 1 and 2 start from empty results on each call. Team 3's result is left alone, so
        // the lineup set for it further down survives.
        result(3, 1) = TWeekResult{};
        result(3, 2) = TWeekResult{};
        result(3, 1).setValue(TWeekResult::Lineup, l1);
        result(3, 1).setValue(TWeekResult::Defense, d1);
        result(3, 2).setValue(TWeekResult::Lineup, l2);
        result(3, 2).setValue(TWeekResult::Defense, d2);
        ScoreWeekGames(3);
        EXPECT_EQ(fan().gameMode(), 0);
        const TScheduleGame& g = schedule().CurrentSchedule[3].games[1];
        return std::pair{g.score1, g.score2};
    };
    settings().setDefenseReducesOpponent(true);
    // A team's own defense leaves its score and is taken off the opponent's as well: 100 - 10 - 6
    // = 84 and 80 - 6 - 10 = 64.
    EXPECT_EQ(score(100, 10, 80, 6), (std::pair{84.0f, 64.0f}));
    settings().setFirstTeamBonus(3);
    // The bonus goes to the first team of the game, which turns 84 into 87 and leaves the other
    // score alone.
    EXPECT_EQ(score(100, 10, 80, 6), (std::pair{87.0f, 64.0f}));
    settings().setDefenseReducesOpponent(false);
    settings().setFirstTeamBonus(0);
    settings().setTeamMinimum(true, 70);
    EXPECT_EQ(score(100, 0, 60, 0), (std::pair{100.0f, 70.0f}));
    // The minimum raises the week score as well as the game score.
    EXPECT_EQ(result(3, 2).weekScore(), 70);
    settings().setTeamMinimum(false, 0);

    // Team 4 scores the league average of the other game scores.
    league().FantasyTeams[4].setU8(TFantasyTeam::kFlag, 1);
    // Team 4 itself is left out of the average: (100 + 90 + 80) / 3 = 90.
    result(3, 3).setValue(TWeekResult::Lineup, 80);
    EXPECT_EQ(score(100, 0, 90, 0), (std::pair{100.0f, 90.0f}));
    EXPECT_EQ(result(3, 4).weekScore(), 90);
    EXPECT_EQ(schedule().CurrentSchedule[3].games[2].score2, 90);
    result(3, 3).setValue(TWeekResult::Lineup, 85);
    score(100, 0, 90, 0);
    EXPECT_EQ(result(3, 4).weekScore(), 92); // 275 / 3 rounded
}

// A league-average team's score rounds the others' scores; one that no whole number holds is clamped.
TEST_F(ResultsTest, clampsAnAverageNoWholeNumberHolds)
{
    addGame(3, 1, 2);
    addGame(3, 3, 4);
    league().FantasyTeams[4].setU8(TFantasyTeam::kFlag, 1);
    const struct
    {
        float score;
        float average;
    } cases[] = {
        {1.04e34f, 9223372036854775807.0f},
        {-1.04e34f, -9223372036854775807.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        result(3, 1) = TWeekResult{};
        result(3, 1).setValue(TWeekResult::Lineup, c.score);
        ScoreWeekGames(3);
        EXPECT_EQ(result(3, 4).weekScore(), c.average) << c.score;
    }
}

TEST_F(ResultsTest, roundsBenchPercentagesUnlessDecimalsAreAllowed)
{
    settings().setBenchPercentage(25);
    result(3, 1).setValue(TWeekResult::Bench, 10);
    ScoreWeekGames(3);
    // No margin is added here, unlike in the weekly player totals: 25 percent of 10 is 2.5 and
    // goes to the even 2, where 2.51 would give 3.
    EXPECT_EQ(result(3, 1).value(TWeekResult::Adjustment), 2); // 2.5 to the even neighbour
    settings().setDecimals(true, 1);
    // The adjustment is set back to 0 so that the first pass leaves nothing behind in the second.
    result(3, 1).setValue(TWeekResult::Adjustment, 0);
    ScoreWeekGames(3);
    EXPECT_EQ(result(3, 1).value(TWeekResult::Adjustment), 2.5f);
}

TEST_F(ResultsTest, givesATeamWithoutDefense999YardsAllowed)
{
    // Player 503 stands for the defense of pro team 3. What it allows is what opponent 4 gained in
    // week 3, 500 + 498 = 998 yards.
    rosterPlayer(2, 503, 10, 1, 0);
    team(3, 3) = teamWeek(3, 3, 4, 10);
    team(3, 4) = teamWeek(3, 4, 3, 7);
    team(3, 4).setYards(TTeamWeekStats::RushingYards, 500);
    team(3, 4).setYards(TTeamWeekStats::PassingYards, 498);
    scoringDefinitions().ResultSettings.setCategoryWeight(42, 1);
    addGame(3, 1, 2);
    ScoreWeekGames(3);
    // Fantasy team 1 has no defense and is given 999, so it loses by a single yard to a defense
    // that allowed 998.
    EXPECT_EQ(weekResults().TeamCategoryTotals[1].at(42), 999);
    EXPECT_EQ(weekResults().TeamCategoryTotals[2].at(42), 998);
    EXPECT_EQ(schedule().CurrentSchedule[3].games[1].score2, 1) << "fewer yards allowed wins the category";
}

TEST_F(ResultsTest, countsPointsOnceAWeekWhenTheLeagueSaysSo)
{
    settings().setOncePerWeekPoints(true);
    addGame(1, 1, 2, 100, 90);
    addGame(1, 1, 3, 100, 80);
    played(1);
    AccumulateStandings(1);
    // Both games count for the record, but the points come from the first one: 100 once instead of
    // 200, and 90 against instead of 170.
    EXPECT_EQ(standing(1).games, 2);
    EXPECT_EQ(standing(1).wins, 2);
    EXPECT_EQ(standing(1).pointsFor, 100);
    EXPECT_EQ(standing(1).pointsAgainst, 90);
}

TEST_F(ResultsTest, creditsWeekScoresInTheOtherGameModes)
{
    addGame(1, 1, 2, 100, 90);
    played(1);
    for (int t = 1; t <= 4; ++t) {
        result(1, t).setValue(TWeekResult::WeekScore, static_cast<float>(10 * t));
    }
    fan().setU8(TFanSeason::kGameMode, 2);
    AccumulateStandings(1);
    // In mode 2 a scheduled team is credited with its game score of 100. Team 3 has no game, so
    // its week score of 30 counts and the week still adds one game.
    EXPECT_EQ(standing(1).pointsFor, 100);
    EXPECT_EQ(standing(3).pointsFor, 30);
    EXPECT_EQ(standing(3).games, 1);
    fan().setU8(TFanSeason::kGameMode, 1);
    AccumulateStandings(1);
    // In mode 1 the schedule is left aside: team 1 gets its week score of 10 and no win for the
    // stored 100 to 90.
    EXPECT_EQ(standing(1).pointsFor, 10);
    EXPECT_EQ(standing(1).wins, 0);
    EXPECT_EQ(standing(4).games, 1);
}

TEST_F(ResultsTest, creditsTopScorersAllPlayAndManualStandings)
{
    const float scores[] = {90, 90, 80, 70};
    for (int t = 1; t <= 4; ++t) {
        result(1, t).setValue(TWeekResult::WeekScore, scores[t - 1]);
    }
    const auto wins = [] {
        std::vector<int> w;
        for (int t = 1; t <= 4; ++t) {
            // Wins and losses are packed into one number, so 10 means one win and 1 means one
            // loss.
            w.push_back(standing(t).wins * 10 + standing(t).losses);
        }
        return w;
    };
    fan().setU8(TFanSeason::kTopScorer, 1);
    fan().setI32(TFanSeason::kTopScorerWinners, 1);
    AccumulateStandings(1);
    // Teams 1 and 2 share the top score, but there is room for one winner, so neither wins. Nobody
    // loses either until the setting for it is switched on.
    EXPECT_EQ(wins(), (std::vector<int>{0, 0, 0, 0}));
    fan().setU8(TFanSeason::kOthersLose, 1);
    AccumulateStandings(1);
    EXPECT_EQ(wins(), (std::vector<int>{1, 1, 1, 1}));
    fan().setI32(TFanSeason::kTopScorerWinners, 2);
    AccumulateStandings(1);
    // With two places the tied pair fits, so both win and the other two lose.
    EXPECT_EQ(wins(), (std::vector<int>{10, 10, 1, 1}));
    EXPECT_EQ(standing(1).games, 1);

    fan().setU8(TFanSeason::kTopScorer, 0);
    fan().setU8(TFanSeason::kAllPlay, 1);
    setRosterSeason(1999, 3, 1, 1, dayNumber(1999, 9, 1), dayNumber(1999, 9, 4));
    // The first week and the all-play setting are written again after setRosterSeason, so the test
    // does not depend on what that call keeps.
    fan().setU8(TFanSeason::kFirstWeek, 1);
    fan().setU8(TFanSeason::kAllPlay, 1);
    result(1, 1).setValue(TWeekResult::WeekScore, 90);
    result(1, 2).setValue(TWeekResult::WeekScore, 80);
    result(1, 3).setValue(TWeekResult::WeekScore, 80);
    AccumulateStandings(1);
    // Each team meets the two others: 90 beats 80 twice. Team 2 loses once and ties once, which
    // gives it 1 standing point, yet the week counts as one game.
    EXPECT_EQ(std::vector<int>({standing(1).wins, standing(1).losses, standing(1).ties}), std::vector<int>({2, 0, 0}));
    EXPECT_EQ(std::vector<int>({standing(2).wins, standing(2).losses, standing(2).ties}), std::vector<int>({0, 1, 1}));
    EXPECT_EQ(standing(2).standingPoints, 1);
    EXPECT_EQ(standing(2).divisionTies, 1);
    EXPECT_EQ(standing(3).games, 1);

    fan().setU8(TFanSeason::kAllPlay, 0);
    TManualStanding& m = resultsHistory().ManualStandings[1];
    m.setI16(TManualStanding::kSeason, 1999);
    m.setU8(TManualStanding::kWeek, 1);
    m.setI16(TManualStanding::kTeam, 2);
    m.setCount(TManualStanding::Wins, 1);
    m.setCount(TManualStanding::ConferenceTies, 2);
    // The entry is read only once the header's count includes it.
    league().LeagueHead.setCount(TLeagueHeader::kManualStandingCount, 1);
    AccumulateStandings(1);
    EXPECT_EQ(standing(2).wins, 1);
    EXPECT_EQ(standing(2).conferenceTies, 2);
    // Manual counts are added field by field. The win brings no standing points and no game, so an
    // entry has to carry those itself if they are wanted.
    EXPECT_EQ(standing(2).standingPoints, 0);
    EXPECT_EQ(standing(2).games, 0);
}

TEST_F(ResultsTest, sortsTheSheetAndChoosesTheBestLineup)
{
    ASSERT_EQ(ProTeamByeWeek(3, 1999), 3);
    // All position limits are cleared first, so the ones set below are the only positions that can
    // fill a place in the best lineup.
    for (int pos = 0; pos <= 25; ++pos) {
        fan().setPositionSetting(pos, PositionSetting::StartersMin, 0);
        fan().setPositionSetting(pos, PositionSetting::StartersMax, 0);
        fan().setPositionSetting(pos, PositionSetting::CountsAs, 0);
    }
    fan().setPositionSetting(3, PositionSetting::StartersMin, 1); // one RB at least
    fan().setPositionSetting(3, PositionSetting::StartersMax, 2); // two at most
    fan().setPositionSetting(14, PositionSetting::CountsAs, 3);   // a fullback counts as a running back
    fan().setPositionSetting(2, PositionSetting::StartersMin, 1);
    fan().setPositionSetting(2, PositionSetting::StartersMax, 1);
    fan().setU8(TFanSeason::kMaxStarters, 3);
    rosterPlayer(1, 1101, 2, 1, 10);   // QB starter
    rosterPlayer(1, 1102, 3, 0, 10);   // RB bench, equal points
    rosterPlayer(1, 1103, 14, 0, 12);  // FB bench
    rosterPlayer(1, 1104, 3, 0, 0, 3); // RB without points on his bye
    rosterPlayer(1, 1105, 4, 0, 0);    // WR without points
    rosterPlayer(1, 1106, 3, 2, 4);    // RB backup
    ComputeWeekResults(3);
    // The sheet is sorted by points from high to low. A starter goes ahead of an equal bench
    // player, and a player on his bye goes behind others without points.
    const TLineupPoints& sheet = weekResults().LineupPoints[1];
    ASSERT_EQ(sheet.count, 6);
    std::vector<float> points;
    std::vector<int> flags;
    std::vector<int> positions;
    for (int i = 1; i <= 6; ++i) {
        points.push_back(sheet.entry(i).points);
        flags.push_back(sheet.entry(i).flags);
        positions.push_back(sheet.entry(i).position);
    }
    EXPECT_EQ(points, (std::vector<float>{12, 10, 10, 4, 0, 0}));
    // The flags add up: 1 marks a starter and 2 a member of the best lineup, so the quarterback
    // has 3. The fullback with 12 and the back with 10 fill the two running back places, and the
    // back with 4 is left out.
    EXPECT_EQ(flags, (std::vector<int>{2, 3, 2, 0, 0, 0})); // the starting QB ahead of the equal RB
    // The fullback appears under position 3, the one he counts as, and uses up one of its two
    // places.
    EXPECT_EQ(positions, (std::vector<int>{3, 2, 3, 3, 4, 3}));
    // Sheet slots count from 1 and the roster array from 0.
    EXPECT_EQ(rosterState().Rosters[1].slots[sheet.entry(6).slot - 1].player, 1104) << "the bye player ends the sheet";
    const TWeekResult& r = result(3, 1);
    EXPECT_EQ(r.value(TWeekResult::Lineup), 10);
    EXPECT_EQ(r.value(TWeekResult::Bench), 22);
    EXPECT_EQ(r.value(TWeekResult::Reserve), 4);
    // The best lineup is 12 + 10 + 10 = 32 with three starters. The real lineup is the
    // quarterback's 10, the bench has 12 + 10 = 22, and the backup's 4 is kept apart as reserve.
    EXPECT_EQ(r.value(TWeekResult::BestLineup), 32);
    EXPECT_EQ(r.value(TWeekResult::Offense), 10);

    settings().setReservesAsBench(true);
    settings().setBestLineup(true);
    ComputeWeekResults(3);
    // The backup's 4 now joins the bench, 22 + 4 = 26, and the best lineup's 32 takes the place of
    // the lineup actually set.
    EXPECT_EQ(result(3, 1).value(TWeekResult::Bench), 26);
    EXPECT_EQ(result(3, 1).value(TWeekResult::Lineup), 32);
}

TEST_F(ResultsTest, checksEveryRangeBeforeChangingAnything)
{
    addGame(1, 1, 2, 100, 90);
    played(1);
    ComputeWeekResults(3);
    // The raw bytes of all 22 weeks and 64 teams are taken, so a change in any field of any record
    // shows.
    const auto snapshot = [] {
        std::vector<std::byte> bytes;
        for (int w = 1; w <= 22; ++w) {
            for (int t = 1; t <= 64; ++t) {
                const ByteView b = weekResults().WeekResults[w][t].bytes();
                bytes.insert(bytes.end(), b.begin(), b.end());
            }
        }
        return bytes;
    };
    // This value could not come from a new computation of week 3, so if the results were cleared
    // before the checks, the comparison below would fail.
    result(3, 1).setValue(TWeekResult::WeekScore, 5);
    const auto before = snapshot();
    const TStandingsTotals standingBefore = standing(1);
    // A successful run sets this flag to true, so it is lowered first to show that a refused run
    // leaves it alone.
    weekResults().ScoresCurrent = false;

    EXPECT_THROW(ComputeWeekResults(0), RangeError);
    EXPECT_THROW(ComputeWeekResults(23), RangeError);
    // Team numbers end at 64. The bad game is in week 1, so the check has to cover the weeks
    // before the requested one too.
    addGame(1, 65, 1);
    EXPECT_THROW(ComputeWeekResults(3), RangeError);
    // Lowering the count takes the bad game out again, so the next failure can come only from the
    // manual standing.
    schedule().CurrentSchedule[1].count = 1;
    TManualStanding& m = resultsHistory().ManualStandings[1];
    m.setI16(TManualStanding::kSeason, 1999);
    m.setU8(TManualStanding::kWeek, 2);
    m.setI16(TManualStanding::kTeam, 70);
    league().LeagueHead.setCount(TLeagueHeader::kManualStandingCount, 1);
    EXPECT_THROW(ComputeWeekResults(3), RangeError);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(standing(1), standingBefore);
    EXPECT_FALSE(weekResults().ScoresCurrent);
    EXPECT_EQ(schedule().CurrentSchedule[1].games[1].score1, 100);
}

TEST_F(ResultsTest, treatsCloseScoresAsTiesWithinTheTolerance)
{
    addGame(1, 1, 2, 100.03f, 100.0f);
    played(1);
    AccumulateStandings(1);
    // Without decimals a lead of 0.03 is a win. With one decimal allowed it falls within the
    // tolerance, and the same stored scores count as a tie.
    EXPECT_EQ(standing(1).wins, 1);
    settings().setDecimals(true, 1);
    AccumulateStandings(1);
    EXPECT_EQ(standing(1).ties, 1);
}

} // namespace
} // namespace quil::test
