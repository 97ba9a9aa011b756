// SPDX-License-Identifier: MIT
#include "scoring/Standings.h"

#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace quil {
namespace {

// Builds the standings in two passes over the shared StandingsTotals table. Accumulation clears
// the table and refills it from game scores, week scores, bonus options and manual entries, with
// the slot number equal to the team number. Ordering then ranks the teams by up to five criteria
// and rewrites the slots, after which a slot number is a rank. The game and week scores must
// therefore be stored before accumulation, and accumulation must come before ordering. Code that
// runs after ordering has to find a team through its team field.
constexpr int kCriteria = 5;

bool sameConference(int a, int b)
{
    return league().FantasyTeams[a].conference() == league().FantasyTeams[b].conference();
}

// Division numbers are compared only within one conference, so division 1 of one conference and
// division 1 of another count as different divisions.
bool sameDivision(int a, int b)
{
    return sameConference(a, b) && league().FantasyTeams[a].division() == league().FantasyTeams[b].division();
}

// One pro team with a nonzero opponent-or-bye entry is enough to make the week count. A week in
// which that entry is zero for all teams has no statistics yet, and accumulation skips its games
// and week scores.
bool weekPlayed(int week)
{
    for (int t = 1; t <= kProTeams; ++t) {
        if (TeamWeekStats(week, t).opponentOrBye() != 0) {
            return true;
        }
    }
    return false;
}

// A win is worth 2 standing points and a tie 1. Each result clears the other two streaks, so at
// most one streak is nonzero, and the streaks are right only if games arrive in playing order.
void win(TStandingsTotals& t)
{
    ++t.wins;
    ++t.winStreak;
    t.lossStreak = 0;
    t.tieStreak = 0;
    t.standingPoints += 2;
}

void lose(TStandingsTotals& t)
{
    ++t.losses;
    ++t.lossStreak;
    t.winStreak = 0;
    t.tieStreak = 0;
}

void tie(TStandingsTotals& t)
{
    ++t.ties;
    ++t.standingPoints;
    ++t.tieStreak;
    t.winStreak = 0;
    t.lossStreak = 0;
}

// Books one scheduled game for both teams. Both team numbers index the totals directly, so the
// caller must drop games with an empty side first. The gamesThisWeek array has to be shared by the
// games of one week and start at zero for the next.
void countGame(const TScheduleGame& game, double tolerance, std::array<int, kResultTeams + 1>& gamesThisWeek)
{
    FixedTable<TStandingsTotals, 1, kResultTeams>& totals = weekResults().StandingsTotals;
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const int h = game.first;
    const int v = game.second;
    TStandingsTotals& home = totals[h];
    TStandingsTotals& visitor = totals[v];
    const float s1 = game.score1;
    const float s2 = game.score2;

    const auto play = [&](TStandingsTotals& t, int team, float own, float opponent) {
        // The count goes up before the once-per-week test, so a team's first game sees 1 and adds
        // its points, while the second sees 2 and adds none. The game itself is counted either
        // way.
        ++gamesThisWeek[static_cast<std::size_t>(team)];
        ++t.games;
        // With points counted once a week, a team's second game of the week adds no points.
        if (!(s.oncePerWeekPoints() && gamesThisWeek[static_cast<std::size_t>(team)] > 1)) {
            t.pointsFor += own;
            t.pointsAgainst += opponent;
        }
    };
    play(home, h, s1, s2);
    play(visitor, v, s2, s1);
    const bool conference = sameConference(h, v);
    const bool division = sameDivision(h, v);
    for (auto [t, own, opponent] : {std::tuple{&home, s1, s2}, std::tuple{&visitor, s2, s1}}) {
        if (conference) {
            ++t->conferenceGames;
            t->conferencePointsFor += own;
            t->conferencePointsAgainst += opponent;
        }
        if (division) {
            ++t->divisionGames;
            t->divisionPointsFor += own;
            t->divisionPointsAgainst += opponent;
        }
    }

    // The difference is taken in double and the limit is inclusive. With a tolerance of 0.5,
    // scores of 100 and 100.5 are a tie, while 100 and 101 are not.
    const bool isTie = std::fabs(static_cast<double>(s1) - s2) <= tolerance;
    int winner = 0; // 1 home, 2 visitor
    if (isTie) {
        // Resolution 0 takes the winner stored with the game, if it is 1 or 2, and resolution 1
        // gives the game to the home team. Otherwise winner stays 0 and the game is booked as a
        // tie for both teams.
        switch (s.tieResolution()) {
        case 0:
            winner = game.tieWinner == 1 || game.tieWinner == 2 ? game.tieWinner : 0;
            break;
        case 1:
            winner = 1;
            break;
        default:
            break;
        }
        if (winner == 0) {
            for (TStandingsTotals* t : {&home, &visitor}) {
                tie(*t);
                if (conference) {
                    ++t->conferenceTies;
                    ++t->conferenceStandingPoints;
                }
                if (division) {
                    ++t->divisionTies;
                    ++t->divisionStandingPoints;
                }
            }
            return;
        }
    } else {
        // Ties are already excluded here, so a difference that is not above the tolerance must lie
        // below its negative, which means the visitor won.
        winner = static_cast<double>(s1) - s2 > tolerance ? 1 : 2;
    }
    TStandingsTotals& w = winner == 1 ? home : visitor;
    TStandingsTotals& l = winner == 1 ? visitor : home;
    win(w);
    lose(l);
    if (conference) {
        ++w.conferenceWins;
        w.conferenceStandingPoints += 2;
        ++l.conferenceLosses;
    }
    if (division) {
        ++w.divisionWins;
        w.divisionStandingPoints += 2;
        ++l.divisionLosses;
    }
    // A tie that was awarded to one side counts as a win and a loss but adds no margin. For a 100
    // to 80 game the winner's margin grows by 20 and the loser's by -20, so losing margins add up
    // to a negative number.
    if (!isTie) {
        const float ws = winner == 1 ? s1 : s2;
        const float ls = winner == 1 ? s2 : s1;
        w.winningMargins += ws - ls;
        l.losingMargins += ls - ws;
    }
}

// Compares each team's week score with that of every other team, as if all had met. With scores
// 90, 80 and 80 the first team gets two wins and 4 standing points, and each of the others gets
// one loss, one tie and 1 point. The whole week adds only one to games, and the streaks are left
// alone.
void allPlay(int week, int teams)
{
    WeekResultsState& state = weekResults();
    // Each team's conference and division, read once for the teams x teams comparisons.
    std::array<std::pair<int, int>, kResultTeams + 1> group{};
    for (int t = 1; t <= teams; ++t) {
        group[static_cast<std::size_t>(t)] = {league().FantasyTeams[t].conference(),
                                              league().FantasyTeams[t].division()};
    }
    for (int t = 1; t <= teams; ++t) {
        TStandingsTotals& r = state.StandingsTotals[t];
        ++r.games;
        const float own = state.WeekResults[week][t].weekScore();
        for (int u = 1; u <= teams; ++u) {
            if (u == t) {
                continue;
            }
            const float other = state.WeekResults[week][u].weekScore();
            const auto [ownConference, ownDivision] = group[static_cast<std::size_t>(t)];
            const auto [otherConference, otherDivision] = group[static_cast<std::size_t>(u)];
            // The division test includes the conference test, the same rule as sameDivision, but
            // works on the values read in advance.
            const bool conference = ownConference == otherConference;
            const bool division = conference && ownDivision == otherDivision;
            if (own > other) {
                ++r.wins;
                r.standingPoints += 2;
                r.conferenceWins += conference ? 1 : 0;
                r.conferenceStandingPoints += conference ? 2 : 0;
                r.divisionWins += division ? 1 : 0;
                r.divisionStandingPoints += division ? 2 : 0;
            } else if (own < other) {
                ++r.losses;
                r.conferenceLosses += conference ? 1 : 0;
                r.divisionLosses += division ? 1 : 0;
            } else {
                ++r.ties;
                ++r.standingPoints;
                r.conferenceTies += conference ? 1 : 0;
                r.conferenceStandingPoints += conference ? 1 : 0;
                r.divisionTies += division ? 1 : 0;
                r.divisionStandingPoints += division ? 1 : 0;
            }
        }
    }
}

// A team wins when fewer than `winners` other teams scored at least as much, so equal scores push
// each other down. With scores 90, 90 and 80, one winning place gives no winner, since each leader
// has one rival at its level; two places give both leaders a win. The remaining teams get a loss
// only when othersLose is set, but the week counts as a game for all.
void topScorer(int week, int teams, int winners, bool othersLose)
{
    WeekResultsState& state = weekResults();
    for (int t = 1; t <= teams; ++t) {
        TStandingsTotals& r = state.StandingsTotals[t];
        ++r.games;
        const float own = state.WeekResults[week][t].weekScore();
        int atLeast = 0;
        for (int u = 1; u <= teams; ++u) {
            atLeast += u != t && state.WeekResults[week][u].weekScore() >= own ? 1 : 0;
        }
        if (atLeast < winners) {
            ++r.wins;
            r.standingPoints += 2;
        } else if (othersLose) {
            ++r.losses;
        }
    }
}

// Adds the manual entries of the current season for one week. The entry's team is used as the
// slot, so this must run while slot and team number still agree. Only win, loss and tie counts
// change; games, standing points and streaks keep their values.
void addManualStandings(int week)
{
    const ResultsHistoryTables& h = resultsHistory();
    FixedTable<TStandingsTotals, 1, kResultTeams>& totals = weekResults().StandingsTotals;
    const int count = manualStandingCount();
    const int season = program().CurrentSeason;
    for (int n = 1; n <= count; ++n) {
        const TManualStanding& m = h.ManualStandings[n];
        if (m.season() != season || m.week() != week) {
            continue;
        }
        using C = TManualStanding;
        TStandingsTotals& t = totals[m.team()];
        t.wins += m.count(C::Wins);
        t.losses += m.count(C::Losses);
        t.ties += m.count(C::Ties);
        t.divisionWins += m.count(C::DivisionWins);
        t.divisionLosses += m.count(C::DivisionLosses);
        t.divisionTies += m.count(C::DivisionTies);
        t.conferenceWins += m.count(C::ConferenceWins);
        t.conferenceLosses += m.count(C::ConferenceLosses);
        t.conferenceTies += m.count(C::ConferenceTies);
    }
}

// The values are in criterion order, and std::array compares them lexicographically, so a later
// criterion matters only when all earlier ones are equal. A value that is not set stays 0.
struct Ranked
{
    int team = 0;
    std::array<double, kCriteria> values{};
};

// Head-to-head values of criterion k among a set of teams: their games against each other from the first
// fantasy week to the current week.
void scoreHeadToHead(int k, int code, const std::vector<int>& set, std::vector<Ranked>& list)
{
    const auto inSet = [&set](int team) { return std::find(set.begin(), set.end(), team) != set.end(); };
    std::array<int, kResultTeams + 1> games{};
    std::array<int, kResultTeams + 1> standingPoints{};
    std::array<double, kResultTeams + 1> points{};
    // The first week is raised to at least 1 and the last is held to kResultWeeks. If the range is
    // empty, no games are found and the list keeps its values.
    const int first = std::max<int>(1, league().CurrentFanSeason.firstWeek());
    const int last = std::min<int>(program().CurrentWeek, kResultWeeks);
    for (int w = first; w <= last; ++w) {
        const ScheduleWeek& week = schedule().CurrentSchedule[w];
        for (int g = 1; g <= std::clamp(week.count, 0, kGamesPerWeek); ++g) {
            const TScheduleGame& game = week.games[g];
            // Both sides must belong to the set, so games against outsiders do not count. This
            // also drops games with an empty side, because the set holds team numbers from 1 up.
            if (!inSet(game.first) || !inSet(game.second)) {
                continue;
            }
            const auto h = static_cast<std::size_t>(game.first);
            const auto v = static_cast<std::size_t>(game.second);
            ++games[h];
            ++games[v];
            points[h] += game.score1;
            points[v] += game.score2;
            if (game.score1 > game.score2) {
                standingPoints[h] += 2;
            } else if (game.score1 < game.score2) {
                standingPoints[v] += 2;
            } else {
                ++standingPoints[h];
                ++standingPoints[v];
            }
        }
    }
    // Only members of the set that have met another member get a value; the others keep what they
    // had. Code 7 is an average per game, so two wins and a tie give 5 / 3, about 1.67, while code
    // 8 is the plain sum of points.
    for (Ranked& r : list) {
        const auto t = static_cast<std::size_t>(r.team);
        if (inSet(r.team) && games[t] > 0) {
            r.values[static_cast<std::size_t>(k - 1)] =
                code == 7 ? static_cast<double>(standingPoints[t]) / games[t] : points[t];
        }
    }
}

// A team without games gets 0 instead of a division by zero, which ranks it level with a team that
// has earned no standing points.
double ratio(double num, int den)
{
    return den > 0 ? num / den : 0;
}

} // namespace

