// SPDX-License-Identifier: MIT
#include "scoring/WeekResults.h"

#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/Standings.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <string>

namespace quil {
namespace {

// Computes one fantasy week from player points through to the standings. ComputeWeekResults checks
// the week and team numbers in advance, then runs fixed stages that hand data on through shared
// state: player points, team lineups, game scores, standings. Later stages build on what earlier
// ones left there, so their order must stay.
void requireTeam(int team, const char* what)
{
    if (team < 1 || team > kResultTeams) {
        throw RangeError(std::string(what) + " names team " + std::to_string(team) + ", outside 1..64");
    }
}

// Every index the computation will use, checked before anything changes.
void checkWeekResultsRanges(int week)
{
    if (week < 1 || week > kResultWeeks) {
        throw RangeError("week " + std::to_string(week) + " outside 1..22");
    }
    const int first = league().CurrentFanSeason.firstWeek();
    if (first < 1) {
        throw RangeError("the fantasy season's first week is 0");
    }
    // A week before the season's first is checked by itself: first week 3 and week 1 give only
    // week 1, while first week 1 and week 5 give weeks 1 to 5.
    for (int w = std::min(first, week); w <= week; ++w) {
        const ScheduleWeek& games = schedule().CurrentSchedule[w];
        for (int g = 1; g <= std::clamp(games.count, 0, kGamesPerWeek); ++g) {
            const TScheduleGame& game = games.games[g];
            if (game.first != 0) {
                requireTeam(game.first, "a game of the schedule");
            }
            if (game.second != 0) {
                requireTeam(game.second, "a game of the schedule");
            }
        }
    }
    const ResultsHistoryTables& h = resultsHistory();
    for (int n = 1; n <= manualStandingCount(); ++n) {
        const TManualStanding& m = h.ManualStandings[n];
        if (m.season() == program().CurrentSeason && m.week() >= first && m.week() <= week) {
            requireTeam(m.team(), "a manual standing");
        }
    }
}

} // namespace

void ClearWeekResults()
{
    for (auto& week : weekResults().WeekResults) {
        week.reset();
    }
}

// Half a unit of the last decimal in use, such as 0.005 for two decimals; 0 for whole-number
// scoring and other settings.
double ResultTolerance()
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    if (!s.decimalsAllowed()) {
        return 0;
    }
    switch (s.decimals()) {
    case 1:
        return 0.05;
    case 2:
        return 0.005;
    case 3:
        return 0.0005;
    default:
        return 0;
    }
}

void ComputeWeekResults(int week)
{
    checkWeekResultsRanges(week);
    WeekResultsState& state = weekResults();
    state.WeekResults[week].reset();
    state.ScoresCurrent = true;
    // Forced, so that the points are scored anew even when the week is marked as computed.
    ComputeWeekPoints(program().StatsSeason, week, true);
    const int teams = league().CurrentFanSeason.teamsInUse();
    for (int t = 1; t <= teams; ++t) {
        BuildTeamWeekLineup(t, week);
    }
    ScoreWeekGames(week);
    AccumulateStandings(week);
}

} // namespace quil
