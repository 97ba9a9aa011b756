// SPDX-License-Identifier: MIT
#include "tools/dump/ResultsDump.h"

#include "core/Error.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "scoring/ResultsHistory.h"
#include "scoring/Standings.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tools/JsonWriter.h"

#include <algorithm>
#include <string>

namespace quil::tools {
namespace {

// Computes week points, week results and standings, and writes them or the stored history as keys
// of an open JSON object. computePointsAsReport does the computing and leaves its results in
// shared state, which dumpPoints then reads, so it has to run before dumpPoints is asked for
// results. Its returned text tells whether the computing got to the end. dumpResultsHistory stands
// apart and reads the history tables. Both writers use weekResultFields, so a stored result and a
// computed one have the same value keys.
void weekResultFields(JsonWriter& json, const TWeekResult& r)
{
    // The names pair by position with TWeekResult::kValues, so both must keep the same order and
    // length. The loop runs to the size of kValues, and a shorter list of names would be read past
    // its end.
    static constexpr std::string_view kNames[] = {"lineup",     "bench",   "reserve", "bestLineup",
                                                  "adjustment", "offense", "defense", "weekScore"};
    for (std::size_t k = 0; k < TWeekResult::kValues.size(); ++k) {
        json.field(kNames[k], static_cast<double>(r.value(TWeekResult::kValues[k])));
    }
}

void standingFields(JsonWriter& json, const TStandingsTotals& s)
{
    // The casts turn whatever width the record stores into int or double before it reaches the
    // writer. The team number comes from the record because the caller's index is not a team.
    json.field("team", static_cast<int>(s.team));
    json.field("standingPoints", static_cast<int>(s.standingPoints));
    json.field("conferenceStandingPoints", static_cast<int>(s.conferenceStandingPoints));
    json.field("divisionStandingPoints", static_cast<int>(s.divisionStandingPoints));
    json.field("pointsFor", static_cast<double>(s.pointsFor));
    json.field("conferencePointsFor", static_cast<double>(s.conferencePointsFor));
    json.field("divisionPointsFor", static_cast<double>(s.divisionPointsFor));
    json.field("pointsAgainst", static_cast<double>(s.pointsAgainst));
    json.field("conferencePointsAgainst", static_cast<double>(s.conferencePointsAgainst));
    json.field("divisionPointsAgainst", static_cast<double>(s.divisionPointsAgainst));
    json.field("games", static_cast<int>(s.games));
    json.field("wins", static_cast<int>(s.wins));
    json.field("losses", static_cast<int>(s.losses));
    json.field("ties", static_cast<int>(s.ties));
    json.field("divisionGames", static_cast<int>(s.divisionGames));
    json.field("divisionWins", static_cast<int>(s.divisionWins));
    json.field("divisionLosses", static_cast<int>(s.divisionLosses));
    json.field("divisionTies", static_cast<int>(s.divisionTies));
    json.field("conferenceGames", static_cast<int>(s.conferenceGames));
    json.field("conferenceWins", static_cast<int>(s.conferenceWins));
    json.field("conferenceLosses", static_cast<int>(s.conferenceLosses));
    json.field("conferenceTies", static_cast<int>(s.conferenceTies));
    json.field("winningMargins", static_cast<double>(s.winningMargins));
    json.field("losingMargins", static_cast<double>(s.losingMargins));
    json.field("winStreak", static_cast<int>(s.winStreak));
    json.field("lossStreak", static_cast<int>(s.lossStreak));
    json.field("tieStreak", static_cast<int>(s.tieStreak));
}

} // namespace

void dumpResultsHistory(JsonWriter& json)
{
    const ResultsHistoryTables& h = resultsHistory();
    json.field("HistResultsCount", histResultsCount());
    json.key("HistResults");
    // Records count from 1, and index is the place in the table. Season, team and week come from
    // the record itself.
    json.records(1, histResultsCount(), [&](int i) {
        const TWeekResult& r = h.HistResults[i];
        json.field("index", i);
        json.field("season", static_cast<int>(r.season()));
        json.field("team", static_cast<int>(r.team()));
        json.field("week", static_cast<int>(r.week()));
        weekResultFields(json, r);
    });
    json.field("ManualStandingsCount", manualStandingCount());
    json.key("ManualStandings");
    // The order must match the values of TManualStanding::Count, because the loop below casts its
    // index to that type. Index 3, for example, writes "divisionWins", so the enumerator with
    // value 3 has to be the division wins. A new count field needs a name here too.
    static constexpr std::string_view kCounts[] = {"wins",           "losses",           "ties",
                                                   "divisionWins",   "divisionLosses",   "divisionTies",
                                                   "conferenceWins", "conferenceLosses", "conferenceTies"};
    json.records(1, manualStandingCount(), [&](int i) {
        const TManualStanding& m = h.ManualStandings[i];
        json.field("index", i);
        json.field("season", static_cast<int>(m.season()));
        json.field("week", static_cast<int>(m.week()));
        json.field("team", static_cast<int>(m.team()));
        for (int c = 0; c < TManualStanding::kCountFields; ++c) {
            json.field(kCounts[c], static_cast<int>(m.count(static_cast<TManualStanding::Count>(c))));
        }
    });
}

std::string computePointsAsReport()
{
    const ProgramState& p = program();
    try {
        // Points for the weeks come before the results, and the results before the ordering. A
        // current week of 0 skips this loop, but the two calls after it still run.
        for (int w = 1; w <= p.CurrentWeek; ++w) {
            ComputeWeekPoints(p.CurrentSeason, w, false);
        }
        ComputeWeekResults(p.CurrentWeek);
        OrderStandings();
    } catch (const RangeError& e) {
        // Only a RangeError becomes text; other exceptions go on to the caller. Nothing is rolled
        // back here, so weeks computed before the error keep their points. The withResults
        // argument of dumpPoints exists for this case.
        return e.what();
    }
    // An empty text is the sign that all steps ran.
    return {};
}

void dumpPoints(JsonWriter& json, bool withResults)
{
    const ProgramState& p = program();
    const int week = p.CurrentWeek;
    json.field("season", static_cast<int>(p.CurrentSeason));
    // Only the weekly points are cut to kPointsWeeks. If that were 17, a current week of 20 would
    // give 17 values per player, while the tables further down still use week 20.
    const int lastWeek = std::min<int>(week, kPointsWeeks);
    json.key("WeekPoints");
    json.beginArray();
    const PlayerUnitState& pl = players();
    for (int player = kFirstScoredPlayer; player <= kLastScoredPlayer; ++player) {
        // A player number of 0 marks an empty record. Because such players are skipped, the player
        // key identifies the entry, not its place in the array.
        if (pl.PlayerData[player].number() == 0) {
            continue;
        }
        json.record([&] {
            json.field("player", player);
            json.key("weeks");
            json.beginArray();
            for (int w = 1; w <= lastWeek; ++w) {
                // Zero points are written as well, so the value at place i, counted from 0,
                // belongs to week i + 1.
                json.value(WeekPoints(p.CurrentSeason, w, player));
            }
            json.endArray();
        });
    }
    json.endArray();
    const WeekResultsState& r = weekResults();
    // Written ahead of the early return, so the key is present with or without results.
    json.field("ScoresCurrent", r.ScoresCurrent);
    // Without results the remaining keys are missing altogether, not present with empty arrays, so
    // a reader has to allow for both shapes.
    if (!withResults) {
        return;
    }
    const int teams = league().CurrentFanSeason.teamsInUse();
    json.key("WeekResults");
    json.records(1, teams, [&](int t) {
        json.field("team", t);
        weekResultFields(json, r.WeekResults[week][t]);
    });
    json.key("Games");
    const ScheduleWeek& games = schedule().CurrentSchedule[week];
    // Games count from 1. The clamp keeps a stored count that is negative or above kGamesPerWeek
    // from leading outside the week's array.
    json.records(1, std::clamp(games.count, 0, kGamesPerWeek), [&](int g) {
        const TScheduleGame& game = games.games[g];
        json.field("game", g);
        json.field("home", static_cast<int>(game.first));
        json.field("visitor", static_cast<int>(game.second));
        json.field("homeScore", static_cast<double>(game.score1));
        json.field("visitorScore", static_cast<double>(game.score2));
        json.field("tieWinner", static_cast<int>(game.tieWinner));
    });
    json.key("LineupPoints");
    json.records(1, teams, [&](int t) {
        const TLineupPoints& sheet = r.LineupPoints[t];
        json.field("team", t);
        json.key("entries");
        // This inner list has as many records as the team's own sheet holds, so its length can
        // differ from team to team. Entries are numbered from 1 through entry().
        json.records(1, sheet.count, [&](int i) {
            const TLineupEntry& e = sheet.entry(i);
            json.field("slot", static_cast<int>(e.slot));
            json.field("points", static_cast<double>(e.points));
            json.field("position", static_cast<int>(e.position));
            json.field("status", static_cast<int>(e.status));
            json.field("flags", static_cast<int>(e.flags));
        });
    });
    json.key("StandingsTotals");
    // The index here is a place in the standings, not a team number: slot 1 is the first in order,
    // and its team field tells which team that is. The arrays above run by team number instead, so
    // do not join them to this one by position.
    json.records(1, teams, [&](int slot) { standingFields(json, r.StandingsTotals[slot]); });
}

} // namespace quil::tools