void AccumulateStandings(int week)
{
    WeekResultsState& state = weekResults();
    const TFanSeason& fan = league().CurrentFanSeason;
    const int teams = fan.teamsInUse();
    const int mode = fan.gameMode();
    const double tolerance = ResultTolerance();

    // The reset also undoes any earlier ordering. The team numbers must be written again straight
    // away, because OrderStandings finds each record by that field.
    state.StandingsTotals.reset();
    for (int t = 1; t <= kResultTeams; ++t) {
        state.StandingsTotals[t].team = static_cast<std::int16_t>(t);
    }
    // Weeks are taken in ascending order so that the win, loss and tie streaks end with the latest
    // game.
    for (int w = fan.firstWeek(); w <= week; ++w) {
        if (!weekPlayed(w)) {
            continue;
        }
        std::array<int, kResultTeams + 1> gamesThisWeek{};
        if (mode == 0 || mode == 2) {
            const ScheduleWeek& games = schedule().CurrentSchedule[w];
            for (int g = 1; g <= std::clamp(games.count, 0, kGamesPerWeek); ++g) {
                const TScheduleGame& game = games.games[g];
                if (game.first != 0 && game.second != 0) {
                    countGame(game, tolerance, gamesThisWeek);
                }
            }
        }
        // Mode 0 uses scheduled games only and mode 1 week scores only. Mode 2 uses both: a team
        // that had no game in the week still gets its week score and one game, which is why the
        // games are booked first.
        if (mode == 1 || mode == 2) {
            for (int t = 1; t <= teams; ++t) {
                if (mode == 1 || gamesThisWeek[static_cast<std::size_t>(t)] == 0) {
                    TStandingsTotals& r = state.StandingsTotals[t];
                    r.pointsFor += state.WeekResults[w][t].weekScore();
                    ++r.games;
                }
            }
        }
    }
    for (int w = fan.firstWeek(); w <= week; ++w) {
        if (fan.topScorer() && fan.topScorerWinners() > 0) {
            topScorer(w, teams, fan.topScorerWinners(), fan.othersLose());
        }
        if (fan.allPlay()) {
            allPlay(w, teams);
        }
        // This loop does not ask weekPlayed, so a manual entry counts even for a week without
        // statistics.
        addManualStandings(w);
    }
}

