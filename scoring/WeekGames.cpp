// SPDX-License-Identifier: MIT
// The week's team scores and the scores of its fantasy games.
#include "core/Rounding.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Schedule.h"
#include "scoring/ManualScores.h"
#include "scoring/PointsEngine.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <vector>

namespace quil {
namespace {

// Team categories the program fills.
enum TeamCategory : int {
    PassingYards = 1,
    PassAttempts = 3,
    PassCompletions = 4,
    InterceptionsThrown = 6,
    RushingYards = 9,
    Rushes = 11,
    ReceivingYards = 13,
    Receptions = 15,
    TotalYards = 16,
    OpponentPoints = 41,
    OpponentYards = 42,
    OpponentInterceptions = 45,
};
// Stands in for 0 yards allowed. In that category fewer yards win, so a 0 left in place would beat
// a team that faced real yardage.
constexpr float kNoYardsAllowed = 999;
// Defence units are numbered 500 plus the pro team, so unit 512 reads the statistics of team 12.
constexpr int kFirstDefenseUnit = 501;
constexpr int kLastDefenseUnit = 531;

// A side of 0 is an empty place. Games with one are skipped, which keeps 0 from being used as a
// team number in the result tables.
bool isGame(const TScheduleGame& g)
{
    return g.first != 0 && g.second != 0;
}

// The week's entries of each player, taken once: `head` and `next` chain the entry indexes.
struct EntriesByPlayer
{
    // The first entry of each player, indexed from kFirstScoredPlayer; -1 when he has none.
    std::vector<int> head;
    // For each entry, the same player's next entry, or -1 at the end of his chain.
    std::vector<int> next;

    explicit EntriesByPlayer(std::span<const TIndStatEntry> entries)
        : head(kLastScoredPlayer - kFirstScoredPlayer + 1, -1), next(entries.size(), -1)
    {
        // Going backwards and inserting at the head leaves each chain in entry order. If entries 2
        // and 7 are one player's, 7 becomes the head first, then 2 points to 7 and takes its
        // place, so a walk gives 2, 7.
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
            const int p = entries[static_cast<std::size_t>(i)].player;
            if (p >= kFirstScoredPlayer && p <= kLastScoredPlayer) {
                next[static_cast<std::size_t>(i)] = head[static_cast<std::size_t>(p - kFirstScoredPlayer)];
                head[static_cast<std::size_t>(p - kFirstScoredPlayer)] = i;
            }
        }
    }
    // Gives -1 for a player outside the scored range too, so a caller's walk simply ends at once.
    int first(int player) const
    {
        return player >= kFirstScoredPlayer && player <= kLastScoredPlayer
                   ? head[static_cast<std::size_t>(player - kFirstScoredPlayer)]
                   : -1;
    }
};

// With decimals switched off the value becomes a whole number, for example 12.7 becomes 13.
float roundedUnlessDecimals(double value, const TScoringSettings& s)
{
    return static_cast<float>(s.decimalsAllowed() ? value : static_cast<double>(roundHalfEven(value)));
}

// Adds one starter's entries to his fantasy team's totals, and for a defence unit also what its
// opponent did. It only adds, so the totals must be reset before the first starter of a team.
void addStarterTotals(TTeamCategoryTotals& totals, int player, std::span<const TIndStatEntry> entries,
                      const EntriesByPlayer& index, int week)
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const int position = players().PlayerData[player].position();
    const auto totalYards = [&](TScoringSettings::YardageComponent c, int yards) {
        // Yards reach the combined total only where the settings count that kind for the position;
        // the separate passing, rushing and receiving categories take them regardless.
        if (position >= 2 && position <= 8 && s.yardageComponent(position, c)) {
            totals.at(TotalYards) += static_cast<float>(yards);
        }
    };
    for (int i = index.first(player); i >= 0; i = index.next[static_cast<std::size_t>(i)]) {
        const TIndStatEntry& e = entries[static_cast<std::size_t>(i)];
        switch (static_cast<StatKind>(e.kind)) {
        case StatKind::Passing:
            totals.at(PassingYards) += e.value;
            totals.at(PassAttempts) += e.a;
            totals.at(PassCompletions) += e.b;
            totals.at(InterceptionsThrown) += e.c;
            totalYards(TScoringSettings::Passing, e.value);
            break;
        case StatKind::Rushing:
            totals.at(RushingYards) += e.value;
            totals.at(Rushes) += e.a;
            totalYards(TScoringSettings::Rushing, e.value);
            break;
        case StatKind::Receiving:
            totals.at(ReceivingYards) += e.value;
            totals.at(Receptions) += e.a;
            totalYards(TScoringSettings::Receiving, e.value);
            break;
        default:
            break;
        }
    }
    if (player >= kFirstDefenseUnit && player <= kLastDefenseUnit) {
        const TTeamWeekStats& own = TeamWeekStats(week, player - 500);
        // On a bye nothing is added, so the yards allowed stay 0 until ScoreWeekGames replaces
        // them.
        const int opponent = own.opponentOrBye();
        if (opponent != 0) {
            const TTeamWeekStats& o = TeamWeekStats(week, opponent);
            totals.at(OpponentPoints) += o.field(TTeamWeekStats::PointsScored);
            // Yards allowed are the opponent's rushing plus passing yards: 120 and 210 give 330.
            totals.at(OpponentYards) += o.yards(TTeamWeekStats::RushingYards) + o.yards(TTeamWeekStats::PassingYards);
            totals.at(OpponentInterceptions) += o.field(TTeamWeekStats::InterceptionsThrown);
        }
    }
}

} // namespace