// Works on copies of the records, because the final loop overwrites the slots it would otherwise
// still have to read. Records are looked up by team number, so calling this again on an ordered
// table is possible.
void OrderStandings()
{
    WeekResultsState& state = weekResults();
    const TFanSeason& fan = league().CurrentFanSeason;
    const int teams = fan.teamsInUse();

    // Each team's record, found by its team field.
    std::array<TStandingsTotals, kResultTeams + 1> byTeam{};
    for (int slot = 1; slot <= kResultTeams; ++slot) {
        const TStandingsTotals& r = state.StandingsTotals[slot];
        if (r.team >= 1 && r.team <= kResultTeams) {
            byTeam[static_cast<std::size_t>(r.team)] = r;
        }
    }

    std::vector<Ranked> list(static_cast<std::size_t>(teams));
    for (int t = 1; t <= teams; ++t) {
        list[static_cast<std::size_t>(t - 1)].team = t;
    }
    // Criteria are filled in one at a time for all teams, since the head-to-head codes depend on
    // the values of the earlier ones. A code outside 1..8 leaves 0 for every team and so decides
    // nothing.
    for (int k = 1; k <= kCriteria; ++k) {
        const int code = fan.tieBreak(k);
        for (int i = 0; i < teams; ++i) {
            Ranked& r = list[static_cast<std::size_t>(i)];
            const TStandingsTotals& s = byTeam[static_cast<std::size_t>(r.team)];
            double& value = r.values[static_cast<std::size_t>(k - 1)];
            switch (code) {
            case 1:
                value = ratio(s.standingPoints, s.games);
                break;
            case 2:
                value = s.pointsFor;
                break;
            case 3:
                value = ratio(s.conferenceStandingPoints, s.conferenceGames);
                break;
            case 4:
                value = ratio(s.divisionStandingPoints, s.divisionGames);
                break;
            case 5:
                value = s.conferencePointsFor;
                break;
            case 6:
                value = s.divisionPointsFor;
                break;
            case 7:
            case 8: {
                // Adds up the values before criterion k, and teams with equal sums count as level.
                // For k = 1 the sum is 0 for all, so the whole division is compared.
                const auto earlier = [k](const Ranked& x) {
                    double sum = 0;
                    for (int e = 1; e < k; ++e) {
                        sum += x.values[static_cast<std::size_t>(e - 1)];
                    }
                    return sum;
                };
                std::vector<int> set;
                for (const Ranked& other : list) {
                    if (other.team != r.team && sameDivision(other.team, r.team) && earlier(other) == earlier(r)) {
                        set.push_back(other.team);
                    }
                }
                // A team with no level rival in its division keeps 0. Otherwise the call fills in
                // the whole set, and later members repeat it with the same result: it writes only
                // criterion k, while the sums read only those before it.
                if (!set.empty()) {
                    set.push_back(r.team);
                    scoreHeadToHead(k, code, set, list);
                }
                break;
            }
            default:
                break;
            }
        }
    }

    for (int i = 0; i + 1 < teams; ++i) {
        for (int j = i + 1; j < teams; ++j) {
            const auto& a = list[static_cast<std::size_t>(i)].values;
            const auto& b = list[static_cast<std::size_t>(j)].values;
            // The larger array moves forward, giving descending order. Values {2, 100} rank ahead
            // of {1.5, 900}, and {1.5, 900} ahead of {1.5, 870}.
            if (b > a) {
                std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
            }
        }
    }
    // Only the slots of teams in use are rewritten; higher slots keep their contents.
    for (int i = 0; i < teams; ++i) {
        state.StandingsTotals[i + 1] = byTeam[static_cast<std::size_t>(list[static_cast<std::size_t>(i)].team)];
    }
}

} // namespace quil