// Tests each value by itself rather than a sum, so a 5 and a -5 still count as points.
bool TWeekResult::hasPoints() const
{
    for (const Value v : kValues) {
        if (value(v) != 0) {
            return true;
        }
    }
    return false;
}

float& TTeamCategoryTotals::at(int category)
{
    if (category < 0 || category >= kTeamCategories) {
        throw RangeError("team category " + std::to_string(category) + " outside 0..56");
    }
    return values[static_cast<std::size_t>(category)];
}

// Adds the weight to the side with the larger value, on top of the scores already in the game. On
// a tie with weight 3, mode 0 gives 3 to both, mode 2 gives 1.5 to both, and other modes give
// nothing.
void AddGameResult(int week, int game, float weight, float value1, float value2)
{
    TScheduleGame& g = schedule().CurrentSchedule[week].games[game];
    if (value1 > value2) {
        g.score1 += weight;
    } else if (value1 < value2) {
        g.score2 += weight;
    } else {
        switch (scoringDefinitions().ResultSettings.tieMode()) {
        case 0:
            g.score1 += weight;
            g.score2 += weight;
            break;
        case 2:
            g.score1 += weight / 2;
            g.score2 += weight / 2;
            break;
        default:
            break;
        }
    }
}

// Expects the week's Lineup, Bench, Reserve and Defense values to be in place. Adjustments are
// added to what is there, so a second run without a reset of the week's results would count them
// twice; ComputeWeekResults resets them first.
void ScoreWeekGames(int week)
{
    WeekResultsState& state = weekResults();
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const TResultSettings& rs = scoringDefinitions().ResultSettings;
    const LeagueData& L = league();
    const int teams = L.CurrentFanSeason.teamsInUse();
    const std::span<const TIndStatEntry> entries = IndStatEntries(week);
    const EntriesByPlayer index(entries);

    state.TeamCategoryTotals.reset();
    for (int t = 1; t <= teams; ++t) {
        TTeamCategoryTotals& totals = state.TeamCategoryTotals[t];
        totals.team = static_cast<std::int16_t>(t);
        RebuildRosters(t, 0);
        const TRosterRec& roster = rosterState().Rosters[t];
        for (int i = 0; i < roster.count; ++i) {
            const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(i)];
            if (slot.status == 1) {
                addStarterTotals(totals, slot.player, entries, index, week);
            }
        }
        if (totals.at(OpponentYards) == 0) {
            totals.at(OpponentYards) = kNoYardsAllowed;
        }
    }
    const ManualScoreTables& manual = manualScores();
    for (int n = 1; n <= manualScoreCount(); ++n) {
        const TManualScore& score = manual.ManualScores[n];
        const ManualScoreTarget target = manualScoreTarget(score);
        if (score.season() == program().CurrentSeason && score.week() == week &&
            target.kind == ManualScoreTarget::Kind::Team) {
            state.WeekResults[week][target.number].add(TWeekResult::Adjustment, score.points());
        }
    }

    for (int t = 1; t <= teams; ++t) {
        TWeekResult& r = state.WeekResults[week][t];
        if (s.benchPercentage() != 0) {
            // A bench of 40 at 10 percent adds 4. This comes before the week score below, which
            // takes in the finished adjustment.
            r.add(
                TWeekResult::Adjustment,
                roundedUnlessDecimals(s.benchPercentage() * static_cast<double>(r.value(TWeekResult::Bench)) / 100, s));
        }
        if (s.reservePercentage() != 0) {
            r.add(TWeekResult::Adjustment,
                  roundedUnlessDecimals(
                      s.reservePercentage() * static_cast<double>(r.value(TWeekResult::Reserve)) / 100, s));
        }
        r.setValue(TWeekResult::WeekScore, r.value(TWeekResult::Lineup) + r.value(TWeekResult::Adjustment));
    }

    ScheduleWeek& games = schedule().CurrentSchedule[week];
    const int gameCount = std::clamp(games.count, 0, kGamesPerWeek);
    const int mode = L.CurrentFanSeason.gameMode();
    // In other modes the game scores are left as stored, and the averaging further down reads them
    // so.
    if (mode == 0 || mode == 2) {
        for (int g = 1; g <= gameCount; ++g) {
            TScheduleGame& game = games.games[g];
            if (!isGame(game)) {
                continue;
            }
            const TWeekResult& home = state.WeekResults[week][game.first];
            const TWeekResult& visitor = state.WeekResults[week][game.second];
            game.score1 = home.weekScore();
            game.score2 = visitor.weekScore();
            TTeamCategoryTotals& h = state.TeamCategoryTotals[game.first];
            TTeamCategoryTotals& v = state.TeamCategoryTotals[game.second];
            for (int k = 0; k <= TResultSettings::kLastCategory; ++k) {
                const float weight = rs.categoryWeight(k);
                if (weight != 0) {
                    // In categories 42 to 44 less is better. Turning the sign lets the usual
                    // comparison work: 310 against 280 yards allowed becomes -310 against -280,
                    // and the second side gets the weight.
                    const float sign = k >= 42 && k <= 44 ? -1.0f : 1.0f;
                    AddGameResult(week, g, weight, sign * h.at(k), sign * v.at(k));
                }
            }
            if (s.firstTeamBonus() != 0) {
                game.score1 += s.firstTeamBonus();
            }
            if (s.defenseReducesOpponent()) {
                // Both defences are taken from both scores, so the margin stays the same: with 6
                // and 4, 80 to 75 becomes 70 to 65.
                const float defense = home.value(TWeekResult::Defense) + visitor.value(TWeekResult::Defense);
                game.score1 -= defense;
                game.score2 -= defense;
            }
            // The win is decided before the minimum is applied. With a minimum of 50, 40 against
            // 45 is still a win for the second side, not a tie.
            if (rs.winWeight() != 0) {
                AddGameResult(week, g, rs.winWeight(), game.score1, game.score2);
            }
            if (s.teamMinimumInUse()) {
                game.score1 = std::max(game.score1, s.teamMinimum());
                game.score2 = std::max(game.score2, s.teamMinimum());
            }
        }
    }
    // The week scores get their minimum and rounding only after the games have started from the
    // unrounded values.
    for (int t = 1; t <= teams; ++t) {
        TWeekResult& r = state.WeekResults[week][t];
        if (s.teamMinimumInUse() && r.weekScore() < s.teamMinimum()) {
            r.setValue(TWeekResult::WeekScore, s.teamMinimum());
        }
        if (s.roundTeamTotals() && s.decimalsAllowed()) {
            r.setValue(TWeekResult::WeekScore, static_cast<float>(roundHalfEven(r.weekScore())));
        }
    }

    // League-average teams score the average of the others' game scores.
    const auto averageTeam = [&L](int team) { return L.FantasyTeams[team].flag() != 0; };
    double sum = 0;
    int counted = 0;
    for (int g = 1; g <= gameCount; ++g) {
        const TScheduleGame& game = games.games[g];
        if (!isGame(game)) {
            continue;
        }
        if (!averageTeam(game.first)) {
            sum += game.score1;
            ++counted;
        }
        if (!averageTeam(game.second)) {
            sum += game.score2;
            ++counted;
        }
    }
    // With no game scores to average the result is 0, which avoids a division by zero. Scores of
    // 90, 70 and 80 give 80.
    const float average = roundedUnlessDecimals(counted == 0 ? 0 : sum / counted, s);
    for (int t = 1; t <= teams; ++t) {
        if (averageTeam(t)) {
            state.WeekResults[week][t].setValue(TWeekResult::WeekScore, average);
        }
    }
    // A second pass, because the average must be complete before it replaces any game score.
    for (int g = 1; g <= gameCount; ++g) {
        TScheduleGame& game = games.games[g];
        if (!isGame(game)) {
            continue;
        }
        if (averageTeam(game.first)) {
            game.score1 = average;
        }
        if (averageTeam(game.second)) {
            game.score2 = average;
        }
    }
}

} // namespace quil
